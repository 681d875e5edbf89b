#include "game/arena/Collectible.h"

#include <array>

#include <glm/geometric.hpp>

#include "game/arena/CollectibleManager.h"
#include "game/arena/FieldLayers.h"
#include "game/arena/GridCell.h"
#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Pictures.h"

namespace Quillon {

namespace {
constexpr float kCastHeight = 10;
constexpr float kCastLength = 20;
constexpr float kMaxCellSqrDistance = 1000000;
constexpr float kMinDirection = 1e-5f;
// Steps of the speed are tuned per 60 Hz frame.
constexpr float kTunedFrameRate = 60;

bool MatchIsActive() {
  const Gamification* game = Gamification::Instance();
  return game && game->matchStartTime() > 0;
}
}  // namespace

void Collectible::Awake() { rigidBody = GetComponent<platform::Rigidbody>(); }

void Collectible::OnEnable() {
  PlayAnimation(idleState(), platform::Random::Range(0.0f, 1.0f));
  // A chicken that comes back with its cell sits still; asleep it costs the physics
  // nothing until something touches it.
  if (rigidBody && state_ == CharacterState::Idle) rigidBody->Sleep();
}

const char* Collectible::idleState() { return platform::Random::Range(0, 2) == 0 ? "Idle-2" : "Idle"; }

void Collectible::setState(CharacterState value) {
  if (value == state_) return;
  state_ = value;
  switch (value) {
    case CharacterState::Idle:
      PlayAnimation(idleState(), 0);
      Stop();
      // Standing still it needs no simulating until something touches it.
      if (rigidBody) rigidBody->Sleep();
      CheckGridCell();
      break;
    case CharacterState::Run: PlayAnimation("Run", 0); break;
    case CharacterState::Die:
      if (parentCell) parentCell->UnregisterCollectible(this);
      Stop();
      gameObject().SetActive(false);
      RemoveBody();
      if (manager) manager->MarkForElimination(this);
      parentCell = nullptr;
      chaser = nullptr;
      break;
    case CharacterState::Victory: PlayAnimation("Victory", 0); break;
  }
  if (manager) manager->RegisterAction(this);
}

void Collectible::Escape(platform::Transform* from) {
  if (Config::matchTutorialActive) return;
  chaser = from;
  setState(CharacterState::Run);
}

namespace {
// Cosine of the largest angle (about 0.08 degrees) at which the body counts as facing.
constexpr float kFacingDot = 0.999999f;
}  // namespace

void Collectible::FixedUpdate() {
  // Most chickens sit still: their own state answers before the game's is asked.
  if (state_ != CharacterState::Run || !chaser || !MatchIsActive()) return;
  glm::vec3 direction = transform().position() - chaser->position();
  direction.y = 0;
  const float length = glm::length(direction);
  direction = length > kMinDirection ? direction / length : glm::vec3(0.0f);
  const float speed = Gamification::Instance()->gameSettings().character().collectibleVelocity();
  if (rigidBody) rigidBody->setVelocity(direction * speed * kTunedFrameRate * platform::Time::fixedDeltaTime());
  // A chicken flees in a nearly steady line; turning the body only when the line bends
  // spares a look rotation on most steps. The body's heading is only ever seen.
  if (length > kMinDirection && body && platform::Pictures::drawn() &&
      glm::dot(body->transform().forward(), direction) < kFacingDot)
    body->transform().setForward(direction);
}

void Collectible::Stop() {
  if (rigidBody) rigidBody->setVelocity(glm::vec3(0.0f));
}

void Collectible::CheckGridCell() {
  std::array<platform::RaycastHit, 8> hits;
  const int found = platform::Physics::RaycastNonAlloc(
      transform().position() + glm::vec3(0, kCastHeight, 0), glm::vec3(0, -1, 0), hits, kCastLength,
      1u << FieldLayers::GridCell(), platform::QueryTriggerInteraction::Collide);
  if (parentCell) parentCell->UnregisterCollectible(this);
  parentCell = nullptr;
  // Neighbouring cells' volumes overlap at their corners; the nearest centre is the
  // hexagon the point lies in.
  const glm::vec3 here = transform().position();
  float best = kMaxCellSqrDistance;
  for (int i = 0; i < found; ++i) {
    platform::Collider* collider = hits[static_cast<std::size_t>(i)].collider();
    if (!collider || !collider->CompareTag("GridCell")) continue;
    GridCell* cell = collider->GetComponent<GridCell>();
    if (!cell) continue;
    glm::vec3 offset = cell->transform().position() - here;
    offset.y = 0;
    const float sqr = glm::dot(offset, offset);
    if (sqr <= best) {
      best = sqr;
      parentCell = cell;
    }
  }
  if (parentCell) parentCell->RegisterCollectible(this);
}

void Collectible::AddBody() {
  if (body || !manager) return;
  body = manager->GetBody(type);
  if (!body) return;
  animator = body->GetComponentInChildren<platform::Animator>(true);
  body->transform().SetParent(&transform(), false);
  body->transform().setLocalPosition(glm::vec3(0.0f));
  body->transform().setLocalEulerAngles(glm::vec3(0, platform::Random::Range(0.0f, 360.0f), 0));
  body->SetActive(true);
}

void Collectible::RemoveBody() {
  if (!body) return;
  body->SetActive(false);
  if (manager) manager->PoolBody(type, body);
  if (animator) animator->Stop();
  body = nullptr;
  animator = nullptr;
}

void Collectible::PlayAnimation(const char* stateName, float delay) {
  if (animator) animator->Play(stateName, -1, delay);
}

}  // namespace Quillon
