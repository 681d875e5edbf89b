#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace Quillon {
class TutorialManager;
}  // namespace Quillon

namespace stompfest {

// Deals with a full-screen advertisement as a person would: a rewarded video is watched
// until it has paid, an interstitial closed once it lets go, each a moment after.
class AdWatcher {
 public:
  static constexpr float kReactionSeconds = 0.4f;
  static constexpr const char* kAdCloseButton = "AdCloseBtn";

  // False when no advertisement is on screen.
  bool Watch();

 private:
  float closeSeenAt_ = -1;
};

// Plays as a person would, through the joystick only (it moves the gamepad stick the
// joystick reads), and taps an advertisement's close button once an interstitial lets
// it or a rewarded video has paid: heads for the nearest food worth having — a weaker opponent, a
// piece, a chicken —, runs from stronger opponents that come close, keeps inside the
// ring, and sidesteps when it finds itself stuck on an obstacle. In the guided first match
// it does what each step asks, inside the step's circle, and lets the stick go while a
// step's message is up.
class AutoplayBot : public platform::Component {
 public:
  // Opponents that can eat the player are fled from inside this distance.
  static constexpr float kFleeRange = 11.0f;
  // Weaker opponents are hunted inside this distance.
  static constexpr float kHuntRange = 20.0f;
  // How far inside the ring's edge the bot turns back towards the centre.
  static constexpr float kRingMargin = 5.0f;
  // A thumb changes its mind a few times a second, not every frame.
  static constexpr float kDecisionInterval = 0.1f;
  // How far inside a guided step's circle food is sought and the bot turns back: the
  // circle's edge restarts the step.
  static constexpr float kStepMargin = 2.0f;

  void Update() override;
  void OnDisable() override;

  // The world direction the bot wants to go this frame; zero to let go of the stick.
  glm::vec3 Decide();

 private:
  // Food inside `ringRadius` of the centre (none when it is not positive: no ring).
  glm::vec3 TowardsFood(const glm::vec3& from, float ringRadius) const;
  // What the guided match's current step asks for.
  glm::vec3 TowardsStepGoal(const Quillon::TutorialManager& tutorial, const glm::vec3& from) const;
  glm::vec3 AwayFromThreats(const glm::vec3& from) const;
  void Hold(const glm::vec3& direction);

  glm::vec3 decision_{0.0f};
  float nextDecision_ = 0;
  glm::vec3 lastPosition_{0.0f};
  float stuckSince_ = -1;
  float sidestepUntil_ = -1;
  glm::vec3 sidestep_{0.0f};
  AdWatcher ads_;
};

}  // namespace stompfest
