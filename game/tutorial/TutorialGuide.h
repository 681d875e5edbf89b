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
  // How far the arrow's point lies beyond the creature's ground marker, and how far it
  // bobs along its way. A goal nearer than the arrow reaches needs no arrow: it is right
  // there, and the arrow would only cover it.
  static constexpr float kArrowGap = 2.1f;
  static constexpr float kArrowBob = 0.35f;
  // How fast the drawn circle reaches a new step's radius (a share of the gap per second).
  static constexpr float kCircleEase = 6;

  Player* player = nullptr;
  UIController* screen = nullptr;           // its message box and tap blocker rest the arrow
  platform::Transform* circle = nullptr;    // a circle of radius 1 on the ground, scaled to the step's
  platform::Transform* arrow = nullptr;     // its point at its origin, along its forward; led by the player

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
  // the centre; false when there is nowhere to go. A chicken or a piece beyond the circle
  // is no goal: going for it would only restart the step.
  static bool StepGoal(int step, const glm::vec3& from, float radius, glm::vec3& goal);
  // The point of the circle's edge straight away from `threat` (from `from` outwards
  // when the two stand on one spot).
  static glm::vec3 EdgeAwayFrom(const glm::vec3& from, const glm::vec3& threat, float radius);

 private:
  bool MessageOrPause() const;
  void ShowCircle(bool shown);
  void ShowArrow(bool shown);
  // From the creature's centre to the arrow's point, without the bob.
  float ArrowReach() const;
  void PlaceArrow(const glm::vec3& feet);
  void Leave();

  bool circleShown_ = false;
  bool arrowShown_ = false;
  float circleRadius_ = 0;
  float drawnRadius_ = 0;
  glm::vec3 arrowGoal_{0.0f};
};

}  // namespace Quillon
