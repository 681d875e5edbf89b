#include "app/common/AutoplayBot.h"

#include <limits>

#include <glm/geometric.hpp>

#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "platform/input/Input.h"
#include "platform/math/FlatPlane.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AdMediation.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"

namespace stompfest {

namespace {
namespace flat = platform::flat;

constexpr float kStuckSpeed = 1.0f;     // units per second that count as not moving
constexpr float kStuckSeconds = 0.6f;   // that long before sidestepping
constexpr float kSidestepSeconds = 0.8f;
constexpr float kChickenRange = 26.0f;  // beyond the screen chickens are not sought
}  // namespace

void AutoplayBot::OnDisable() { platform::Input::SetGamepadStick({0, 0}); }

void AutoplayBot::Update() {
  if (ads_.Watch()) {
    Hold(glm::vec3(0.0f));
    return;
  }
  const Quillon::CharacterManager* manager = Quillon::CharacterManager::Instance();
  const bool playing = Quillon::Config::isMatchActive() && Quillon::Config::isPlayerAlive && manager && manager->player;
  if (!playing) {
    nextDecision_ = 0;
    Hold(glm::vec3(0.0f));
    return;
  }
  if (platform::Time::time() >= nextDecision_) {
    decision_ = Decide();
    nextDecision_ = platform::Time::time() + kDecisionInterval;
  }
  Hold(decision_);
}

bool AdWatcher::Watch() {
  using platform::services::AdFormat;
  using platform::services::AdMediation;
  const platform::services::FullscreenAdState* ad = AdMediation::fullscreenAd();
  if (!ad) {
    closeSeenAt_ = -1;
    return false;
  }
  // A rewarded video is watched until it has paid; an interstitial closed once it lets go.
  const bool done = ad->format == AdFormat::Rewarded ? ad->rewardEarned : AdMediation::closeButtonShown();
  if (!done) return true;
  // The game's clock stands still under the ad; a thumb's reaction counts on the frames'.
  const float now = platform::Time::unscaledTime();
  if (closeSeenAt_ < 0) closeSeenAt_ = now;
  if (now - closeSeenAt_ >= kReactionSeconds)
    if (platform::EventSystem* events = platform::EventSystem::current()) events->Tap(kAdCloseButton);
  return true;
}

void AutoplayBot::Hold(const glm::vec3& direction) {
  // The joystick's values are read relative to the camera, as a thumb would push them.
  glm::vec3 forward(0, 0, 1), right(1, 0, 0);
  if (const platform::Camera* camera = platform::Camera::main()) {
    forward = flat::Direction(camera->transform().forward());
    right = flat::Direction(camera->transform().right());
  }
  platform::Input::SetGamepadStick({glm::dot(direction, right), glm::dot(direction, forward)});
}

glm::vec3 AutoplayBot::Decide() {
  const Quillon::Player& player = *Quillon::CharacterManager::Instance()->player;
  const Quillon::Gamification* game = Quillon::Gamification::Instance();
  const glm::vec3 here = player.transform().position();
  const float now = platform::Time::time();

  // Stuck against something: step aside for a moment.
  const float speed = glm::length(here - lastPosition_) / kDecisionInterval;
  lastPosition_ = here;
  if (now < sidestepUntil_) return sidestep_;

  glm::vec3 want = TowardsFood(here) + 2.5f * AwayFromThreats(here);
  if (game && game->arenaRadius() > 0) {
    const float distance = flat::Length(here);
    const float edge = game->arenaRadius() - kRingMargin;
    if (distance > edge) want += flat::Direction(-here) * (3.0f + (distance - edge));
  }
  want = flat::Direction(want);
  if (want == glm::vec3(0.0f)) want = flat::Direction(-here);  // nothing in sight: towards the centre

  if (speed < kStuckSpeed && Quillon::Config::isPointerDown) {
    if (stuckSince_ < 0) stuckSince_ = now;
    if (now - stuckSince_ > kStuckSeconds) {
      stuckSince_ = -1;
      sidestepUntil_ = now + kSidestepSeconds;
      sidestep_ = glm::vec3(want.z, 0, -want.x) * (static_cast<int>(now * 10) % 2 ? 1.0f : -1.0f);
      return sidestep_;
    }
  } else {
    stuckSince_ = -1;
  }
  return want;
}

glm::vec3 AutoplayBot::TowardsFood(const glm::vec3& from) const {
  const Quillon::CharacterManager* manager = Quillon::CharacterManager::Instance();
  const Quillon::Player& player = *manager->player;
  const Quillon::Gamification* game = Quillon::Gamification::Instance();
  const float ringSqr = game && game->arenaRadius() > kRingMargin
                            ? (game->arenaRadius() - kRingMargin) * (game->arenaRadius() - kRingMargin)
                            : std::numeric_limits<float>::max();
  auto inside = [ringSqr](const glm::vec3& p) { return p.x * p.x + p.z * p.z < ringSqr; };

  // Weaker opponents are worth the most, pieces next, chickens last: a prize counts as
  // nearer than it is.
  float best = std::numeric_limits<float>::max();
  glm::vec3 goal(0.0f);
  bool found = false;
  auto consider = [&](const glm::vec3& p, float range, float weight) {
    const float sqr = flat::SqrDistance(p, from);
    if (sqr > range * range || !inside(p)) return;
    const float score = sqr * weight;
    if (score < best) {
      best = score;
      goal = p;
      found = true;
    }
  };
  for (const Quillon::Enemy* enemy : manager->enemies)
    if (enemy->gameObject().activeInHierarchy() && player.IsStrongerThan(*enemy))
      consider(enemy->transform().position(), kHuntRange, 0.25f);
  for (const auto& [piece, points] : manager->characterPiecePoints)
    if (piece && piece->activeInHierarchy()) consider(piece->transform().position(), kHuntRange, 0.4f);
  if (const Quillon::CollectibleManager* field = Quillon::CollectibleManager::Instance()) {
    // Chickens of cells off the screen are switched off: a person would not see them.
    for (const auto* list : {&field->staticCollectibles, &field->movingCollectibles})
      for (const Quillon::Collectible* chicken : *list)
        if (chicken->gameObject().activeInHierarchy()) consider(chicken->transform().position(), kChickenRange, 1.0f);
  }
  return found ? flat::Direction(goal - from) : glm::vec3(0.0f);
}

glm::vec3 AutoplayBot::AwayFromThreats(const glm::vec3& from) const {
  const Quillon::CharacterManager* manager = Quillon::CharacterManager::Instance();
  const Quillon::Player& player = *manager->player;
  glm::vec3 away(0.0f);
  for (const Quillon::Enemy* enemy : manager->enemies) {
    if (!enemy->gameObject().activeInHierarchy() || !enemy->IsStrongerThan(player)) continue;
    const glm::vec3 offset = from - enemy->transform().position();
    const float sqr = offset.x * offset.x + offset.z * offset.z;
    if (sqr > kFleeRange * kFleeRange || sqr < 1e-6f) continue;
    // The closer, the harder it pushes.
    away += flat::Direction(offset) * (kFleeRange / std::sqrt(sqr));
  }
  return away;
}

}  // namespace stompfest
