/*
 * Edits the shared physics settings and passes sync and step calls on to the current PhysicsWorld,
 * doing nothing there when no world is installed. A change to the layer matrix is stored first and
 * then followed by a refilter, so that existing pairs are judged by the new masks.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
  auto& masks = settings_.layerMasks;
  const auto a = static_cast<std::size_t>(layer1);
  const auto b = static_cast<std::size_t>(layer2);
  if (ignore) {
    // Both rows change together to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of row
    // 3 and bit 3 of row 5.
    masks[a] &= ~(1u << layer2);
    masks[b] &= ~(1u << layer1);
  } else {
    masks[a] |= 1u << layer2;
    masks[b] |= 1u << layer1;
  }
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->RefilterLayers((1u << layer1) | (1u << layer2));
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // An invalid layer answers false here, although LayersCollide is false for it too.
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return !LayersCollide(layer1, layer2);
}

std::uint32_t Physics::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? settings_.layerMasks[static_cast<std::size_t>(layer)] : 0u;
}

void Physics::ResetSettings() {
  settings_ = Settings{};
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->RefilterLayers(~0u);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

void Physics::Simulate(float step) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Simulate(step);
}

}  // namespace platform
