/*
 * Turns the manager's current step into two things to see, a ground circle and a pointing arrow,
 * once per late frame. LateUpdate rules out the moments with nothing to show, eases the circle
 * towards the step's radius, then asks StepGoal for a target and places the arrow if that target
 * lies beyond the arrow's own reach. StepGoal and EdgeAwayFrom are static and read no state of the
 * guide. When the tutorial flag is off or the manager is gone, the component hides both parts and
 * disables itself.
 */
#include "game/tutorial/TutorialGuide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UIController.h"
#include "platform/math/FlatPlane.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Quillon {

namespace {
// The player marker's ring lies this far out per body radius; the arrow starts beyond it.
constexpr float kMarkerMargin = 1.35f;
constexpr float kDefaultBodyRadius = 0.6f;
constexpr float kArrowHeight = 0.12f;
constexpr float kBobPerSecond = 1.6f;
constexpr float kTwoPi = 6.2831853f;


bool Usable(const platform::GameObject& object) { return object.activeInHierarchy(); }

// Of the points inside the circle, the one nearest `from`.
class Nearest {
 public:
  // The radius is kept squared so that candidates can be compared without taking roots.
  Nearest(const glm::vec3& from, float radius) : from_(from), sqrRadius_(radius * radius) {}
  void Consider(const glm::vec3& p) {
    if (platform::flat::SqrLength(p) >= sqrRadius_) return;  // out of bounds for this step: going there restarts it
    const float d = platform::flat::SqrDistance(from_, p);
    // The comparison is strict, so of two equally near points the one considered first stays.
    if (d < best_) {
      best_ = d;
      found_ = p;
    }
  }
  bool Found(glm::vec3& goal) const {
    // The untouched maximum doubles as the sign that no point qualified; the caller's goal is then
    // left as it was.
    if (best_ == std::numeric_limits<float>::max()) return false;
    goal = {found_.x, 0.0f, found_.z};
    return true;
  }

 private:
  glm::vec3 from_;
  float sqrRadius_;
  float best_ = std::numeric_limits<float>::max();
  glm::vec3 found_{0.0f};
};

// Null without a manager or an opponent, and also while the opponent is inactive or dying, so the
// arrow never leads to a body on its way out.
Enemy* LiveOpponent() {
  const TutorialManager* tutorial = TutorialManager::Instance();
  Enemy* enemy = tutorial ? tutorial->currentEnemy : nullptr;
  if (!enemy || !Usable(enemy->gameObject()) || enemy->state() == CharacterState::Die) return nullptr;
  return enemy;
}
}  // namespace

void TutorialGuide::Awake() {
  ShowCircle(false);
  ShowArrow(false);
  // A returning player never sees the guided match: the guide and its parts go at once.
  if (!Config::matchTutorialActive) {
    Leave();
    gameObject().SetActive(false);
    platform::Destroy(gameObject());
  }
}

void TutorialGuide::Leave() {
  ShowCircle(false);
  ShowArrow(false);
  setEnabled(false);
}

void TutorialGuide::ShowCircle(bool shown) {
  // The flag records what was asked for even when no circle is attached, because LateUpdate reads
  // it to choose between snapping and easing.
  circleShown_ = shown;
  if (circle && circle->gameObject().activeSelf() != shown) circle->gameObject().SetActive(shown);
}

void TutorialGuide::ShowArrow(bool shown) {
  arrowShown_ = shown;
  if (arrow && arrow->gameObject().activeSelf() != shown) arrow->gameObject().SetActive(shown);
}

bool TutorialGuide::MessageOrPause() const {
  if (!screen) return false;
  const auto open = [](const platform::GameObject* object) { return object && object->activeInHierarchy(); };
  return open(screen->tutorialAlert) || open(screen->tapBlocker);
}

void TutorialGuide::LateUpdate() {
  const TutorialManager* tutorial = TutorialManager::Instance();
  // Skipped, won or lost: the guided match is over for good.
  if (!Config::matchTutorialActive || !tutorial) {
    Leave();
    return;
  }
  const int step = tutorial->currentStep;
  // This limit is a squared distance, and it is 0 when no step has begun or no limits are
  // configured.
  const float limit = tutorial->stepRadiusLimit();
  if (step < 1 || limit <= 0 || tutorial->isTutorialComplete || !Config::isPlayerAlive) {
    ShowCircle(false);
    ShowArrow(false);
    return;
  }

  circleRadius_ = std::sqrt(limit);
  // A circle that was hidden appears at full size at once, while a visible one glides to the new
  // radius. The test has to come before ShowCircle(true), which sets the flag it reads.
  if (!circleShown_) {
    drawnRadius_ = circleRadius_;
  } else {
    // At 60 frames a second the share is 6 / 60 = 0.1 of the gap. A half-second hitch would give 3
    // and throw the circle far past its target, hence the cap at 1.
    const float share = std::min(1.0f, kCircleEase * platform::Time::deltaTime());
    drawnRadius_ += (circleRadius_ - drawnRadius_) * share;
    // Easing by shares never quite arrives, so the last hundredth is closed in one go.
    if (std::abs(circleRadius_ - drawnRadius_) < 0.01f) drawnRadius_ = circleRadius_;
  }
  ShowCircle(true);
  if (circle) circle->setLocalScale({drawnRadius_, 1.0f, drawnRadius_});

  const glm::vec3 feet = player ? player->transform().position() : glm::vec3(0.0f);
  glm::vec3 goal{0.0f};
  // Half the bob is the middle of the arrow's swing, so this is its average reach.
  const float reach = ArrowReach() + kArrowBob * 0.5f;
  // The goal search runs only with a player and no open message, and the distance test comes last
  // because StepGoal fills in the goal it measures.
  const bool lead = player && !MessageOrPause() && StepGoal(step, feet, circleRadius_, goal) &&
                    platform::flat::SqrDistance(feet, goal) > reach * reach;
  ShowArrow(lead);
  if (!lead) return;
  arrowGoal_ = goal;
  PlaceArrow(feet);
}

