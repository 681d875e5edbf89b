#include "app/common/AutoplayBot.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "app/common/ScreenTaps.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "game/tutorial/TutorialManager.h"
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

// The guided match's manager while its steps are being played.
const Quillon::TutorialManager* GuidedMatch() {
  const Quillon::TutorialManager* tutorial = Quillon::TutorialManager::Instance();
  return Quillon::Config::matchTutorialActive && tutorial && tutorial->currentStep >= 1 ? tutorial : nullptr;
}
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
  // A step's message is read, not played through; the runner closes it.
  if (GuidedMatch() && PressableButton("CloseTutorialBtn")) {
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

  const Quillon::TutorialManager* tutorial = GuidedMatch();
  glm::vec3 want(0.0f);
  // The edge to keep inside of, if any: the ring, or a guided step's circle, whose edge
  // restarts the step — except the last step's, which it wins.
  float edge = 0;
  if (tutorial) {
    want = TowardsStepGoal(*tutorial, here);
    if (tutorial->currentStep < Quillon::TutorialManager::kStepCount)
      edge = std::sqrt(tutorial->stepRadiusLimit()) - kStepMargin;
  } else {
    want = TowardsFood(here, game ? game->arenaRadius() - kRingMargin : 0) + 2.5f * AwayFromThreats(here);
    if (game && game->arenaRadius() > 0) edge = game->arenaRadius() - kRingMargin;
  }
  if (edge > 0) {
    const float distance = flat::Length(here);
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

glm::vec3 AutoplayBot::TowardsStepGoal(const Quillon::TutorialManager& tutorial, const glm::vec3& from) const {
  const Quillon::Enemy* opponent = tutorial.currentEnemy;
  const bool opponentHere = opponent && opponent->gameObject().activeInHierarchy();
  switch (tutorial.currentStep) {
    case 2:  // the small one waits to be stomped
      if (opponentHere) return flat::Direction(opponent->transform().position() - from);
      break;
    case Quillon::TutorialManager::kStepCount: {  // away from the big one, out to the circle
      if (!opponentHere) return flat::Direction(from);
      const glm::vec3 away = flat::Direction(from - opponent->transform().position());
      // Near the centre the way out is the way away; farther out the circle's edge is close.
      return flat::Direction(away + 0.5f * flat::Direction(from));
    }
    default:
      break;
  }
  // Steps 1 and 3, and a step whose opponent has not arrived: the food inside the circle.
  return TowardsFood(from, std::sqrt(tutorial.stepRadiusLimit()) - kStepMargin);
}

glm::vec3 AutoplayBot::TowardsFood(const glm::vec3& from, float ringRadius) const {
  const Quillon::CharacterManager* manager = Quillon::CharacterManager::Instance();
  const Quillon::Player& player = *manager->player;
  const float ringSqr = ringRadius > 0 ? ringRadius * ringRadius : std::numeric_limits<float>::max();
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
