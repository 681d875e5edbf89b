#include "game/arena/BattleRoyale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "game/arena/ArenaFloorShader.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Pictures.h"

namespace Quillon {

// ---- derived values ----

float BattleRoyale::groundDefaultRadius() const {
  const Gamification* game = Game();
  return game ? game->radius() : 0.0f;
}

float BattleRoyale::finishRadius() const {
  const Gamification* game = Game();
  return game ? game->gameSettings().areaMinRadius : 0.0f;
}

float BattleRoyale::maxValue() const {
  const float ground = groundDefaultRadius();
  return ground / (ground + extraMargin * 0.5f);
}

bool BattleRoyale::isShrinking() const {
  return shrinkStartTime > 0 && Config::isMatchActive() && !Config::matchTutorialActive;
}

void BattleRoyale::setRadius(float value) {
  radius_ = value;
  if (!shown() || !material) return;
  // The same share as radius × maxValue / groundDefaultRadius, without dividing by a
  // ground radius of 0.
  const float shapeRadius = groundDefaultRadius() + extraMargin * 0.5f;
  if (shapeRadius > 0) material->SetFloat(kBackgroundCutoff, value / shapeRadius);
}

int BattleRoyale::SegmentsFor(float radius) {
  const float segmentCount = std::nearbyint(3.0f * radius);
  return static_cast<int>(std::clamp(segmentCount, static_cast<float>(kMinSegments), static_cast<float>(kMaxSegments)));
}

// ---- lifecycle ----

void BattleRoyale::Start() {
  if (shape)
    if (auto* renderer = shape->gameObject().GetComponentInChildren<platform::MeshRenderer>(true)) {
      renderer->material();  // a copy of its own, so the cut-off shows on this shape only
      material = renderer->sharedMaterial();
    }
  // Sized once for the finest ring, so redrawing it never allocates.
  if (lineRenderer) lineRenderer->setPositionCount(kMaxSegments + 1);
  Reset();
  // The ring starts hidden; the parts are made to agree.
  SwitchVisibility(isVisible);
  gameEvents_ = EventManager::gameEvent.Subscribe(this, &BattleRoyale::GameEventHandler);
}

void BattleRoyale::OnDestroy() { gameEvents_.Reset(); }

void BattleRoyale::FitGround() {
  const float diameter = 2.0f * startRadius() + extraMargin;
  if (platform::GameObject* object = ground.get()) object->transform().setLocalScale({diameter, 1.0f, diameter});
}

void BattleRoyale::Reset() {
  const float diameter = 2.0f * startRadius() + extraMargin;
  FitGround();
  if (shape) shape->setLocalScale({0.1f * diameter, 1.0f, 0.1f * diameter});
  if (lineRenderer) lineRenderer->setPositionCount(0);
  setRadius(startRadius());
  if (Gamification* game = Game()) game->setArenaRadius(radius());
  gameObject().SetActive(true);
}

void BattleRoyale::GameEventHandler(GameEventType eventType) {
  switch (eventType) {
    case GameEventType::PrepareForMatch:
      Reset();
      break;
    case GameEventType::ShallStartMatch:
      // The guided first match starts the clock a day late, so the ring stays put.
      shrinkStartTime = platform::Time::time() +
                        (Config::matchTutorialActive ? static_cast<float>(Config::secondsInSeconds) : 0.0f);
      break;
    case GameEventType::ShowBattleRoyale:
      SwitchVisibility(true);
      break;
    case GameEventType::HideBattleRoyale:
      SwitchVisibility(false);
      break;
    default:
      break;
  }
}

void BattleRoyale::SwitchVisibility(bool value) {
  isVisible = value;
  ShowParts(shown());
}

void BattleRoyale::ShowParts(bool value) {
  // Hiding the ring's own object would stop it shrinking; there only the drawer goes.
  auto show = [this, value](platform::GameObject& part, platform::Component* drawer) {
    if (&part != &gameObject())
      part.SetActive(value);
    else if (drawer)
      drawer->setEnabled(value);
  };
  if (lineRenderer) show(lineRenderer->gameObject(), lineRenderer);
  if (shape) show(shape->gameObject(), shape->gameObject().GetComponent<platform::MeshRenderer>());
}

bool BattleRoyale::EdgeInView(const platform::Camera& camera, glm::vec3 center, float reach) {
  // Where the view's corners meet the ground; a corner above the horizon reaches as far
  // as the camera draws.
  glm::vec2 corners[4];
  const glm::vec2 viewport[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    const platform::Ray ray = camera.ViewportPointToRay(viewport[i]);
    float distance = camera.farClipPlane();
    if (ray.direction.y < -1e-4f) distance = std::min(distance, (center.y - ray.origin.y) / ray.direction.y);
    const glm::vec3 hit = ray.GetPoint(distance);
    corners[i] = glm::vec2(hit.x - center.x, hit.z - center.z);
  }
  // The edge crosses the footprint when some of it lies inside the circle and some outside.
  float farthest = 0, nearest = std::numeric_limits<float>::max();
  int turnsLeft = 0, turnsRight = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = corners[i], b = corners[(i + 1) % 4];
    farthest = std::max(farthest, glm::length(a));
    const glm::vec2 ab = b - a;
    const float span = glm::dot(ab, ab);
    const float along = span > 0 ? std::clamp(-glm::dot(a, ab) / span, 0.0f, 1.0f) : 0.0f;
    nearest = std::min(nearest, glm::length(a + ab * along));
    const float turn = a.x * b.y - a.y * b.x;
    turnsLeft += turn > 0;
    turnsRight += turn < 0;
  }
  const bool centreInside = turnsLeft == 0 || turnsRight == 0;
  if (centreInside) nearest = 0;
  return nearest <= reach && farthest >= reach;
}

