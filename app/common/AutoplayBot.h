#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace stompfest {

// Plays as a person would, through the joystick only (it moves the gamepad stick the
// joystick reads), and taps an advertisement's close button once an interstitial lets
// it or a rewarded video has paid: heads for the nearest food worth having — a weaker opponent, a
// piece, a chicken —, runs from stronger opponents that come close, keeps inside the
// ring, and sidesteps when it finds itself stuck on an obstacle.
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
  // An advertisement's close button is tapped this long after it shows.
  static constexpr float kReactionSeconds = 0.4f;
  static constexpr const char* kAdCloseButton = "AdCloseBtn";

  void Update() override;
  void OnDisable() override;

  // The world direction the bot wants to go this frame; zero to let go of the stick.
  glm::vec3 Decide();

 private:
  // Deals with an advertisement on screen as a person would; false when there is none.
  bool WatchAd();
  glm::vec3 TowardsFood(const glm::vec3& from) const;
  glm::vec3 AwayFromThreats(const glm::vec3& from) const;
  void Hold(const glm::vec3& direction);

  glm::vec3 decision_{0.0f};
  float nextDecision_ = 0;
  glm::vec3 lastPosition_{0.0f};
  float stuckSince_ = -1;
  float sidestepUntil_ = -1;
  glm::vec3 sidestep_{0.0f};
  float closeSeenAt_ = -1;
};

}  // namespace stompfest
