#pragma once

#include <box2d/b2_fixture.h>

namespace platform {

class Collider;

// Every fixture of the world belongs to a collider, recorded in its user data.
inline Collider* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

}  // namespace platform
