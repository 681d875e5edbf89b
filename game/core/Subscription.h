#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace Quillon {

// A listener's place on one event channel, taken off again when the handle is reset or
// goes. Held as a member of the listener, it cannot outlive the object its handler
// calls into. The handle never touches a channel whose listener list has been made
// anew (EventManager::CreateChannels on a scene load) or that no longer exists: there
// is nothing of its own left to remove there.
class Subscription {
 public:
  Subscription() = default;
  ~Subscription() { Reset(); }

  Subscription(Subscription&& other) noexcept
      : channel_(std::move(other.channel_)),
        detach_(std::exchange(other.detach_, nullptr)),
        token_(std::exchange(other.token_, 0)),
        live_(std::move(other.live_)) {}

  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      channel_ = std::move(other.channel_);
      detach_ = std::exchange(other.detach_, nullptr);
      token_ = std::exchange(other.token_, 0);
      live_ = std::move(other.live_);
    }
    return *this;
  }

  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // The handler is not called again, not even by a raise that is under way.
  void Reset() {
    if (live_) *live_ = false;
    live_.reset();
    if (const std::shared_ptr<void> channel = channel_.lock()) detach_(channel.get(), token_);
    channel_.reset();
    detach_ = nullptr;
    token_ = 0;
  }

  // Still on the list it was added to: neither reset nor dropped with a list made anew.
  bool active() const { return live_ && *live_ && !channel_.expired(); }

 private:
  template <class... Args>
  friend class Event;

  using Detach = void (*)(void* channel, std::uint64_t token);

  Subscription(std::weak_ptr<void> channel, Detach detach, std::uint64_t token, std::shared_ptr<bool> live)
      : channel_(std::move(channel)), detach_(detach), token_(token), live_(std::move(live)) {}

  std::weak_ptr<void> channel_;  // expires with the listener list the handle was put on
  Detach detach_ = nullptr;
  std::uint64_t token_ = 0;
  std::shared_ptr<bool> live_;  // shared with the listener, which runs only while it holds
};

}  // namespace Quillon
