#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/Subscription.h"

namespace Quillon {

// A typed multicast channel. Raising calls every listener once, synchronously, in
// the order they were added. The listener list is copied on write, so a raise walks
// the list as it was when the raise began: a listener added or removed by another
// listener takes effect from the next raise on, and a nested raise runs in full
// before the outer one goes on. The one exception is a Subscription: once reset it is
// skipped even by a raise under way, since its owner may be gone.
//
// Assigning a channel (EventManager::CreateChannels does, on every scene load) makes its
// list anew: subscriptions taken on the old list are dropped with it.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&& other) noexcept { *this = std::move(other); }
  Event& operator=(Event&& other) noexcept {
    if (this == &other) return *this;
    listeners_ = std::move(other.listeners_);
    // Tokens stay unique across lists made anew, so a token kept from an old list can
    // never take off a listener of the new one.
    nextToken_ = std::max(nextToken_, other.nextToken_);
    generation_.reset();
    other.Clear();
    return *this;
  }

  // A member function of an object, taken off when the returned handle is reset or goes.
  template <class T>
  [[nodiscard]] Subscription Subscribe(T* object, void (T::*handler)(Args...)) {
    auto live = std::make_shared<bool>(true);
    Listener listener;
    listener.key.token = ++nextToken_;
    listener.call = [object, handler, live](Args... args) {
      if (*live) (object->*handler)(std::forward<Args>(args)...);
    };
    return Attach(std::move(listener), std::move(live));
  }

  // Any callable, taken off when the returned handle is reset or goes.
  [[nodiscard]] Subscription Subscribe(Callback callback) {
    auto live = std::make_shared<bool>(true);
    Listener listener;
    listener.key.token = ++nextToken_;
    listener.call = [callback = std::move(callback), live](Args... args) {
      if (*live) callback(std::forward<Args>(args)...);
    };
    return Attach(std::move(listener), std::move(live));
  }

  // A member function of an object; taken off again by the same object and function.
  template <class T>
  void Add(T* object, void (T::*handler)(Args...)) {
    Listener listener;
    listener.key = KeyOf(object, handler);
    listener.call = [object, handler](Args... args) { (object->*handler)(std::forward<Args>(args)...); };
    Append(std::move(listener));
  }

  template <class T>
  void Remove(T* object, void (T::*handler)(Args...)) {
    RemoveKey(KeyOf(object, handler));
  }

  // Any callable, known by the token it returns.
  std::uint64_t Add(Callback callback) {
    const std::uint64_t token = ++nextToken_;
    Listener listener;
    listener.key.token = token;
    listener.call = std::move(callback);
    Append(std::move(listener));
    return token;
  }

  void Remove(std::uint64_t token) {
    Key key;
    key.token = token;
    RemoveKey(key);
  }

  void Raise(Args... args) const {
    if (!listeners_) return;
    const std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
    for (const Listener& listener : *snapshot) listener.call(args...);
  }

  std::size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }
  void Clear() {
    listeners_.reset();
    generation_.reset();
  }

 private:
  struct Key {
    const void* object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::uint64_t token = 0;
    bool operator==(const Key& other) const {
      return object == other.object && method == other.method && token == other.token;
    }
  };
  struct Listener {
    Key key;
    Callback call;
  };

  template <class T>
  static Key KeyOf(T* object, void (T::*handler)(Args...)) {
    static_assert(sizeof(handler) <= sizeof(Key::method));
    Key key;
    key.object = object;
    std::memcpy(key.method.data(), &handler, sizeof(handler));
    return key;
  }

  void Append(Listener listener) {
    auto next = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_)
                           : std::make_shared<std::vector<Listener>>();
    next->push_back(std::move(listener));
    listeners_ = std::move(next);
  }

  Subscription Attach(Listener listener, std::shared_ptr<bool> live) {
    const std::uint64_t token = listener.key.token;
    Append(std::move(listener));
    if (!generation_) generation_ = std::make_shared<bool>(true);
    // The handle's view of this channel lives exactly as long as the current list.
    std::weak_ptr<void> channel = std::shared_ptr<void>(generation_, static_cast<void*>(this));
    return Subscription(std::move(channel), &DetachToken, token, std::move(live));
  }

  static void DetachToken(void* channel, std::uint64_t token) {
    Key key;
    key.token = token;
    static_cast<Event*>(channel)->RemoveKey(key);
  }

  // Takes off the last listener with this key, as removing a delegate does.
  void RemoveKey(const Key& key) {
    if (!listeners_) return;
    for (auto i = listeners_->size(); i-- > 0;) {
      if ((*listeners_)[i].key == key) {
        auto next = std::make_shared<std::vector<Listener>>(*listeners_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        listeners_ = std::move(next);
        return;
      }
    }
  }

  std::shared_ptr<const std::vector<Listener>> listeners_;
  std::uint64_t nextToken_ = 0;
  // Made with the first subscription on a list and dropped with the list; the handles
  // watch it.
  std::shared_ptr<bool> generation_;
};

}  // namespace Quillon
