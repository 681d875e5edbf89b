/*
 * Runs currency payouts through a collector and checks how an amount is split into shares, flown
 * as coins and credited. A payout joins a queue, coins leave it at a set pace, and each landing
 * adds its share to the balance and to the store. The fixture watches this through the listener,
 * the event log and the sound count, while RunPayout steps frames and notes what the gem balance
 * gains. Later tests cover payouts that are empty, overlap, or are cut short when the game state
 * is destroyed.
 */
#include <cstdint>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/EarningsInFlight.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/EarningCollectorItem.h"
#include "game/ui/EarningCollectorListener.h"
#include "game/ui/UiBuild.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

// Keeps the game time of the latest completion, so a test can measure a payout without the idle
// frames around it. The time is -1 until the first one.
struct CountingListener : EarningCollectorListener {
  void DidCompleteCollection() override {
    ++completions;
    completedAt = platform::Time::timeAsDouble();
  }
  int completions = 0;
  double completedAt = -1;
};

// A collector on a canvas paying gems into a counter at the top left, with its
// completion event, listener and the tap blocker it raises watched.
class EarningCollectorTest : public MatchFixture {
 protected:
  void SetUp() override {
    platform::TweenRunner::Install(Loop());
    game = &Create();
    // The comparison adds 1 for a matching sound and 0 for others, so this counts one kind of
    // sound only.
    EventManager::soundEvent.Add([this](SoundEventType type) { sounds += type == SoundEventType::GoldPurchase; });
    platform::GameObject& canvas = Loop().scene().CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    counter = &UiBuild::Rect("Counter", canvas.transform(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {120, -80}, {80, 80});
    platform::RectTransform& layer =
        UiBuild::Rect("Collector", canvas.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label = &layer.gameObject().AddComponent<platform::Text>();
    collector = &layer.gameObject().AddComponent<EarningCollector>();
    collector->currency = Currency::Gem;
    collector->target = counter;
    collector->listener = &listener;
    collector->completeEvent = GameEventType::DidCompleteLevelEndEarnings;
    collector->collectionLabel = label;
    Loop().RunFrames(1);
  }

  // The gem count after every frame until the collector is idle (at most `seconds`).
  std::vector<std::int64_t> RunPayout(double seconds = 10) {
    // The frame limit counts 60 frames to the second, so 10 s allows 600 frames, and longer frames
    // stretch the game time covered. Two shares landing in one frame would show as a single entry,
    // so the list equals the shares only while landings are at least a frame apart. It watches
    // gems alone: payouts in another currency return an empty list.
    std::vector<std::int64_t> credits;
    std::int64_t held = game->gem();
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !collector->isIdle(); ++frame) {
      Loop().RunFrames(1);
      if (game->gem() != held) {
        credits.push_back(game->gem() - held);
        held = game->gem();
        EXPECT_EQ(Utilities::DeserializeInt64("Gem"), held) << "each share is stored as it lands";
      }
    }
    return credits;
  }

  // The last tap-blocker event raised so far: true while the screen is blocked.
  bool blocked() const {
    // Reads the log from the newest event back, so the latest of the two blocker events decides.
    // With neither raised the screen counts as open.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (*it == GameEventType::ActivateTapBlocker) return true;
      if (*it == GameEventType::DeactivateTapBlocker) return false;
    }
    return false;
  }

  Gamification* game = nullptr;
  platform::RectTransform* counter = nullptr;
  platform::Text* label = nullptr;
  EarningCollector* collector = nullptr;
  CountingListener listener;
  int sounds = 0;
};