// Without a capsule the default body gives 0.6 * 1.35 + 2.1 = 2.91 units.
float TutorialGuide::ArrowReach() const {
  float body = kDefaultBodyRadius;
  if (player)
    if (const auto* capsule = player->gameObject().GetComponentInChildren<platform::CapsuleCollider>())
      body = capsule->radius();
  return body * kMarkerMargin + kArrowGap;
}

void TutorialGuide::PlaceArrow(const glm::vec3& feet) {
  if (!arrow) return;
  glm::vec3 way{arrowGoal_.x - feet.x, 0.0f, arrowGoal_.z - feet.z};
  way /= std::sqrt(platform::flat::SqrLength(way));  // the goal lies beyond the arrow's reach
  // Nudging ahead and back, as a finger pointing the way would.
  const float bob = 0.5f + 0.5f * std::sin(platform::Time::time() * kBobPerSecond * kTwoPi);
  const float reach = ArrowReach() + kArrowBob * bob;
  arrow->setPosition({feet.x + way.x * reach, kArrowHeight, feet.z + way.z * reach});
  arrow->setForward(way);
}

// Writes the goal only when it returns true. Steps 1 and 3 search for the nearest item inside the
// circle, while steps 2 and 4 depend on a live opponent.
bool TutorialGuide::StepGoal(int step, const glm::vec3& from, float radius, glm::vec3& goal) {
  switch (step) {
    case 1: {
      const CollectibleManager* field = CollectibleManager::Instance();
      if (!field) return false;
      Nearest nearest(from, radius);
      for (const auto* list : {&field->staticCollectibles, &field->movingCollectibles})
        for (const Collectible* chicken : *list)
          if (chicken && Usable(chicken->gameObject())) nearest.Consider(chicken->transform().position());
      return nearest.Found(goal);
    }
    case 2:
      if (const Enemy* runaway = LiveOpponent()) {
        const glm::vec3 at = runaway->transform().position();
        goal = {at.x, 0.0f, at.z};
        return true;
      }
      return false;
    case 3: {
      const CharacterManager* manager = CharacterManager::Instance();
      if (!manager) return false;
      Nearest nearest(from, radius);
      for (const auto& [piece, points] : manager->characterPiecePoints)
        if (piece && Usable(*piece) && piece->CompareTag("CharacterPiece"))
          nearest.Consider(piece->transform().position());
      return nearest.Found(goal);
    }
    case TutorialManager::kStepCount:
      if (const Enemy* chaser = LiveOpponent()) {
        goal = EdgeAwayFrom(from, chaser->transform().position(), radius);
        return true;
      }
      return false;
    default:
      return false;
  }
}

// With the player at (3, 0, 0), the threat at the centre and a radius of 5, away is (1, 0, 0),
// along is 3 and room is 9 - 9 + 25 = 25. That makes t = -3 + 5 = 2 and the answer (5, 0, 0).
glm::vec3 TutorialGuide::EdgeAwayFrom(const glm::vec3& from, const glm::vec3& threat, float radius) {
  const glm::vec3 f{from.x, 0.0f, from.z};
  glm::vec3 away{from.x - threat.x, 0.0f, from.z - threat.z};
  // Two characters on one spot give no direction to normalize, so the way out from the centre is
  // used, and forward along z if that spot is the centre itself.
  if (platform::flat::SqrLength(away) < 1e-8f) away = f;
  if (platform::flat::SqrLength(away) < 1e-8f) away = {0.0f, 0.0f, 1.0f};
  away /= std::sqrt(platform::flat::SqrLength(away));
  // Along the way out, the distance t where |f + t·away| = radius; from outside the
  // circle the edge is behind, so the player's own spot is the answer.
  const float along = f.x * away.x + f.z * away.z;
  const float room = along * along - platform::flat::SqrLength(f) + radius * radius;
  // No room means the line misses the circle altogether, and a negative t means the edge lies
  // behind; both leave the player's spot as the result.
  const float t = room > 0 ? std::max(0.0f, -along + std::sqrt(room)) : 0.0f;
  return f + away * t;
}

}  // namespace Quillon
