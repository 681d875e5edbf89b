#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {
class Transform;
}  // namespace platform

namespace Quillon {

class Player;
class UIController;

// Shows the player where the guided match's step wants them: the step's circle on the
// ground around the arena's centre, and an arrow at the player's feet turned to the
// step's goal (the nearest chicken, the runaway, the nearest piece, and away from the
// chaser towards the circle's edge). The arrow rests while the step's message is open
// and between steps, when nothing is to be done. The guide only decides and places; the
// two parts carry the look, and it leaves for good once the guided match is over.
class TutorialGuide : public platform::Component {
 public:
  // Nearer than this the goal is reached, or as good as: the arrow would only spin.
  static constexpr float kNearEnough = 1.5f;
  // The arrow's distance from the creature's edge, and how far it bobs along its way.
  static constexpr float kArrowGap = 1.1f;
  static constexpr float kArrowBob = 0.35f;
  // How fast the drawn circle reaches a new step's radius (a share of the gap per second).
  static constexpr float kCircleEase = 6;

  Player* player = nullptr;
  UIController* screen = nullptr;           // its message box and tap blocker rest the arrow
  platform::Transform* circle = nullptr;    // a circle of radius 1 on the ground, scaled to the step's
  platform::Transform* arrow = nullptr;     // points along its forward, placed at the player's feet

  bool circleShown() const { return circleShown_; }
  // The step's radius (the square root of its limit); the drawn circle eases towards it.
  float circleRadius() const { return circleRadius_; }
  float drawnRadius() const { return drawnRadius_; }
  bool arrowShown() const { return arrowShown_; }
  // The point on the ground the arrow leads to.
  const glm::vec3& arrowGoal() const { return arrowGoal_; }

  void Awake() override;
  void LateUpdate() override;

  // Where the step sends a player standing at `from` inside a circle of `radius` round
  // the centre; false when there is nowhere to go.
  static bool StepGoal(int step, const glm::vec3& from, float radius, glm::vec3& goal);
  // The point of the circle's edge straight away from `threat` (from `from` outwards
  // when the two stand on one spot).
  static glm::vec3 EdgeAwayFrom(const glm::vec3& from, const glm::vec3& threat, float radius);

 private:
  bool MessageOrPause() const;
  void ShowCircle(bool shown);
  void ShowArrow(bool shown);
  void PlaceArrow(const glm::vec3& feet);
  void Leave();

  bool circleShown_ = false;
  bool arrowShown_ = false;
  float circleRadius_ = 0;
  float drawnRadius_ = 0;
  glm::vec3 arrowGoal_{0.0f};
};

}  // namespace Quillon