std::vector<std::int64_t> Repeat(int count, std::int64_t share) { return std::vector<std::int64_t>(count, share); }
std::vector<std::int64_t> Join(std::vector<std::int64_t> a, const std::vector<std::int64_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(EarningCollectorTest, SplitsIntoSharesWithTheRemainderOnEachPortionsLastAndPacesThePayout) {
  struct Case {
    std::int64_t earning;
    int multiplier;
    std::vector<std::int64_t> shares;  // as queued, smallest first
    float freq;
  };
  // Each portion is cut into ten shares, or into ones when it is below ten. 25 / 10 = 2 gives nine
  // shares of 2, and the last takes 2 + 5 = 7. A multiplier repeats the portion and the queue is
  // ordered by size: 25 x3 is 27 twos, then 3 sevens, 75 in all. Coins leave 0.1 s apart unless
  // that takes over 5 s: 100 shares would need 10 s, so the gap becomes 5 / 100 = 0.05 s, and 200
  // shares give 0.025 s.
  const Case cases[] = {
      {25, 1, Join(Repeat(9, 2), {7}), 0.1f},
      {7, 1, Repeat(7, 1), 0.1f},
      {1, 1, {1}, 0.1f},
      {30, 1, Repeat(10, 3), 0.1f},
      {25, 3, Join(Repeat(27, 2), Repeat(3, 7)), 0.1f},  // thirty shares, 3 s
      {25, 5, Join(Repeat(45, 2), Repeat(5, 7)), 0.1f},  // fifty shares: exactly 5 s stays at the default
      {10, 10, Repeat(100, 1), 0.05f},
      {1003, 20, Join(Repeat(180, 100), Repeat(20, 103)), 0.025f},
  };
  for (const Case& c : cases) {
    // No frame runs between the cases, so the last case's shares would still be queued and would
    // mix with the next ones.
    collector->earnings.clear();
    collector->ProcessEarning(c.earning, c.multiplier, {0, 0});
    EXPECT_EQ(collector->earnings, c.shares) << c.earning << " x" << c.multiplier;
    EXPECT_EQ(std::accumulate(c.shares.begin(), c.shares.end(), std::int64_t{0}), c.earning * c.multiplier);
    EXPECT_EQ(collector->totalEarning, c.earning * c.multiplier);
    EXPECT_FLOAT_EQ(collector->deliveryFreq, c.freq) << c.earning << " x" << c.multiplier;
  }
}

TEST_F(EarningCollectorTest, CoinsLeaveSmallestFirstAndEachCreditsAndStoresItsShareOnLanding) {
  collector->Collect(25, glm::vec2(500, 500));
  EXPECT_TRUE(blocked());
  Loop().RunFrames(1);
  EXPECT_EQ(collector->activeItems.size(), 1u);
  EXPECT_EQ(game->gem(), 0) << "a share arrives when its coin lands, not when it leaves";
  // The label counts what has yet to leave: 25 less the first coin of 2 is 23, though nothing has
  // been credited.
  EXPECT_EQ(label->text(), "23");

  const std::vector<std::int64_t> credits = RunPayout();
  EXPECT_EQ(credits, Join(Repeat(9, 2), {7}));
  EXPECT_EQ(game->gem(), 25);
  EXPECT_EQ(sounds, 10);
  EXPECT_EQ(label->text(), "0");
  // Every coin went back to the pool at the counter, hidden.
  EXPECT_TRUE(collector->activeItems.empty());
  // Without a coin in the pool the loop below would check nothing and still pass.
  ASSERT_FALSE(collector->itemPool.empty());
  for (EarningCollectorItem* item : collector->itemPool) {
    EXPECT_FALSE(item->gameObject().activeSelf());
    const glm::vec2 landed = platform::RectOf(item->gameObject()).position();
    EXPECT_NEAR(landed.x, counter->position().x, 0.5f);
    EXPECT_NEAR(landed.y, counter->position().y, 0.5f);
  }
}

TEST_F(EarningCollectorTest, CreditsByCurrencyIntoTheProfile) {
  // The currency changes only between payouts, once RunPayout has drained the last one, so no coin
  // in flight can be credited to the wrong balance.
  collector->currency = Currency::Gold;
  collector->Collect(40);
  RunPayout();
  EXPECT_EQ(Economy::gold(), 40);
  EXPECT_EQ(Utilities::DeserializeInt64("Gold"), 40);

  collector->currency = Currency::Ruby;
  collector->Collect(12);
  RunPayout();
  EXPECT_EQ(game->ruby(), 12);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("Ruby"), 12);

  int videoRefreshes = 0;
  EventManager::uiRefreshEvent.Add([&](UIRefreshType type) { videoRefreshes += type == UIRefreshType::RefreshRewardVideoButtons; });
  collector->currency = Currency::Ticket;
  collector->Collect(3);
  RunPayout();
  EXPECT_EQ(game->ticket(), 3);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("Ticket"), 3);
  EXPECT_EQ(videoRefreshes, 1) << "the video buttons learn of new tickets once the payout is over";

  collector->currency = Currency::Card;
  const std::int64_t cards = game->card();
  collector->Collect(4);
  RunPayout();
  EXPECT_EQ(game->card(), cards) << "cards join the deck before their payout";
}

TEST_F(EarningCollectorTest, ALargePayoutRunsInAboutFiveSecondsAtTheFrameRate) {
  for (const int frameRate : {60, 30}) {
    platform::Time::setTargetFrameRate(frameRate);
    const double start = platform::Time::timeAsDouble();
    // This makes 100 shares of 1, sent 0.05 s apart. At 30 frames a second that gap is one and a
    // half frames, so the pace has to carry over the leftover time: rounding each gap up to two
    // frames would take 99 * 2 / 30 = 6.6 s and break the upper bound.
    collector->Collect(10, 10);
    RunPayout(8);
    ASSERT_TRUE(collector->isIdle());
    const double took = listener.completedAt - start;
    // 99 gaps of 0.05 s, the last coin's flight, and a frame or two of scheduling.
    EXPECT_GT(took, 4.9) << frameRate;
    EXPECT_LT(took, 5.0 + EarningCollectorItem::kFlightSeconds + 2.0 / frameRate) << frameRate;
  }
  EXPECT_EQ(game->gem(), 200);
}

