#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

// The project's physics settings and the world queries.
//
// The world is the ground plane (x, z); queries map onto it:
// - a ray or sphere cast straight down (or up) is a point or circle overlap test in
//   the plane, whatever the heights; hits report the top of the collider met, and the
//   first hit is the one whose top is highest;
// - any other ray or sphere cast travels in the plane over the horizontal share of
//   its length; a cast that starts inside a collider does not see that collider.
// Each query takes a layer mask and whether triggers count.
//
// Queries see colliders where the last step (or SyncTransforms) left them, as the
// phone engine's do; turn autoSyncTransforms on to have each query take up
// transform changes first.
class Physics {
 public:
  static constexpr std::uint32_t IgnoreRaycastLayer = 1u << 2;
  static constexpr std::uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr std::uint32_t AllLayers = ~0u;

  // Layer collision matrix: pairs of layers whose colliders neither touch nor trigger.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // The layers that `layer` meets, as a mask.
  static std::uint32_t GetLayerCollisionMask(int layer);
  static bool LayersCollide(int layer1, int layer2) {
    return layer1 >= 0 && layer1 < 32 && layer2 >= 0 && layer2 < 32 &&
           (settings_.layerMasks[static_cast<std::size_t>(layer1)] >> layer2 & 1u) != 0;
  }

  static bool queriesHitTriggers() { return settings_.queriesHitTriggers; }
  static void setQueriesHitTriggers(bool value) { settings_.queriesHitTriggers = value; }
  // When off, nothing steps the world by itself; call Simulate.
  static bool autoSimulation() { return settings_.autoSimulation; }
  static void setAutoSimulation(bool value) { settings_.autoSimulation = value; }
  static bool autoSyncTransforms() { return settings_.autoSyncTransforms; }
  static void setAutoSyncTransforms(bool value) { settings_.autoSyncTransforms = value; }
  // Back to the defaults: every layer meets every layer, queries hit triggers.
  static void ResetSettings();

  // Takes up transform changes now instead of at the next step.
  static void SyncTransforms();
  // One step of the world, with its messages.
  static void Simulate(float step);

  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Mathf::Infinity,
                      std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = Mathf::Infinity,
                                            std::uint32_t layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // As RaycastAll into caller-owned storage; answers how many were written (the
  // nearest ones when there are more hits than room).
  static int RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, std::span<RaycastHit> results,
                             float maxDistance = Mathf::Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders whose plane shape overlaps the circle of `radius` around `position`.
  static bool CheckSphere(const glm::vec3& position, float radius, std::uint32_t layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int OverlapSphereNonAlloc(const glm::vec3& position, float radius, std::span<Collider*> results,
                                   std::uint32_t layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

 private:
  struct Settings {
    Settings() { layerMasks.fill(~0u); }
    std::array<std::uint32_t, 32> layerMasks;
    bool queriesHitTriggers = true;
    bool autoSimulation = true;
    bool autoSyncTransforms = false;
  };
  static inline Settings settings_;
};

}  // namespace platform
