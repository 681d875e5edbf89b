/*
 * Tests the elimination feed: the wording and colours of a line, then the stacking, expiry and
 * reuse of lines. Announcements are raised on the event bus and the manager turns them into lines,
 * which move between its active list and its pool. The timed tests depend on lines living two
 * seconds and on small steps of simulated time, so changing one wait shifts the checks after it.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/Announce.h"
#include "game/ui/AnnounceManager.h"
#include "game/ui/HudWidgets.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

TEST(AnnounceText, NamesBothSidesOfADefeatAndOnlyTheEliminatedForTheRing) {
  // The third colour goes to the eliminated. The eliminator gets the first when the player is the
  // one who fell and the second otherwise, so three distinct colours show which was picked.
  const std::array<platform::Color, 3> colors = {platform::Color::Hex(0xff0000), platform::Color::Hex(0x00ff00),
                                                 platform::Color::Hex(0x0000ff)};
  struct Case {
    const char* eliminator;
    const char* eliminated;
    bool isPlayer;
    EliminationType type;
    const char* text;
  };
  for (const Case c : {
           Case{"Rex", "You", true, EliminationType::Defeat,
                "<color=#FF0000>Rex</color> eliminated <color=#0000FF>You</color>"},
           Case{"Rex", "Mia", false, EliminationType::Defeat,
                "<color=#00FF00>Rex</color> eliminated <color=#0000FF>Mia</color>"},
           Case{"", "You", true, EliminationType::BattleRoyale, "<color=#0000FF>You</color> are eliminated"},
           Case{"", "Mia", false, EliminationType::BattleRoyale, "<color=#0000FF>Mia</color> is eliminated"},
       })
    EXPECT_EQ(Announce::Compose(colors, c.eliminator, c.eliminated, c.isPlayer, c.type), c.text) << c.text;
}

// The feed as the game builds it, over the game state; lines come through the bus.
class AnnounceManagerTest : public MatchFixture {
 protected:
  void SetUp() override {
    platform::TweenRunner::Install(Loop());
    game = &Create();
    platform::GameObject& canvas = Loop().scene().CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    manager = &BuildAnnounceManager(canvas.transform());
    Loop().RunFrames(1);
    // A match must be running for lines to appear, and a start time of 0 means there is none, as
    // the last test uses.
    game->setMatchStartTime(platform::Time::time());
  }
  void Eliminate(const std::string& name) {
    EventManager::announceEvent.Raise("Rex", name, false, EliminationType::Defeat);
  }
  // Heights in the order of the active list, oldest line first, so index 0 is the top of the
  // stack.
  std::vector<float> Heights() const {
    std::vector<float> heights;
    for (const Announce* line : manager->activeAnnounces)
      heights.push_back(platform::RectOf(line->gameObject()).anchoredPosition().y);
    return heights;
  }

  Gamification* game = nullptr;
  AnnounceManager* manager = nullptr;
};

TEST_F(AnnounceManagerTest, ABurstStacksDownFromTheTopAndMovesUpWhenTheFirstExpires) {
  for (const char* name : {"A", "B", "C", "D"}) {
    // The lines start at 0, 0.1, 0.2 and 0.3 s, and the loop ends at 0.4 s. The wait after it
    // brings the clock to 0.7 s, when the moves into place are over.
    Eliminate(name);
    Loop().RunSeconds(0.1);
  }
  Loop().RunSeconds(0.3);
  EXPECT_EQ(Heights(), (std::vector<float>{240, 170, 100, 30})) << "the fourth at 240 − 3 × 70";
  EXPECT_NE(manager->activeAnnounces[3]->labelTxt->text().find(">D</color>"), std::string::npos) << "newest last";

  // The first line's two seconds end 0.1 s before the second's.
  Loop().RunSeconds(2.0 - 0.7 + 0.05);
  // The clock is at 2.05 s: the first line ended at 2.0 and the second lasts until 2.1, so exactly
  // one is in the pool.
  ASSERT_EQ(manager->activeAnnounces.size(), 3u);
  ASSERT_EQ(manager->announcePool.size(), 1u);
  EXPECT_FALSE(manager->announcePool[0]->gameObject().activeSelf());
  const std::vector<float> moving = Heights();
  EXPECT_GT(moving[0], 170) << "on its way up, over a quarter second";
  // Only 0.05 s of the 0.25 s move from 170 to 240 has passed. At an even pace that is a fifth of
  // the way, about 184.
  EXPECT_LT(moving[0], 200);
  // Stops at 2.09 s, just short of the second line's end, so index 0 is still the same line.
  Loop().RunSeconds(0.04);
  EXPECT_GT(Heights()[0], moving[0]);
}

TEST_F(AnnounceManagerTest, LinesArePooledAndOutlastTheMatchThreeTimesOver) {
  Eliminate("A");
  // Slightly more than the two seconds a line lives, so it is already back in the pool.
  Loop().RunSeconds(2.1);
  ASSERT_EQ(manager->announcePool.size(), 1u);
  Announce* pooled = manager->announcePool[0];
  Eliminate("B");
  ASSERT_EQ(manager->activeAnnounces.size(), 1u);
  EXPECT_EQ(manager->activeAnnounces[0], pooled) << "the pooled line is used again";
  EXPECT_TRUE(manager->announcePool.empty());

  // Set while B is on show: B now has to last 3 × 2 = 6 seconds, and C, raised afterwards, gets no
  // line.
  game->setMatchStartTime(0);  // the match ends while the line shows
  Eliminate("C");
  EXPECT_EQ(manager->activeAnnounces.size(), 1u) << "no announcement once the match is over";
  Loop().RunSeconds(2.5);
  EXPECT_EQ(manager->activeAnnounces.size(), 1u) << "still there after its two seconds";
  // 2.5 + 3.6 = 6.1 s since B appeared, just past the six.
  Loop().RunSeconds(3.6);
  EXPECT_TRUE(manager->activeAnnounces.empty()) << "gone after six";
}

}  // namespace
}  // namespace Quillon
