/*
 * Drives the match alert banner through the engine loop and checks when its content is active,
 * what it says and which theme colours it. SetUp builds the banner on a canvas and runs one frame
 * before a test touches it. Each test notes a start time, calls AlertHandler and moves on with
 * RunUntil, which works out the time left from the current clock, so frame overshoot does not add
 * up between checkpoints.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/ui/HudWidgets.h"
#include "game/ui/MatchAlert.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

// The banner as the game builds it; times are engine seconds since the alert.
class MatchAlertTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    platform::GameObject& canvas = Loop().scene().CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    alert = &BuildMatchAlert(canvas.transform());
    Loop().RunFrames(1);
  }
  // Runs until `seconds` after `from`.
  void RunUntil(float from, float seconds) { Loop().RunSeconds(from + seconds - platform::Time::time()); }
  bool shown() const { return alert->content->activeSelf(); }

  MatchAlert* alert = nullptr;
};

TEST_F(MatchAlertTest, ZeroDurationShowsForTheDefaultTwoSecondsInItsTheme) {
  ASSERT_EQ(alert->themes.size(), 5u);
  EXPECT_FALSE(shown());
  const float start = platform::Time::time();
  alert->AlertHandler("DEATH MATCH OVER", MatchAlertColor::Green, 0);
  RunUntil(start, 0.05f);
  EXPECT_FALSE(shown()) << "a blink before the alert";
  RunUntil(start, 0.2f);
  ASSERT_TRUE(shown());
  EXPECT_EQ(alert->labelTxt->text(), "DEATH MATCH OVER");
  const MatchAlertColorTheme& green = alert->themes[1];
  // Themes are picked by position here, so the order is confirmed before the colours are compared.
  ASSERT_EQ(green.color, MatchAlertColor::Green);
  for (const platform::Image* line : alert->lines) EXPECT_EQ(line->color(), green.frontColor);
  for (const platform::Image* glow : alert->glows) EXPECT_EQ(glow->color(), green.backColor);
  for (const platform::Image* back : alert->backgrounds) EXPECT_EQ(back->color(), green.backColor.WithAlpha(0.5f));
  RunUntil(start, 2.0f);
  EXPECT_TRUE(shown());
  RunUntil(start, 2.2f);
  EXPECT_FALSE(shown());
}

TEST_F(MatchAlertTest, ANewAlertStopsTheRunningOneAndKeepsItsOwnTime) {
  const float start = platform::Time::time();
  alert->AlertHandler("FIRST", MatchAlertColor::Red, 5);
  RunUntil(start, 1);
  ASSERT_TRUE(shown());
  // Raised at 1 s for one second, so it ends near 2.1 s once the short blink is added, long before
  // the first alert would have ended.
  alert->AlertHandler("SECOND", MatchAlertColor::Blue, 1);
  EXPECT_FALSE(shown()) << "the old alert leaves at once";
  RunUntil(start, 1.2f);
  EXPECT_TRUE(shown());
  EXPECT_EQ(alert->labelTxt->text(), "SECOND");
  EXPECT_EQ(alert->lines[0]->color(), alert->themes[2].frontColor);
  RunUntil(start, 2.3f);
  EXPECT_FALSE(shown()) << "the second alert's own second is over";
  // This one has to outlast 5.1 s, or a hidden banner at the last check would prove nothing about
  // the first routine.
  alert->AlertHandler("THIRD", MatchAlertColor::Yellow, 10);
  RunUntil(start, 5.3f);
  EXPECT_TRUE(shown()) << "the first alert's routine, due at 5.1 s, never comes back to hide it";
}

}  // namespace
}  // namespace Quillon