// ---- shrinking ----

void BattleRoyale::LateUpdate() {
  // The guided first match keeps its ring out of sight, as the player never asks for it there.
  // Without pictures nobody looks through the view, so the ring is shown on request only.
  if (view && platform::Pictures::drawn()) {
    const bool wasShown = shown();
    inView_ = !Config::matchTutorialActive && EdgeInView(*view, transform().position(), radius_ + 0.5f);
    if (shown() != wasShown) {
      ShowParts(shown());
      // A ring at rest (closed, or not yet shrinking) is drawn where it is as it comes into view.
      if (shown() && !isShrinking()) {
        setRadius(radius_);
        DrawRing();
      }
    }
  }
  if (isShrinking()) Shrink();
}

void BattleRoyale::Shrink() {
  Gamification* game = Game();  // a match is active, so the game state exists
  const float t = platform::Time::time() - shrinkStartTime;
  const float duration = game->matchDuration();
  const float start = startRadius();
  const float finish = finishRadius();
  // A match without length has closed at once.
  const float linear = duration > 0 ? start - t / duration * (start - finish) : finish;
  setRadius(std::clamp(linear, std::min(start, finish), std::max(start, finish)));
  game->setArenaRadius(radius());

  if (t >= duration) {
    shrinkStartTime = 0;  // before the raise, so a listener sees the ring at rest
    if (Bus()) Bus()->SendEvent(GameEventType::DidCompleteShrink);
  }
  if (shown()) DrawRing();
}

void BattleRoyale::DrawRing() {
  segments = SegmentsFor(radius_);
  // The points only feed the drawing; a run without pictures keeps the count alone.
  if (!lineRenderer || !platform::Pictures::drawn()) return;
  const float reach = radius_ + 0.5f;
  lineRenderer->setPositionCount(segments + 1);
  for (int i = 0; i < segments; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(segments) * 360.0f * platform::Mathf::Deg2Rad;
    lineRenderer->SetPosition(i, {std::sin(a) * reach, 0.0f, std::cos(a) * reach});
  }
  lineRenderer->SetPosition(segments, lineRenderer->GetPosition(0));  // closes the circle
}

}  // namespace Quillon
