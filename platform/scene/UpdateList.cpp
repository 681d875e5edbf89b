/*
 * Keeps a scene's components in attach order, with a sorted subset that may run. Each component
 * stores its index in the full list, and that index orders the subset, so insertion and resuming a
 * walk are binary searches. Compact renumbers the survivors and rebuilds the subset.
 */
#include "platform/scene/UpdateList.h"

#include <algorithm>

namespace platform {

void UpdateList::Add(Component& c) {
  c.listIndex_[slot_] = static_cast<std::uint32_t>(all_.size());
  all_.push_back(&c);
}

void UpdateList::MayRun(Component& c) {
  if (!Runs(c)) return;
  const std::uint32_t index = IndexOf(c);
  const auto at = std::lower_bound(runnable_.begin(), runnable_.end(), index,
                                   [this](const Component* entry, std::uint32_t i) { return IndexOf(*entry) < i; });
  // Already listed; a second entry would run the component twice in one walk.
  if (at != runnable_.end() && *at == &c) return;
  runnable_.insert(at, &c);
  ++changes_;
}

std::size_t UpdateList::After(std::uint32_t index) const {
  const auto at = std::upper_bound(runnable_.begin(), runnable_.end(), index,
                                   [this](std::uint32_t i, const Component* entry) { return i < IndexOf(*entry); });
  return static_cast<std::size_t>(at - runnable_.begin());
}

void UpdateList::DropIdle() {
  std::erase_if(runnable_, [](const Component* c) { return !Runs(*c); });
}

void UpdateList::Compact() {
  std::erase_if(all_, [](const Component* c) { return c->destroyed_; });
  // Indexes must be renewed before the subset is rebuilt, since later searches compare them.
  for (std::size_t i = 0; i < all_.size(); ++i) all_[i]->listIndex_[slot_] = static_cast<std::uint32_t>(i);
  runnable_.clear();
  for (Component* c : all_)
    if (Runs(*c)) runnable_.push_back(c);
  ++changes_;
}

}  // namespace platform
