/*
 * Runs tweens frame by frame in a real frame loop and checks the values, callbacks and handles
 * they leave behind. The fixture installs the tween runner into its own engine at a fixed 64
 * frames a second, and a test then starts tweens and advances time with `RunSeconds`. Starting a
 * tween moves nothing by itself; its target and callbacks change as frames run, or when the tween
 * is completed by hand. The expected positions can therefore be worked out from the number of
 * frames.
 */
#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

namespace platform {
namespace {

// 64 frames a second: frame times are exact in binary, so pass boundaries are too.
class Tweens : public testing::Test {
 protected:
  Tweens() {
    TweenRunner::Install(engine);
    Time::setTargetFrameRate(64);
  }
  // Converts to whole frames, rounding to the nearest: 0.125 s is 8 frames and 1.25 s is 80.
  void RunSeconds(double s) { engine.RunFrames(static_cast<int>(s * 64 + 0.5)); }

  // The order of these members matters: `scene` refers into `engine`, and `marker` is created from
  // `scene`.
  FrameLoop engine;
  Scene& scene = engine.scene();
  Transform& marker = scene.CreateObject("marker").transform();
};

struct EaseCase {
  Ease ease;
  float atQuarter;
  float atThreeQuarters;
};

TEST_F(Tweens, EachEaseShapesThePass) {
  // Values of the standard curves at a quarter and three quarters of the way.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.75f},
      {Ease::OutQuad, 0.4375f, 0.9375f},
      {Ease::InOutCubic, 0.0625f, 0.9375f},
      {Ease::OutBack, 0.817410f, 1.064137f},  // overshoots before settling
      {Ease::InQuad, 0.0625f, 0.5625f},
  };
  for (const EaseCase& c : cases) {
    // The tween starts from where the marker stands, so each case puts it back to 0 first.
    marker.setLocalPosition({0, 0, 0});
    Tween::MoveLocalX(marker, 10, 1.0f).SetEase(c.ease);
    RunSeconds(0.25);
    EXPECT_NEAR(marker.localPosition().x, 10 * c.atQuarter, 1e-3f) << static_cast<int>(c.ease);
    RunSeconds(0.5);
    EXPECT_NEAR(marker.localPosition().x, 10 * c.atThreeQuarters, 1e-3f) << static_cast<int>(c.ease);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(marker.localPosition().x, 10.0f);
    // A finished tween leaves the active list, so no case runs into the next one.
    EXPECT_EQ(Tween::activeCount(), 0);
  }
}

struct LoopCase {
  LoopType type;
  int loops;
  // Position a quarter into the second pass. Restart begins again from 0 and is at 2.5, while Yoyo
  // is coming back from 10 and is at 7.5.
  float at1_25;
  // An even number of Yoyo passes ends at the start, 0, and an odd number at the target, 10.
  float atEnd;
};

TEST_F(Tweens, LoopsRestartOrComeBackAndCompleteOnce) {
  const LoopCase cases[] = {
      {LoopType::Restart, 2, 2.5f, 10.0f},
      {LoopType::Yoyo, 2, 7.5f, 0.0f},
      {LoopType::Yoyo, 3, 7.5f, 10.0f},
  };
  for (const LoopCase& c : cases) {
    marker.setLocalPosition({0, 0, 0});
    int completions = 0;
    int updates = 0;
    Tween::MoveLocalX(marker, 10, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completions; });
    RunSeconds(1.25);
    EXPECT_NEAR(marker.localPosition().x, c.at1_25, 1e-4f);
    // Runs one second past the end, so a second completion or a late update would show up in the
    // counts. With two loops, 192 frames run but 128 updates are expected.
    RunSeconds(c.loops - 1.25 + 1);
    EXPECT_FLOAT_EQ(marker.localPosition().x, c.atEnd);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, c.loops * 64);  // one per frame, the last one included
  }
}

TEST_F(Tweens, ASpeedBasedEndlessYoyoKeepsItsPace) {
  // The end screen's multiplier marker: towards x = 320 at 640 units a second,
  // easing in and out, back and forth without end.
  marker.setLocalPosition({-320, 5, 0});
  int steps = 0;
  // With `SetSpeedBased` the third argument is a speed, not a duration: the 640 units from -320 to
  // 320 at 640 a second make a pass of 1 s.
  TweenHandle run =
      Tween::MoveLocalX(marker, 320, 640).SetSpeedBased().SetEase(Ease::InOutCubic).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] {
        ++steps;
      });
  RunSeconds(1.25);
  EXPECT_FLOAT_EQ(run.duration(), 1.0f);
  // A quarter into the return pass the eased progress is 0.0625, so the marker has come back 40
  // units from 320 and stands at 280.
  EXPECT_NEAR(marker.localPosition().x, -320 + 640 * 0.9375f, 1e-2f);  // on the way back
  RunSeconds(0.25);
  EXPECT_NEAR(marker.localPosition().x, 0.0f, 1e-2f);
  EXPECT_FLOAT_EQ(marker.localPosition().y, 5.0f);  // other axes untouched
  RunSeconds(20);
  EXPECT_TRUE(run.IsActive());
  run.Kill();
  const float stoppedAt = marker.localPosition().x;
  RunSeconds(0.5);
  EXPECT_FALSE(run.IsActive());
  EXPECT_EQ(marker.localPosition().x, stoppedAt);
  // 1.25 + 0.25 + 20 seconds are 21.5 s, or 1376 frames. The half second after the kill must add
  // none.
  EXPECT_EQ(steps, 64 * 21.5);
}

