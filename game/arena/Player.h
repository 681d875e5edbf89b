#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/arena/Character.h"
#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"

namespace platform {
class FloatingJoystick;
class Rigidbody;
class Transform;
}  // namespace platform

namespace Quillon {

class EarningCollector;
class GridCellDetector;

// The character the user steers: joystick input becomes velocity and heading every
// physics step, seen from the camera; it decides its own fights with opponents,
// prepares itself for each match and tells the ring display when to show.
class Player : public Character {
 public:
  // Bounds the redraws of a start position that keeps landing on obstacles; past it the
  // last candidate is taken as it is.
  static constexpr int kMaxStartPositionAttempts = 32;

  GridCellDetector* detector = nullptr;
  platform::FloatingJoystick* floatingJoystick = nullptr;
  // The heads-up display's collector that pays the gems of each elimination.
  EarningCollector* earningCollector = nullptr;
  platform::Rigidbody* gridCellDetector = nullptr;  // the detector's own body
  bool shallShowBattleRoyale = false;
  // Steering is relative to this view; the main camera when not set.
  platform::Transform* cameraTransform = nullptr;

  int collectedCount() const override;
  int upgradeCount() const;
  void setIsFrozen(bool value) override;
  void Stop() override;
  void CheckSafeArea() override;

  bool IsFacingEnemy(const Character& enemy) const;
  void AnimationEvent(const std::string& type) override;
  void GameEventHandler(GameEventType eventType);
  platform::Routine PrepareForMatch();
  glm::vec3 CalculateInitialPosition() const;
  // Decides a contact with an opponent.
  void Fight(Character& enemy);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  // Where the creature is on the screen, in pixels, for what flies from it to the HUD.
  glm::vec2 ScreenPoint() const;
  void Steer();
  // The guided match's circle and its last step's escape; true when the step ended here.
  bool KeepToTheStep();
  void SwitchRingDisplay();
  void MoveTo(const glm::vec3& position);

  Subscription gameEvents_;
};

}  // namespace Quillon
