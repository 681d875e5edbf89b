/*
 * Exercises the settings pop-up between matches and during one: the saved switches, the texts that
 * depend on the kind of build, and the pause with its two ways out. The tests run on an arena
 * because the pause is checked against a match that has really started. Config and the
 * application's build flag are static state which the tests set directly and the pop-up reads when
 * it is shown.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "platform/core/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "tests/game/ui/PopUpFixture.h"

namespace Quillon {
namespace {

class PopUpSettingsTest : public PopUpFixtureOf<ArenaFixture> {
 protected:
  void SetUp() override {
    BuildArena();
    // Comes after BuildArena because, with false, it picks up the existing game state and does not
    // create one.
    BuildScreen(false);
    settings = &Get(PopUpType::Settings);
  }

  PopUp* settings = nullptr;
};

TEST_F(PopUpSettingsTest, TheSwitchesFlipPersistAndAreReadBackOnTheNextLaunch) {
  settings->Show();
  // Image 0 belongs to haptics and image 1 to sound; sprite 1 means on and sprite 0 off.
  EXPECT_EQ(settings->switchImages[0]->sprite(), settings->switchSprites[1]) << "haptics on by default";
  EXPECT_EQ(settings->switchImages[1]->sprite(), settings->switchSprites[1]);
  Tap(*settings, "HapticToggle");
  // An odd number of taps ends with sound off, and shows that a tap flips the switch both ways.
  Tap(*settings, "SoundToggle");
  Tap(*settings, "SoundToggle");
  Tap(*settings, "SoundToggle");
  EXPECT_FALSE(Config::isHapticFeedbackEnabled());
  EXPECT_FALSE(Config::isSoundOn());
  EXPECT_EQ(settings->switchImages[0]->sprite(), settings->switchSprites[0]);
  EXPECT_EQ(settings->switchImages[1]->sprite(), settings->switchSprites[0]);
  EXPECT_EQ(CountAnalytics(AnalyticsType::UIActions, "HapticToggle", "Settings"), 1);

  // The next launch reads them from the profile.
  Config::Reset();
  // Sound is back at its default after the reset, so the false values read after Init can only
  // come from what was stored.
  EXPECT_TRUE(Config::isSoundOn());
  Config::Init();
  EXPECT_FALSE(Config::isHapticFeedbackEnabled());
  EXPECT_FALSE(Config::isSoundOn());
  settings->Hide();
  settings->Show();
  EXPECT_EQ(settings->switchImages[0]->sprite(), settings->switchSprites[0]);
  Tap(*settings, "HapticToggle");
  // The -1 fallback tells a key that was never written from a stored 0.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("HapticFeedback", -1), 1);
}

TEST_F(PopUpSettingsTest, ShowsTheVersionAndTheCohortsOnlyInADeveloperBuild) {
  // Cohorts are filled in from the start, so the label stays hidden because of the build and not
  // for want of text.
  Config::cohorts = {"DD", "BD", "SL"};
  platform::Application::setDevelopmentBuild(false);
  settings->Show();
  EXPECT_EQ(settings->appVersionTxt->text(), "v-" + platform::Application::version());
  EXPECT_FALSE(Shown(&settings->cohortTxt->gameObject()));
  EXPECT_EQ(Count(GameEventType::HideGameMenu), 1);
  EXPECT_EQ(CountAnalytics(AnalyticsType::UIActions, "OpenPopUp", "Settings"), 1);
  settings->Hide();
  EXPECT_EQ(Count(GameEventType::ShowGameMenu), 1);

  // Changed while the pop-up is closed; the next Show has to pick it up.
  platform::Application::setDevelopmentBuild(true);
  settings->Show();
  EXPECT_TRUE(Shown(&settings->cohortTxt->gameObject()));
  EXPECT_EQ(settings->cohortTxt->text(), "DD-BD-SL");
  Tap(*settings, "PrivacyPolicyBtn");
  EXPECT_EQ(Count(GameEventType::ShowDeveloperLog), 1) << "a developer build shows its log instead of the page";
}

TEST_F(PopUpSettingsTest, DuringAMatchItPausesTheGameUntilResumed) {
  settings->Show();
  EXPECT_FALSE(Shown(settings->resumeBtn)) << "between matches there is nothing to resume";
  settings->Hide();

  StartMatch();
  settings->Show();
  EXPECT_TRUE(Shown(settings->resumeBtn));
  EXPECT_TRUE(Shown(settings->leaveMatchBtn));
  EXPECT_EQ(platform::Time::timeScale(), 0);
  EXPECT_EQ(Count(GameEventType::HideGameMenu), 1) << "only the opening between matches";
  const float gameTime = platform::Time::time();
  // The loop keeps running with the time scale at 0, and the resume button must still answer
  // afterwards.
  Loop().RunSeconds(1);
  EXPECT_EQ(platform::Time::time(), gameTime) << "the game's time stands still";
  Tap(*settings, "ResumeBtn");
  EXPECT_FALSE(settings->isOpen());
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_EQ(Count(GameEventType::ShowGameMenu), 1) << "no game menu over the match";
  // Resuming must not count as leaving, which raises this event in the next test.
  EXPECT_EQ(Count(GameEventType::PlayerDidGetEliminated), 0);
}

TEST_F(PopUpSettingsTest, LeavingTheMatchEliminatesThePlayer) {
  StartMatch();
  settings->Show();
  Tap(*settings, "LeaveMatchBtn");
  EXPECT_FALSE(settings->isOpen());
  // Leaving has to lift the pause as well, or game time would stay at a standstill after the
  // pop-up is gone.
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_EQ(Count(GameEventType::PlayerDidGetEliminated), 1);
}

}  // namespace
}  // namespace Quillon
