#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {

// The components of a scene that take one per-frame hook, in the order they were
// attached, and beside them the few that may run now. Most components of a pooled
// scene lie on inactive objects; a walk visits only those that ran in the last one or
// were told runnable since, so the sleeping pool costs it nothing.
//
// The runnable ones are a superset kept by the scene: it calls MayRun whenever a
// component may have become runnable (started, enabled, its object activated); a walk
// still checks each one, and drops those that no longer run once it is done.
class UpdateList {
 public:
  // `slot` tells which of a component's places this list keeps (one per hook).
  explicit UpdateList(int slot) : slot_(slot) {}

  void Add(Component& component);
  void MayRun(Component& component);
  // Calls fn on every runnable component in attach order. Components that become
  // runnable during the walk and stand after the current one are reached in it, as
  // they would be by a walk over every listed component.
  template <class Fn>
  void Run(Fn&& fn);
  // Forgets destroyed components.
  void Compact();

 private:
  std::uint32_t IndexOf(const Component& c) const { return c.listIndex_[slot_]; }
  static bool Runs(const Component& c) {
    return !c.destroyed_ && c.started_ && c.enabled_ && c.gameObject_->activeInHierarchy();
  }
  std::size_t After(std::uint32_t index) const;  // the first runnable entry listed after `index`
  void DropIdle();

  int slot_;
  std::vector<Component*> all_;
  std::vector<Component*> runnable_;  // by their place in all_
  std::uint64_t changes_ = 0;         // rises whenever an entry joins runnable_
};

template <class Fn>
void UpdateList::Run(Fn&& fn) {
  bool idle = false;
  for (std::size_t i = 0; i < runnable_.size();) {
    Component* c = runnable_[i];
    if (!Runs(*c)) {
      idle = true;
      ++i;
      continue;
    }
    const std::uint64_t before = changes_;
    const std::uint32_t index = IndexOf(*c);
    fn(*c);
    // Entries that joined during the call may stand before or after this one.
    i = changes_ == before ? i + 1 : After(index);
  }
  if (idle) DropIdle();
}

}  // namespace platform
