#pragma once

#include <memory>

namespace platform {

// Base of everything the scene owns. Each object carries a life token that handles
// (Ref) watch, so a pointer kept past its object's destruction reads as null instead
// of dangling.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<bool>& lifeToken() const { return alive_; }

  // Objects alive now, in every scene and outside any.
  static int liveCount();
  // Numbers objects from 1 again, as in a fresh process. Only while none lives, as
  // two objects would otherwise share an id.
  static void ResetInstanceIds();

 private:
  std::shared_ptr<bool> alive_;
  int instanceId_;
};

// A non-owning handle that knows when its object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object), alive_(object ? object->lifeToken() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return alive_ && *alive_ ? object_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    object_ = nullptr;
    alive_.reset();
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* object_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace platform
