#pragma once

#include <vector>

namespace platform {

// A list of the live, enabled components of one type, kept by the components
// themselves (OnEnable/OnDisable), so the renderer walks flat lists instead of the
// scene tree. Removal swaps with the last element: the order is not kept.
template <class T>
class Registered {
 public:
  static const std::vector<T*>& All() { return list_; }

 protected:
  Registered() = default;
  ~Registered() { Unregister(); }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;

  void Register() {
    if (index_ >= 0) return;
    index_ = static_cast<int>(list_.size());
    list_.push_back(static_cast<T*>(this));
  }
  void Unregister() {
    if (index_ < 0) return;
    T* last = list_.back();
    list_[static_cast<std::size_t>(index_)] = last;
    static_cast<Registered*>(last)->index_ = index_;
    list_.pop_back();
    index_ = -1;
  }

 private:
  int index_ = -1;
  static inline std::vector<T*> list_;
};

}  // namespace platform
