#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A list of listeners called in the order they were added (the engine's UI event).
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  int AddListener(Listener fn) {
    listeners_.emplace_back(++lastId_, std::move(fn));
    return lastId_;
  }
  void RemoveListener(int id) { std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke(Args... args) const {
    // A listener may add or remove listeners: call a copy.
    const auto copy = listeners_;
    for (const auto& l : copy) l.second(args...);
  }
  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int lastId_ = 0;
};

}  // namespace platform
