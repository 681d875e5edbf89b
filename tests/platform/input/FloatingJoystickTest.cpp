/*
 * Feeds queued touches, keys and a gamepad stick through the input module and checks the direction
 * a floating joystick reports. The scene queues an event, runs one frame, and then looks at the
 * joystick, since input takes effect when a frame runs. Pointer positions are in window pixels
 * while the layout is in reference units, two to a pixel here. The last test looks at the input
 * state alone, for events that begin and end within one frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/FloatingJoystick.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "tests/platform/ui/UiTestScene.h"

namespace platform {
namespace {

// The joystick as the game lays it out: a full-screen area, a 300-unit background
// and a handle, on the default 540 × 960 window (half the reference's units).
struct JoystickScene : ui_test::UiScene {
  JoystickScene() : UiScene(540, 960) {
    engine.AddModule(std::make_unique<InputModule>());
    RectTransform& area = Add("JoystickArea", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    joystick = &area.gameObject().AddComponent<FloatingJoystick>();
    background = &Add("Background", &area.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}, false);
    handle = &Add("Handle", &background->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, false);
    joystick->setBackground(background);
    joystick->setHandle(handle);
    // The listener holds a pointer to this scene, so the scene must stay where it was built.
    joystick->onHoldChanged().AddListener([this](bool held) { holds.push_back(held); });
    engine.RunFrames(1);
  }
  // Queues the event and runs the frame that consumes it, so a check right after the call sees the
  // result.
  void Pointer(PointerPhase phase, glm::vec2 p) {
    Input::QueuePointer(0, phase, p);
    engine.RunFrames(1);
  }
  FloatingJoystick* joystick = nullptr;
  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  std::vector<bool> holds;
};

TEST(FloatingJoystick, AppearsUnderTheFingerFollowsItWithinTheRadiusAndHidesOnRelease) {
  JoystickScene s;
  EXPECT_FALSE(s.background->gameObject().activeSelf());

  s.Pointer(PointerPhase::Began, {100, 200});
  EXPECT_TRUE(s.background->gameObject().activeSelf());
  EXPECT_NEAR(s.background->position().x, 100, 1e-3f);
  EXPECT_NEAR(s.background->position().y, 200, 1e-3f);
  EXPECT_EQ(s.joystick->Direction(), glm::vec2(0.0f));

  // The radius is 150 units, 75 pixels here: half of it to the right reads 0.5.
  s.Pointer(PointerPhase::Moved, {100 + 37.5f, 200});
  EXPECT_NEAR(s.joystick->Horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(s.joystick->Vertical(), 0.0f, 1e-4f);
  // Anchored positions are in units: 37.5 pixels are 75 units, half of the 150-unit radius.
  EXPECT_NEAR(s.handle->anchoredPosition().x, 75, 1e-3f);

  // Far beyond the radius, up and left: clamped to length 1 and the handle to the rim.
  s.Pointer(PointerPhase::Moved, {100 - 300, 200 + 300});
  // The offset is 300 pixels both ways, about 424 long against a radius of 75. Scaled to length 1,
  // each part becomes 0.70711.
  EXPECT_NEAR(s.joystick->Horizontal(), -0.70711f, 1e-4f);
  EXPECT_NEAR(s.joystick->Vertical(), 0.70711f, 1e-4f);
  EXPECT_NEAR(glm::length(s.handle->anchoredPosition()), 150, 1e-3f);

  s.Pointer(PointerPhase::Ended, {100 - 300, 200 + 300});
  EXPECT_FALSE(s.background->gameObject().activeSelf());
  EXPECT_EQ(s.joystick->Direction(), glm::vec2(0.0f));
  // Exactly one start and one end: the two moves in between must not report a change.
  EXPECT_THAT(s.holds, testing::ElementsAre(true, false));
}

TEST(FloatingJoystick, KeysAndTheGamepadDriveTheSameValues) {
  JoystickScene s;
  // Two keys for the same direction do not add up, opposite keys cancel, and a diagonal is scaled
  // to length 1.
  const struct {
    std::vector<KeyCode> keys;
    glm::vec2 expected;
  } cases[] = {
      {{KeyCode::W}, {0, 1}},
      {{KeyCode::DownArrow}, {0, -1}},
      {{KeyCode::A, KeyCode::LeftArrow}, {-1, 0}},
      {{KeyCode::D, KeyCode::W}, {0.70711f, 0.70711f}},
      {{KeyCode::A, KeyCode::D}, {0, 0}},
  };
  for (const auto& c : cases) {
    for (KeyCode k : c.keys) Input::QueueKey(k, true);
    s.engine.RunFrames(1);
    EXPECT_NEAR(s.joystick->Horizontal(), c.expected.x, 1e-4f);
    EXPECT_NEAR(s.joystick->Vertical(), c.expected.y, 1e-4f);
    // Held follows the resulting direction and not the keys: with A and D both down the joystick
    // counts as released.
    EXPECT_EQ(s.joystick->isHeld(), c.expected != glm::vec2(0.0f));
    for (KeyCode k : c.keys) Input::QueueKey(k, false);
    s.engine.RunFrames(1);
    EXPECT_EQ(s.joystick->Direction(), glm::vec2(0.0f));
  }

  // The stick's length is 0.5, inside the unit circle, so both parts come through unscaled.
  Input::SetGamepadStick({0.3f, -0.4f});
  s.engine.RunFrames(1);
  EXPECT_NEAR(s.joystick->Horizontal(), 0.3f, 1e-5f);
  EXPECT_NEAR(s.joystick->Vertical(), -0.4f, 1e-5f);
  // Input is static and outlives the scene, so a stick left tilted would steer the tests that
  // follow.
  Input::SetGamepadStick({0, 0});
}

TEST(Input, APressAndReleaseWithinOneFrameIsStillSeen) {
  JoystickScene s;
  Input::QueueKey(KeyCode::Space, true);
  Input::QueueKey(KeyCode::Space, false);
  Input::QueuePointer(3, PointerPhase::Began, {10, 10});
  Input::QueuePointer(3, PointerPhase::Ended, {10, 10});
  s.engine.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::pointerEvents().size(), 2u);
  // The event list keeps both the press and the release of this frame, while the list of pointers
  // holds those still down at its end.
  EXPECT_TRUE(Input::pointers().empty());
  s.engine.RunFrames(1);
  // Down and up last for a single frame; the next one must clear them although nothing new was
  // queued.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::pointerEvents().empty());
}

}  // namespace
}  // namespace platform
