/*
 * Tests the one-time tip on bare objects, without a board. Each test writes the stored bit set,
 * makes a tip of the auto-merge kind and calls Check by hand, since no frames are run. The results
 * are read from the tip's flag, its object's active state and the stored number.
 */
#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/tutorial/TutorialTip.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

class OneTimeTip : public testing_support::GameFixture {
 protected:
  TutorialTip& MakeTip(TutorialTipType type) {
    TutorialTip& tip = Loop().scene().CreateObject("Tip").AddComponent<TutorialTip>();
    tip.type = type;
    return tip;
  }
};

TEST_F(OneTimeTip, ShowsOnlyWhileItsKindIsUnmarkedAndOnlyTheFirstCheckDecides) {
  struct Case {
    int stored;
    bool shown;
  };
  // Bit 4 is the auto-merge button's; bit 1 belongs to no tip and is never marked.
  for (const Case c : {Case{0, true}, Case{1, true}, Case{4, false}, Case{5, false}}) {
    SCOPED_TRACE(c.stored);
    Config::setTutorialTip(c.stored);
    TutorialTip& tip = MakeTip(TutorialTipType::AutoMergeButton);
    tip.Check();
    EXPECT_EQ(tip.isActive, c.shown);
    EXPECT_EQ(tip.gameObject().activeSelf(), c.shown);
    // Marked elsewhere meanwhile: a second check changes nothing.
    Config::setTutorialTip(c.stored ^ 4);
    // Bit 4 was just flipped, 0 becoming 4 and 5 becoming 1, so a tip that read the store again
    // would now give the opposite answer.
    tip.Check();
    EXPECT_EQ(tip.isActive, c.shown);
  }
}

TEST_F(OneTimeTip, MarkingHidesItAndStoresItsBitBesideTheOthers) {
  Config::setTutorialTip(1);
  TutorialTip& tip = MakeTip(TutorialTipType::AutoMergeButton);
  tip.Check();
  ASSERT_TRUE(tip.isActive);
  tip.MarkShown();
  EXPECT_FALSE(tip.isActive);
  EXPECT_FALSE(tip.gameObject().activeSelf());
  // The mark is added to what was stored: 1 | 4 = 5. Writing the kind alone would give 4 and lose
  // the other bit.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("TutorialTip"), 5);
  EXPECT_TRUE(Config::DidShowTutorialTip(TutorialTipType::AutoMergeButton));
}

}  // namespace
}  // namespace Quillon
