#pragma once

#include <glm/vec3.hpp>

#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Camera;
class LineRenderer;
}

namespace Quillon {

// The closing ring of a match. It publishes the arena radius to the game state and
// shrinks it linearly from the start radius to the finish radius over the match; while
// shown it draws itself as a closed polyline and cuts the ground shape off at the ring.
// Every scene reference may be missing (a headless run, an environment without a
// ground): that part is simply not drawn.
//
// The player asks for the ring near its edge (ShowBattleRoyale / HideBattleRoyale); the
// camera sees much further than that, so with a view set the ring is also shown while
// its edge crosses the view's ground: a player running at it sees it coming. A run
// without pictures skips the view and the line's points, which only ever reach the screen.
class BattleRoyale : public platform::Component {
 public:
  static constexpr int kMinSegments = 60;
  static constexpr int kMaxSegments = 180;

  float extraMargin = 20;  // extra diameter of the ground beyond the start ring
  // The environment's ground, which the ring sizes; an environment swap destroys it, so
  // the ring holds a handle that reads as null once it is gone.
  platform::Ref<platform::GameObject> ground;
  platform::LineRenderer* lineRenderer = nullptr;
  platform::Transform* shape = nullptr;  // flat shape whose material draws the ring's ground
  platform::MaterialPtr material;        // the shape's own copy, taken at start
  platform::Camera* view = nullptr;      // the player's camera, or null: shown on request only

 private:
  float radius_ = 0;

 public:
  int segments = 0;
  float shrinkStartTime = 0;  // 0 while not shrinking
  bool isVisible = false;
  // Asked for, or crossing the view: whether the line and the shape are shown.
  bool shown() const { return isVisible || inView_; }
  // Whether the ring's edge (a circle of `reach` around its centre on the ground) crosses
  // the ground the camera sees.
  static bool EdgeInView(const platform::Camera& camera, glm::vec3 center, float reach);

  float radius() const { return radius_; }
  // While shown, the ground shape keeps the share of its radius that lies inside the ring.
  void setRadius(float value);

  float groundDefaultRadius() const;
  float startRadius() const { return groundDefaultRadius(); }
  float finishRadius() const;
  float maxValue() const;
  bool isShrinking() const;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Reset();
  // Sizes the ground to reach the extra margin beyond the start ring.
  void FitGround();
  void SwitchVisibility(bool value);
  void GameEventHandler(GameEventType eventType);

  // 3 × radius rounded half to even, within [kMinSegments, kMaxSegments].
  static int SegmentsFor(float radius);

 private:
  void Shrink();
  void DrawRing();
  void ShowParts(bool value);

  bool inView_ = false;

  Subscription gameEvents_;
};

}  // namespace Quillon
