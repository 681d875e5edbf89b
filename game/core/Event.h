#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quillon {

// A typed multicast channel. Raising calls every listener once, synchronously, in
// the order they were added. The listener list is copied on write, so a raise walks
// the list as it was when the raise began: a listener added or removed by another
// listener takes effect from the next raise on, and a nested raise runs in full
// before the outer one goes on.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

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
  void Clear() { listeners_.reset(); }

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
};

}  // namespace Quillon
