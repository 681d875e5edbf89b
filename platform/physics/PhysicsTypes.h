#pragma once

#include <cstdint>

namespace platform {

// How AddForce and its kin apply their argument.
enum class ForceMode {
  Force,           // continuous, scaled by mass and the step
  Acceleration,    // continuous, regardless of mass
  Impulse,         // at once, scaled by mass
  VelocityChange,  // at once, regardless of mass
};

// Whether a query sees trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Freezing flags of a body, with the engine's bit values. The plane only simulates
// x, z and the turn about y; the other flags are kept for completeness.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

}  // namespace platform