TEST_F(Tweens, StartFromTheTargetAtTheirFirstStepAfterTheDelay) {
  marker.setPosition({0, 0, 0});
  Tween::Move(marker, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  marker.setPosition({2, 0, 0});  // moved before the tween starts
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(marker.position().x, 2.0f);
  RunSeconds(0.5);
  // Half of the way from 2 to 10 is 6. A start value taken when the tween was created would give
  // 5.
  EXPECT_NEAR(marker.position().x, 6.0f, 1e-4f);
}

TEST_F(Tweens, ValueTweensAndDelayedCallsReportThroughTheirCallbacks) {
  std::vector<float> seen;
  bool completed = false;
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { seen.push_back(v); })
      .SetEase(Ease::Linear)
      .OnComplete([&] { completed = !seen.empty() && seen.back() == 1.0f; });
  glm::vec3 card(0);
  Tween::Value(glm::vec3(0), glm::vec3(4, 8, 0), 0.25f, [&](const glm::vec3& v) { card = v; }).SetEase(Ease::Linear);
  int calls = 0;
  Tween::DelayedCall(0.25f, [&] { ++calls; });
  RunSeconds(0.125);
  EXPECT_NEAR(card.y, 4.0f, 1e-4f);
  EXPECT_EQ(calls, 0);
  RunSeconds(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(completed);
  // Half a second is 32 frames with one value each, the first being 1/32 and not the start value
  // 0. The 8 frames run after the end add none.
  ASSERT_EQ(seen.size(), 32u);
  EXPECT_FLOAT_EQ(seen.front(), 1.0f / 32);
  EXPECT_EQ(card, glm::vec3(4, 8, 0));
}

TEST_F(Tweens, KillByTargetOrHandle) {
  Transform& other = scene.CreateObject("other").transform();
  TweenHandle move = Tween::MoveLocalX(marker, 10, 1.0f);
  TweenHandle grow = Tween::Scale(marker, 2.0f, 1.0f);
  TweenHandle elsewhere = Tween::MoveLocalX(other, 10, 1.0f);
  bool completed = false;
  TweenHandle value = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] { completed = true; });
  RunSeconds(0.25);
  EXPECT_TRUE(Tween::IsTweening(marker));
  // Counts the move and the scale, both on the marker. The tween on `other` and the value tween,
  // which has no target, are untouched.
  EXPECT_EQ(Tween::Kill(marker.gameObject()), 2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(grow.IsActive());
  EXPECT_TRUE(elsewhere.IsActive());
  // `Complete` ends the tween at once and runs its completion callback without waiting for a
  // frame.
  value.Complete();
  EXPECT_TRUE(completed);
  EXPECT_EQ(Tween::Kill(other, /*complete=*/true), 1);
  // Killing with `complete` set jumps the target to its end value, while the marker above stays
  // where the kill left it.
  EXPECT_FLOAT_EQ(other.localPosition().x, 10.0f);
  const float x = marker.localPosition().x;
  RunSeconds(0.5);
  EXPECT_EQ(marker.localPosition().x, x);
  EXPECT_EQ(Tween::activeCount(), 0);
  move.SetEase(Ease::Linear).Kill();  // a stale handle does nothing
}

TEST_F(Tweens, EndSilentlyWithTheirTargetOrLinkedOwner) {
  GameObject& coin = scene.CreateObject("coin");
  TweenHandle flight = Tween::Move(coin.transform(), {5, 5, 5}, 1.0f);
  GameObject& owner = scene.CreateObject("owner");
  int calls = 0;
  // A value tween has no target whose destruction could end it, so `SetLink` ties it to the
  // owner's life instead.
  TweenHandle linked = Tween::Value(0.0f, 1.0f, 1.0f, [&](float) { ++calls; }).SetLink(owner);
  RunSeconds(0.25);
  Destroy(coin);
  Destroy(owner);
  engine.RunFrames(1);  // destruction takes effect at the end of this frame
  // Taken after the frame in which the owner goes away, since the tween may still report during
  // that frame.
  const int before = calls;
  RunSeconds(0.5);
  EXPECT_FALSE(flight.IsActive());
  EXPECT_FALSE(linked.IsActive());
  EXPECT_EQ(calls, before);
}

TEST_F(Tweens, MoveAnchoredRectanglesThroughTheirInterface) {
  struct Rect final : ITweenAnchoredTarget {
    glm::vec2 p{100, 240};
    glm::vec2 anchoredPosition() const override { return p; }
    void setAnchoredPosition(const glm::vec2& value) override { p = value; }
  } rect;
  Tween::AnchorPosY(rect, 170, 0.25f).SetEase(Ease::Linear);
  RunSeconds(0.125);
  // Halfway from 240 to 170 is 205.
  EXPECT_NEAR(rect.p.y, 205.0f, 1e-4f);
  RunSeconds(0.125);
  EXPECT_EQ(rect.p, glm::vec2(100, 170));
  Tween::AnchorPos(rect, {0, 0}, 0.25f);
  // The tween has not had a frame yet, but it already counts as active and can be found by its
  // target.
  EXPECT_EQ(Tween::Kill(rect), 1);
}

TEST_F(Tweens, CallbacksMayKillAndStartTweens) {
  // Declared before the tween because the callback captures it by reference. It is assigned by the
  // time the first frame runs the callback.
  TweenHandle self;
  int chained = 0;
  self = Tween::MoveLocalX(marker, 10, 1.0f).OnUpdate([&] {
    self.Kill();
    Tween::DelayedCall(0.0f, [&] { ++chained; });
  });
  RunSeconds(0.5);
  EXPECT_FALSE(self.IsActive());
  // The kill takes effect within the callback, so out of 32 frames just one update runs and one
  // delayed call is started.
  EXPECT_EQ(chained, 1);
}

}  // namespace
}  // namespace platform
