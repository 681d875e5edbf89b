/*
 * Follows the end-of-match pop-up from opening to payout: the running multiplier, the rank
 * display, the booking of the result, and the three buttons that collect gold or gems. Open sets
 * the ranking and then shows the pop-up. Taps start timed routines, so the tests run the loop and
 * compare balances, tickets, labels and recorded events on either side of each delay. The
 * listeners added in SetUp carry the flow across the steps that lie outside the pop-up.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/merge/Economy.h"
#include "game/ui/EarningCollector.h"
#include "game/util/Utilities.h"
#include "platform/ui/Image.h"
#include "tests/game/ui/PopUpFixture.h"

namespace Quillon {
namespace {

// The End pop-up after a match of twenty participants, with the controller's part of
// the hand-over played by the test: the end-earnings event shows the fader, the ticket
// reward reaches ShallAwardPlayer.
class PopUpEndTest : public PopUpFixture {
 protected:
  void SetUp() override {
    BuildScreen();
    // Assigned before the listeners are added, since both dereference it when an event arrives.
    end = &Get(PopUpType::End);
    EventManager::gameEvent.Add([this](GameEventType type) {
      if (type == GameEventType::DidCompleteLevelEndEarnings) end->fader->SetActive(true);
    });
    EventManager::ticketRewardEvent.Add([this](RewardVideoType type) { end->ShallAwardPlayer(type); });
    game->setStartParticipantsCount(20);
    game->setMatchCount(3);
  }

  // The ranking goes in before Show because the badge, the medal and the bonus are expected to
  // follow it as soon as the pop-up is open.
  void Open(int ranking) {
    game->setMatchRanking(ranking);
    end->Show();
  }

  float markerX() const { return end->multipliedEarningMark->anchoredPosition().x; }

  PopUp* end = nullptr;
};

TEST_F(PopUpEndTest, TheMultiplierComesFromTheMarkersDistanceToTheCentre) {
  // The bands depend on distance alone, so both sides pay the same: up to 96 pays 5, 97 to 196
  // pays 4, 197 to 296 pays 3, and 297 outwards pays 2. The cases sit on each edge and one unit
  // past it.
  const struct {
    float x;
    int multiplier;
  } cases[] = {{-345, 2}, {345, 2}, {0, 5}, {96, 5}, {-96, 5}, {97, 4}, {150, 4}, {-196, 4},
               {197, 3}, {250, 3}, {-296, 3}, {297, 2}};
  for (const auto& c : cases) EXPECT_EQ(PopUp::GoldMultiplierAt(c.x), c.multiplier) << c.x;

  Open(4);
  // No frame runs between placing the marker and reading the multiplier, so the tween cannot move
  // it away from 150, where it pays 4.
  end->multipliedEarningMark->setAnchoredPosition({150, 0});
  EXPECT_EQ(end->goldMultiplier(), 4);
  // A cohort without the bar always pays five times.
  Config::initialVersionNum = 1022;
  Config::cohorts = {"", "BD", ""};
  // The marker still sits at 150, so the 5 can only come from the version and cohort set above.
  EXPECT_EQ(end->goldMultiplier(), 5);
}

TEST_F(PopUpEndTest, TheMarkerRunsBackAndForthEasingInAndOutAndTheLabelFollowsIt) {
  Open(4);
  EXPECT_FLOAT_EQ(markerX(), -345);
  EXPECT_TRUE(end->isMultiplierRunning);
  // The track is 690 units long, from -345 to 345, and is crossed at an average of 600 units a
  // second, which makes 1.15 s.
  const float pass = 690.0f / 600.0f;  // seconds from one end to the other
  const double start = platform::Time::timeAsDouble();
  // Steps single frames up to the first one at or past `t`; the 1e-6 keeps rounding in the clock
  // from costing an extra frame.
  auto runTo = [&](double t) {
    while (platform::Time::timeAsDouble() - start < t - 1e-6) Loop().RunFrames(1);
  };
  auto eased = [](float share) {  // in-out cubic
    // Slow at both ends and fast in the middle: a share of 0.25 gives 4 * 0.015625 = 0.0625, 0.5
    // gives 0.5 and 0.75 gives 0.9375.
    return share < 0.5f ? 4 * share * share * share : 1 - std::pow(-2 * share + 2, 3.0f) / 2;
  };
  // Where the marker should be after `t` seconds of running: there and back again.
  auto expectedAt = [&](double t) {
    const double passes = t / pass;
    const int whole = static_cast<int>(passes);
    const auto share = static_cast<float>(passes - whole);
    const float way = 690 * eased(share);
    // Even passes run right from -345, odd ones left from 345. After 1.3 passes, `whole` is 1 and
    // the share 0.3, which eases to 0.108, so the marker is 74.5 units back from the right end,
    // near 270.5.
    return whole % 2 == 0 ? -345 + way : 345 - way;
  };
  // The tween counts its time from the moment it was made.
  for (const double share : {0.25, 0.5, 0.8, 1.0, 1.3, 1.75, 2.2}) {
    runTo(pass * share);
    // Measured again because the loop stops on a whole frame, which may be past the time asked
    // for.
    const double running = platform::Time::timeAsDouble() - start;
    EXPECT_NEAR(markerX(), expectedAt(running), 3) << share;
  }
  EXPECT_GT(markerX(), -345);
  EXPECT_LT(markerX(), 345);

  // The label has to match the marker where it now stands. The base is at least 20, so a match
  // that earned nothing still promises gold: at 2.2 passes the marker is near -323 and pays 2,
  // giving 40 before the ranking multiplier. The cast drops the fraction.
  const std::int64_t value = static_cast<std::int64_t>(
      game->matchRankingMultiplier() * static_cast<float>(std::max<std::int64_t>(game->matchEarning(), 20) *
                                                          PopUp::GoldMultiplierAt(markerX())));
  EXPECT_EQ(end->multipliedEarningTxt->text(), "+" + Utilities::ShortenNumberToThousands(value, 0));
}

TEST_F(PopUpEndTest, RankFourShowsTheBadgeAndRankOneTheGoldMedalWithItsBonus) {
  Open(4);
  EXPECT_TRUE(Shown(end->rankBadge));
  EXPECT_EQ(end->rankTxt->text(), "4th");
  EXPECT_FALSE(Shown(&end->medalImage->gameObject()));
  EXPECT_FALSE(Shown(&end->bonusTxt->gameObject()));
  end->Hide();

  // The same pop-up is reused, so whatever rank 4 left showing has to be taken down again for rank
  // 1.
  Open(1);
  EXPECT_FALSE(Shown(end->rankBadge));
  ASSERT_TRUE(Shown(&end->medalImage->gameObject()));
  EXPECT_EQ(end->medalImage->sprite(), end->medalSprites[0]);
  EXPECT_TRUE(Shown(&end->bonusTxt->gameObject()));
  EXPECT_EQ(end->bonusTxt->text(), game->matchBonusPhrase());
  EXPECT_NE(end->bonusTxt->text(), "");
  EXPECT_EQ(end->earningTxt->text(), "+" + Utilities::ShortenNumberToThousands(game->totalMatchGoldEarning(), 0));
}

TEST_F(PopUpEndTest, EachOpeningBooksTheResultOnceAndShowsTheStats) {
  MatchStat stats;
  stats.eliminateCount = 3;
  stats.upgradeCount = 5;
  stats.collectibleCount = 42;
  game->setMatchStats(stats);
  Open(2);
  // Several frames pass so that a result booked per frame, and not per opening, would show in the
  // count.
  Loop().RunFrames(5);
  EXPECT_EQ(CountAnalytics(AnalyticsType::MatchActions, "Complete", "Match"), 1);
  EXPECT_EQ(end->statsTxt[0]->text(), "x3");
  EXPECT_EQ(end->statsTxt[1]->text(), "x5");
  EXPECT_EQ(end->statsTxt[2]->text(), "x42");
  EXPECT_EQ(CountAnalytics(AnalyticsType::UIActions, "OpenPopUp", "End"), 1);
  end->Hide();
  // Booking goes with the opening, so the count rises even though ranking and stats are unchanged.
  Open(2);
  EXPECT_EQ(CountAnalytics(AnalyticsType::MatchActions, "Complete", "Match"), 2);
}

TEST_F(PopUpEndTest, NoThanksWaitsTwoSecondsThenPaysOnceAndTheFadeHandsOver) {
  Open(5);
  platform::Button& noThanks = ButtonOf(*end, "NoThanksBtn");
  EXPECT_FALSE(noThanks.interactable());
  // The two checks fall 1.9 s and 2.05 s after the opening, on either side of the two-second wait.
  Loop().RunSeconds(1.9);
  EXPECT_FALSE(noThanks.interactable());
  Loop().RunSeconds(0.15);
  EXPECT_TRUE(noThanks.interactable());

  const std::int64_t total = game->totalMatchGoldEarning();
  ASSERT_GT(total, 0);
  // Both taps get through, as the sound and analytics counts show, yet the gold must be paid a
  // single time.
  Tap(*end, "NoThanksBtn");
  Tap(*end, "NoThanksBtn");
  EXPECT_FALSE(ButtonOf(*end, "ClaimBtn").interactable());
  EXPECT_EQ(CountSounds(SoundEventType::ButtonTap), 2);
  EXPECT_EQ(CountAnalytics(AnalyticsType::UIActions, "NoThanksBtn", "End"), 2);
  // Leaves room for the collector, the end-earnings event and the fade, which follow one another.
  Loop().RunSeconds(8);
  EXPECT_EQ(Economy::gold(), total) << "paid once, through the collector";
  EXPECT_EQ(Count(GameEventType::DidCompleteLevelEndEarnings), 1);
  EXPECT_EQ(Count(GameEventType::ShowMergeManager), 1);
  EXPECT_FALSE(end->isOpen()) << "the fader closed the pop-up";
}

TEST_F(PopUpEndTest, ClaimingTimesThreeCountsTheGoldUpHalfASecondApartThenPaysThreeTimes) {
  game->setTicket(1);
  Open(4);
  const std::int64_t total = game->totalMatchGoldEarning();
  ASSERT_GT(total, 0);
  ASSERT_TRUE(ButtonOf(*end, "ClaimBtn").interactable()) << "a ticket pays for the multiplier";
  EXPECT_TRUE(Shown(end->claimBtnIcons[1])) << "the ticket icon shows";
  EXPECT_FALSE(Shown(end->claimBtnIcons[0]));

  Tap(*end, "ClaimBtn");
  EXPECT_FALSE(end->isMultiplierRunning);
  EXPECT_FALSE(ButtonOf(*end, "ClaimBtn").interactable());
  // The tap has stopped the tween, so the marker stays where it is put. At 250 it pays 3, and
  // since the final amount follows this position, the multiplier is read after the tap.
  end->multipliedEarningMark->setAnchoredPosition({250, 0});  // where the tap stopped it
  Loop().RunSeconds(0.9);
  EXPECT_EQ(game->ticket(), 1) << "the ticket is spent a second after the tap";
  Loop().RunSeconds(0.15);
  EXPECT_EQ(game->ticket(), 0);
  EXPECT_EQ(Count(GameEventType::ActivateTapBlocker), 1);

  const std::string before = end->earningTxt->text();
  // Counted from the tap, the checks fall at 2.45 s with the old amount, 2.6 s with twice the
  // total, 3.0 s still with twice, and 3.15 s with three times.
  Loop().RunSeconds(1.4);  // 1 s, then the first half-second step
  EXPECT_EQ(end->earningTxt->text(), before);
  Loop().RunSeconds(0.15);
  EXPECT_EQ(end->earningTxt->text(), "+" + Utilities::ShortenNumber(total * 2, 0));
  Loop().RunSeconds(0.4);
  EXPECT_EQ(end->earningTxt->text(), "+" + Utilities::ShortenNumber(total * 2, 0));
  Loop().RunSeconds(0.15);
  EXPECT_EQ(end->earningTxt->text(), "+" + Utilities::ShortenNumber(total * 3, 0));
  // One sound for each step: going from once to three times the total takes two.
  EXPECT_EQ(CountSounds(SoundEventType::GemCollect), 2);
  Loop().RunSeconds(8);
  EXPECT_EQ(Economy::gold(), total * 3);
  EXPECT_EQ(Count(GameEventType::DidCompleteLevelEndEarnings), 1);
}

TEST_F(PopUpEndTest, TheGemMultiplierShowsOnlyForGemsEarnedAndPaysTheMultipliedGems) {
  Open(4);
  EXPECT_FALSE(Shown(&end->gemMultiplierBtn->gameObject())) << "no gems earned";
  end->Hide();

  MatchStat stats;
  // Eliminations are what changes between the two openings, and they give the match its gems.
  stats.eliminateCount = 2;
  game->setMatchStats(stats);
  game->setTicket(1);
  Open(4);
  ASSERT_GT(game->matchGemEarning(), 0);
  ASSERT_TRUE(Shown(&end->gemMultiplierBtn->gameObject()));
  EXPECT_EQ(end->gemEarningsWithRvTxt->text(), "+" + std::to_string(game->matchGemEarning()));
  // Both values are taken before the tap, so the payout can be checked as a difference from the
  // old balance.
  const std::int64_t gems = game->gem();
  const int multiplied = game->multipliedMatchGemEarning();
  Tap(*end, "GemMultiplierBtn");
  EXPECT_EQ(game->ticket(), 0) << "at once, without the claim's delay";
  EXPECT_FALSE(end->gemMultiplierBtn->interactable());
  EXPECT_FLOAT_EQ(end->gemBtnAnim->localScale().x, 0.8f);
  Loop().RunSeconds(6);
  EXPECT_EQ(game->gem(), gems + multiplied);
}

}  // namespace
}  // namespace Quillon
