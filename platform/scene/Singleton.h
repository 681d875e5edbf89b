#pragma once

#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"

namespace platform {

// The managers' rule: the first live instance is the one; one created while a live
// one exists destroys itself. Call ClaimInstance() first thing in Awake and stop
// there when it returns false.
template <class T>
class Singleton {
 public:
  static T* Instance() { return instance_.get(); }

 protected:
  bool ClaimInstance() {
    T* self = static_cast<T*>(this);
    T* live = instance_.get();
    if (live && live != self) {
      Destroy(*self);
      return false;
    }
    instance_ = Ref<T>(self);
    return true;
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace platform
