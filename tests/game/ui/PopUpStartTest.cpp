/*
 * Follows the start pop-up through its stages: the battle button, the count of joining players,
 * the READY, SET, GO countdown, and the fade that raises the start of the match. The match count
 * and the Config flags are set before Show and decide which stages run or wait. Progress is read
 * from the connecting text itself, and RunUntilText times its changes to the frame.
 */
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/merge/Economy.h"
#include "tests/game/ui/PopUpFixture.h"

namespace Quillon {
namespace {

class PopUpStartTest : public PopUpFixture {
 protected:
  void SetUp() override {
    BuildScreen();
    start = &Get(PopUpType::Start);
  }

  std::string text() const { return start->connectingTxt->text(); }

  // Runs frame by frame until the text reads `wanted`, at most `seconds`; the time it took.
  double RunUntilText(const std::string& wanted, double seconds = 10) {
    // A timeout is not reported apart: the result is then about `seconds`, so callers notice it
    // through the bounds they put on the time.
    const double from = platform::Time::timeAsDouble();
    while (text() != wanted && platform::Time::timeAsDouble() - from < seconds) Loop().RunFrames(1);
    return platform::Time::timeAsDouble() - from;
  }

  PopUp* start = nullptr;
};

TEST_F(PopUpStartTest, TheFirstStartWaitsForTheButtonThenCountsPlayersAndCountsDownIntoTheMatch) {
  // A count of 0 makes this the first start, which brings the button and hides the game menu; a
  // later start does neither.
  game->setMatchCount(0);
  start->Show();
  EXPECT_EQ(Count(GameEventType::HideGameMenu), 1);
  EXPECT_TRUE(Shown(&start->startBattleBtn->gameObject()));
  EXPECT_FALSE(Shown(&start->connectingTxt->gameObject()));
  EXPECT_EQ(start->startBattleBtnLabel->text(), "START BATTLE");
  Loop().RunSeconds(5);
  EXPECT_EQ(start->connectedCount, 0) << "nothing counts before the button";
  EXPECT_EQ(Count(GameEventType::PrepareForMatch), 0);

  Tap(*start, "StartBattleBtn");
  EXPECT_EQ(Count(GameEventType::PrepareForMatch), 1);
  EXPECT_FALSE(Shown(&start->startBattleBtn->gameObject()));
  EXPECT_TRUE(Shown(&start->connectingTxt->gameObject()));
  EXPECT_EQ(text(), "Connecting\n...");

  // Players join three to five at a time, every 0.2 to 0.4 s, up to the match's count.
  const int participants = game->participantCount();
  // With at most five joining at a time, more than five participants guarantees at least two steps
  // to measure.
  ASSERT_GT(participants, 5);
  const std::regex counting("Connecting\n<size=60><color=#FFF100>(\\d+)/(\\d+)</color></size>\nPlayers");
  int last = 0;
  double lastChange = platform::Time::timeAsDouble();
  bool first = true;
  // Gives up when two seconds pass without a new count, so a stalled counter fails the check after
  // the loop and does not hang the test.
  while (last < participants && platform::Time::timeAsDouble() - lastChange < 2) {
    Loop().RunFrames(1);
    std::smatch match;
    const std::string now = text();
    // Frames whose text is not a count, such as the opening dots, are passed over without
    // resetting the gap.
    if (!std::regex_match(now, match, counting)) continue;
    const int count = std::stoi(match[1]);
    if (count == last) continue;
    const double gap = platform::Time::timeAsDouble() - lastChange;
    EXPECT_EQ(std::stoi(match[2]), participants);
    // The last group is cut to the places left and may be smaller than three: from 18 of 20, two
    // remain.
    if (count < participants) {
      EXPECT_GE(count - last, 3) << count;
    }
    EXPECT_LE(count - last, 5) << count;
    if (first) {
      EXPECT_NEAR(gap, 0.5, 0.05) << "the first count after half a second";
    } else {
      // The limits leave 0.02 s below and 0.04 s above the 0.2 to 0.4 s interval, since a change
      // is only seen on a whole frame.
      EXPECT_TRUE(gap > 0.18 && gap < 0.44) << gap;
    }
    first = false;
    last = count;
    lastChange = platform::Time::timeAsDouble();
  }
  EXPECT_EQ(last, participants);
  EXPECT_LT(RunUntilText("<size=120>READY</size>"), 0.45);
  // Timing starts on the frame where READY appeared, so the result is how long that word stayed
  // up.
  EXPECT_NEAR(RunUntilText("<size=120>SET</size>"), 0.5, 0.03);
  EXPECT_NEAR(RunUntilText("<size=120><color=#FFF100>GO</color></size>"), 0.5, 0.03);
  EXPECT_EQ(Count(GameEventType::ShallStartMatch), 0);
  // The fader comes on shortly after GO, while the start event is left to the fade and arrives
  // later.
  Loop().RunSeconds(0.14);
  EXPECT_TRUE(Shown(start->fader));
  Loop().RunSeconds(3);
  EXPECT_EQ(Count(GameEventType::ShallStartMatch), 1) << "raised by the fade, once";
  EXPECT_FALSE(start->isOpen());
}

TEST_F(PopUpStartTest, LaterStartsCountAtOnceAndRotateTheHints) {
  game->setMatchCount(2);
  start->Show();
  EXPECT_FALSE(Shown(&start->startBattleBtn->gameObject()));
  EXPECT_TRUE(Shown(&start->connectingTxt->gameObject()));
  EXPECT_EQ(Count(GameEventType::HideGameMenu), 0);
  EXPECT_EQ(text(), "Connecting\n...");
  // Just past the half second before the first count, so the first group of three or more has
  // joined.
  Loop().RunSeconds(0.55);
  EXPECT_GE(start->connectedCount, 3);
  const platform::GameObject* firstHint = nullptr;
  for (platform::GameObject* hint : start->hintVisuals)
    if (hint->activeSelf()) {
      EXPECT_EQ(firstHint, nullptr) << "one hint at a time";
      firstHint = hint;
    }
  ASSERT_NE(firstHint, nullptr);
  start->Hide();
  // No frame runs before the checks, so the hint has to change within Show itself.
  start->Show();
  EXPECT_FALSE(firstHint->activeSelf()) << "the next opening shows the next hint";
  EXPECT_EQ(start->hintVisuals.back()->activeSelf(), true);
  EXPECT_TRUE(Shown(&start->hintsContainer->gameObject()));
}

TEST_F(PopUpStartTest, TheGuidedMatchGoesStraightToTheCountdown) {
  game->setMatchCount(0);
  Config::matchTutorialActive = true;
  // Gold is put in beforehand, so the zero below shows that opening the pop-up took it away.
  Economy::setGold(150);
  start->Show();
  EXPECT_EQ(start->startBattleBtnLabel->text(), "START TUTORIAL");
  EXPECT_EQ(Economy::gold(), 0) << "the guided match starts without gold";
  EXPECT_FALSE(Shown(&start->hintsContainer->gameObject()));
  Tap(*start, "StartBattleBtn");
  // One frame is enough because the player count is skipped, which is also why connectedCount
  // stays at 0.
  Loop().RunFrames(1);
  EXPECT_EQ(text(), "<size=120>READY</size>");
  EXPECT_EQ(start->connectedCount, 0);
}

TEST_F(PopUpStartTest, TheCountdownWaitsForAnInterstitialStillShowing) {
  game->setMatchCount(0);
  Config::matchTutorialActive = true;
  Config::shallWaitForinterstitial = true;
  start->Show();
  Tap(*start, "StartBattleBtn");
  // Without the flag a single frame brings READY, so three seconds of unchanged text show that the
  // flag holds the countdown back.
  Loop().RunSeconds(3);
  EXPECT_EQ(text(), "Connecting\n...");
  Config::shallWaitForinterstitial = false;
  Loop().RunFrames(2);
  EXPECT_EQ(text(), "<size=120>READY</size>");
}

}  // namespace
}  // namespace Quillon
