#pragma once

#include <cstddef>

namespace platform::services {

// Which of a fixed number of slots holds what, for the last records a service keeps:
// slots are used in turn, and once all are full the oldest gives way. The records live
// in the caller's own slots (strings that keep their room), so keeping one allocates
// nothing.
class KeptSlots {
 public:
  explicit KeptSlots(std::size_t capacity) : capacity_(capacity) {}

  // The slot for a new record: a free one, else the oldest.
  std::size_t Next() {
    if (count_ < capacity_) return (start_ + count_++) % capacity_;
    const std::size_t slot = start_;
    start_ = (start_ + 1) % capacity_;
    return slot;
  }
  std::size_t count() const { return count_; }
  // The slot of the i-th record kept, oldest first.
  std::size_t At(std::size_t i) const { return (start_ + i) % capacity_; }

 private:
  std::size_t capacity_;
  std::size_t start_ = 0;
  std::size_t count_ = 0;
};

}  // namespace platform::services