TEST_F(EarningCollectorTest, CompletesOnceAfterTheLastLandingAndLiftsTheTapBlocker) {
  collector->Collect(7);
  // Half a second at 60 frames a second: the seventh coin leaves only after six gaps of 0.1 s, so
  // the payout is still running.
  Loop().RunFrames(30);
  EXPECT_TRUE(blocked());
  EXPECT_EQ(listener.completions, 0);
  EXPECT_EQ(Count(GameEventType::DidCompleteLevelEndEarnings), 0);
  RunPayout();
  // The extra frames after the collector is idle give a repeated completion the chance to show.
  Loop().RunFrames(30);
  EXPECT_EQ(game->gem(), 7);
  EXPECT_EQ(listener.completions, 1);
  EXPECT_EQ(Count(GameEventType::DidCompleteLevelEndEarnings), 1);
  EXPECT_FALSE(blocked());
  EXPECT_EQ(Count(GameEventType::ActivateTapBlocker), 1);
  EXPECT_EQ(Count(GameEventType::DeactivateTapBlocker), 1);

  // A collector that leaves the screen open raises neither.
  collector->disableTapBlocker = true;
  collector->completeEvent = GameEventType::None;
  // The length of the event log is compared, so an unexpected event of another type would fail the
  // check too.
  const std::size_t before = events.size();
  collector->Collect(3);
  RunPayout();
  EXPECT_EQ(listener.completions, 2);
  EXPECT_EQ(events.size(), before);
}

TEST_F(EarningCollectorTest, APayoutOfNothingCompletesAtOnce) {
  struct Case {
    std::int64_t earning;
    int multiplier;
  };
  int completions = 0;
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{-5, 3}, Case{8, 0}}) {
    // Completion is checked with no frame in between, so it has to happen inside this call. Zero
    // and negative amounts, and a multiplier of 0, take the same path and leave the blocker down.
    collector->ProcessEarning(c.earning, c.multiplier, {0, 0});
    ++completions;
    EXPECT_EQ(listener.completions, completions) << c.earning << " x" << c.multiplier;
    EXPECT_EQ(Count(GameEventType::DidCompleteLevelEndEarnings), completions);
    EXPECT_FALSE(blocked()) << c.earning << " x" << c.multiplier;
    EXPECT_TRUE(collector->isIdle());
  }
  Loop().RunFrames(30);
  EXPECT_EQ(game->gem(), 0);
  EXPECT_TRUE(collector->itemPool.empty());
}

TEST_F(EarningCollectorTest, PayoutsBackToBackJoinOneQueueAndCompleteWithTheLastCoin) {
  collector->Collect(25);
  Loop().RunSeconds(0.35);  // four coins of 2 away
  // Joining a running payout: nothing completes early, not even a payout of nothing.
  collector->Collect(0);
  EXPECT_EQ(listener.completions, 0);
  EXPECT_TRUE(blocked());
  collector->Collect(7);
  // Four coins of 2 have left, so 25 - 8 = 17 remain as five twos and the 7, and the new payout
  // adds 7 to the total. Its ones stand ahead of the older, larger shares, which keeps the
  // smallest first.
  EXPECT_EQ(collector->totalEarning, 5 * 2 + 7 + 7);
  EXPECT_EQ(collector->earnings, Join(Repeat(7, 1), Join(Repeat(5, 2), {7})));

  RunPayout();
  Loop().RunFrames(30);
  EXPECT_EQ(game->gem(), 32);
  EXPECT_EQ(listener.completions, 1);
  EXPECT_EQ(Count(GameEventType::DidCompleteLevelEndEarnings), 1);
  EXPECT_FALSE(blocked());
  // Seventeen coins fly in all, ten from the first payout and seven from the second, so a pool
  // this small shows that landed ones fly again.
  EXPECT_LE(collector->itemPool.size(), 4u) << "coins are reused";
}

TEST_F(EarningCollectorTest, APayoutCutShortByTheGameStoppingIsPaidInFullAtTheNextStartAndNeverTwice) {
  collector->Collect(25);
  Loop().RunSeconds(0.35);
  const std::int64_t landed = game->gem();
  // These two bounds make sure the stop falls in the middle of the payout, with some shares
  // credited and some still owed.
  ASSERT_GT(landed, 0);
  ASSERT_LT(landed, 25);
  // What the store holds at any moment of the payout adds up to the whole payout.
  EXPECT_EQ(Utilities::DeserializeInt64("Gem") + EarningsInFlight::Owed(Currency::Gem), 25);

  // The game stops with coins in the air: no collector, no game state gets to finish.
  platform::Destroy(game->gameObject());
  // The game pointer refers to a destroyed object until it is assigned again below, so the sum is
  // read from the store instead.
  Loop().RunFrames(1);
  EXPECT_EQ(Utilities::DeserializeInt64("Gem") + EarningsInFlight::Owed(Currency::Gem), 25);

  // The next start pays what was owed before anything reads the balance.
  game = &Loop().scene().CreateObject("Gamification").AddComponent<Gamification>();
  EXPECT_EQ(game->gem(), 25);
  EXPECT_EQ(EarningsInFlight::Owed(Currency::Gem), 0);
  // The coins still flying land on a debt already settled.
  RunPayout();
  // The debt was paid at the start, so a late landing finds nothing owed and must add nothing to
  // the 25.
  EXPECT_EQ(game->gem(), 25);
  EXPECT_EQ(Utilities::DeserializeInt64("Gem"), 25);
}

}  // namespace
}  // namespace Quillon
