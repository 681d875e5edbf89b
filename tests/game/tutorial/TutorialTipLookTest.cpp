/*
 * Checks the auto-merge button's one-time hint on a built merge board. One test taps the button
 * and follows the hint from visible to hidden and into the stored mark; the other stores the mark
 * first and expects the hint hidden from the start. Both build the board through Build, so what
 * the hint should find on its first look has to be set before that call.
 */
#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/merge/AutoMerge.h"
#include "game/tutorial/TutorialTip.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/game/merge/AutoMergeFixture.h"

namespace Quillon {
namespace {

// The auto-merge button's one-time hint, on the board as the screen builds it.
class TutorialTipLook : public AutoMergeFixture {
 protected:
  void Build() {
    Config::autoMergeEnableLevel = 1;
    BuildAwards({2, 3, 2, 3});
    game->setPlayerStartLevel(6);
    // A single credit, so the tap that spends it leaves 0 and shows that the button, not the hint
    // over it, took the tap.
    game->setAutoMergeCredit(1);
    Show();
  }
};

TEST_F(TutorialTipLook, TheHintShowsOnTheButtonUntilItsFirstTapAndNeverAgain) {
  Build();
  ASSERT_TRUE(Shown(control));
  TutorialTip* tip = control->tutorialThumb;
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->type, TutorialTipType::AutoMergeButton);
  EXPECT_TRUE(Shown(tip)) << "the first look at the button";
  EXPECT_TRUE(tip->transform().IsChildOf(control->transform())) << "it rides on the button";

  // The hint takes no taps: the button under the finger gets it.
  ASSERT_TRUE(Tap("AutoMergeBtn"));
  EXPECT_EQ(game->autoMergeCredit(), 0) << "the tap went to the button";
  EXPECT_FALSE(Shown(tip));
  EXPECT_TRUE(Config::DidShowTutorialTip(TutorialTipType::AutoMergeButton));
  EXPECT_NE(platform::PlayerPrefs::GetInt("TutorialTip") & static_cast<int>(TutorialTipType::AutoMergeButton), 0);
}

TEST_F(TutorialTipLook, AHintTappedOnAnEarlierLaunchStaysHidden) {
  // Has to come before Build: the hint decides when it first shows and does not look again.
  Config::MarkTutorialTipShown(TutorialTipType::AutoMergeButton);
  Build();
  ASSERT_TRUE(Shown(control));
  ASSERT_NE(control->tutorialThumb, nullptr);
  EXPECT_FALSE(Shown(control->tutorialThumb));
}

}  // namespace
}  // namespace Quillon
