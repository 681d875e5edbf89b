/*
 * Checks when a special offer comes due, which kind it is, when it may be shown and how much gold
 * it pays. The controller's marks are static and mirrored in the player preferences, while the
 * match count, the environments and the tuned limits belong to the game object. The tests
 * therefore build the game first, then move its counts or the marks and ask the controller again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/config/Config.h"
#include "game/merge/Economy.h"
#include "game/progression/GameStateFixture.h"
#include "game/progression/SpecialOfferController.h"
#include "game/services/RewardVideo.h"
#include "platform/core/Settings.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/platform/net/NtpTestPeer.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using Offers = SpecialOfferController;

class SpecialOffers : public GameStateTest {
 protected:
  // Gives the tests a game in the constant economy with a one-hour time limit, a gold multiplier
  // of 2 and four environments. Just the match limit varies between tests.
  Gamification& CreateOffering(int matchLimit = 3) {
    Gamification& game = Create();
    UseModel(game, EconomyModel::Constant);
    Tune(game, [matchLimit](GameSettings& s) {
      s.specialOfferMatchLimit = matchLimit;
      s.specialOfferTimeLimit = 3600;
      s.specialOfferGoldMultiplier = 2;
    });
    game.CreateEnvironments(4);
    return game;
  }
};

TEST_F(SpecialOffers, StartMarksFromTheInstallOrTheStoredMarks) {
  // Set before the game is created, because the first start takes its time mark from here when
  // none is stored.
  Config::installTime = 1767000000;
  Gamification& game = Create();
  EXPECT_EQ(Offers::lastOfferTime(), 1767000000);
  EXPECT_EQ(Offers::lastOfferMatch(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("SpecialOfferLastTime"), 1767000000);
  EXPECT_TRUE(PlayerPrefs::HasKey("SpecialOfferLastMatch"));

  game.setMatchCount(9);
  // A time different from the install time shows that the second start reads the stored mark and
  // does not fall back.
  PlayerPrefs::SetInt("SpecialOfferLastTime", 1767100000);
  Recreate();
  EXPECT_EQ(Offers::lastOfferTime(), 1767100000);
  EXPECT_EQ(Offers::lastOfferMatch(), 0);  // stored before the matches were played
}

// Asking for the type also advances and stores the offer count, so the seven calls are offers 1 to
// 7 and the environment falls on 3 and 6.
TEST_F(SpecialOffers, EveryThirdOfferIsTheNextEnvironmentWhileOneIsLocked) {
  Gamification& game = CreateOffering();
  std::string kinds;
  for (int i = 0; i < 7; ++i) kinds += Offers::GetOfferType() == SpecialOfferType::Environment ? 'E' : 'G';
  EXPECT_EQ(kinds, "GGEGGEG");
  EXPECT_EQ(game.specialOfferCount(), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("SpecialOfferCount"), 7);

  // With no 0 left in the list no environment is locked. These calls are offers 8 to 10, so the
  // ninth would have been an environment and becomes gold.
  game.setEnvironments({2, 1, 1, 1});
  kinds.clear();
  for (int i = 0; i < 3; ++i) kinds += Offers::GetOfferType() == SpecialOfferType::Environment ? 'E' : 'G';
  EXPECT_EQ(kinds, "GGG");
}

// Taken, the offer returns after the match limit; declined, after twice the limit.
TEST_F(SpecialOffers, ADeclinedOfferReturnsByMatchesAfterTwiceTheLimit) {
  Gamification& game = CreateOffering(3);
  struct Case {
    bool declined;
    int lastShort, firstDue;
  };
  // Taken at match 10, the mark is 10 and the offer is due at 13. Declined, the mark moves ahead
  // to 13 and the same limit of 3 makes it due at 16.
  for (const Case c : {Case{false, 12, 13}, Case{true, 15, 16}}) {
    game.setMatchCount(10);
    c.declined ? Offers::SetDeclined() : Offers::SetOffered();
    EXPECT_EQ(PlayerPrefs::GetInt("SpecialOfferLastMatch"), Offers::lastOfferMatch());
    game.setMatchCount(c.lastShort);
    EXPECT_FALSE(Offers::matchLimitDidPass()) << "declined " << c.declined;
    EXPECT_FALSE(Offers::limitsFulfilled()) << "no network time: the time limit never passes";
    game.setMatchCount(c.firstDue);
    EXPECT_TRUE(Offers::matchLimitDidPass()) << "declined " << c.declined;
  }
}

TEST_F(SpecialOffers, TheTimeLimitCountsNetworkSecondsSinceTheLastOffer) {
  CreateOffering(1000);
  using testing_support::NtpTestPeer;
  // 2026-01-01 00:00 UTC on the NTP scale; the device clock's zone is UTC.
  constexpr std::uint32_t kServerSeconds = 3976214400u;
  // Each question gets a new peer, which must live until the answer is in, and the port setting
  // has to follow it.
  auto ask = [&](int lastOfferTime) {
    Offers::setLastOfferTime(lastOfferTime);
    NtpTestPeer peer(NtpTestPeer::Reply(kServerSeconds, 0));
    platform::Settings::Set("ntp.host", "127.0.0.1");
    platform::Settings::Set("ntp.port", peer.port());
    return Offers::timeLimitDidPass();
  };
  // The expected time goes through the game's own conversion, which takes milliseconds, so it is
  // on the same scale as the stored mark.
  const int now = Utilities::LiveTimeFromNtp(kServerSeconds * 1000.0);
  // The limit is inclusive: 3600 seconds after the last offer is enough, 3599 is not.
  EXPECT_TRUE(ask(now - 3600));
  EXPECT_FALSE(ask(now - 3600 + 1));
}

TEST_F(SpecialOffers, AnOfferShowsOnlyInTheConstantEconomyWithAVideoWorthTheFloor) {
  Gamification& game = CreateOffering(3);
  game.setMatchCount(3);
  // Asserted first, so that a refusal in the table comes from the video's worth and not from the
  // limits. No time server is set up here, so reaching the match limit is enough.
  ASSERT_TRUE(Offers::limitsFulfilled());
  struct Case {
    double floor, loaded;
    bool shows;
  };
  // A floor of 0 turns the offer off whatever is loaded. Otherwise a video worth exactly the floor
  // qualifies.
  for (const Case c : {Case{0, 5, false}, Case{2, 1.5, false}, Case{2, 2, true}, Case{2, 9, true}}) {
    Offers::specialOfferCPMFloor = c.floor;
    RewardVideo::loadedCPM = c.loaded;
    EXPECT_EQ(Offers::shallShowSpecialOffer(), c.shows) << c.floor << " " << c.loaded;
  }
  // The last case's floor and video stay in place, so the match count alone decides here, and the
  // economy model alone in the check after it.
  game.setMatchCount(2);
  EXPECT_FALSE(Offers::shallShowSpecialOffer());
  game.setMatchCount(3);
  Tune(game, [](GameSettings& s) { s.economy.model = EconomyModel::Default; });
  EXPECT_FALSE(Offers::shallShowSpecialOffer());
}

TEST_F(SpecialOffers, TheGoldPackIsTheEarningCapTimesTheMultiplierInWholeThousands) {
  for (const auto& [amount, rounded] : std::vector<std::pair<std::int64_t, std::int64_t>>{
           {0, 0}, {999, 1000}, {1000, 1000}, {1001, 2000}, {24690, 25000}, {3000000, 3000000}})
    EXPECT_EQ(Offers::RoundUpToThousands(amount), rounded) << amount;
  CreateOffering();
  Economy::maxMatchEarning = 12345;
  // The cap is doubled before rounding: 12345 x 2 is 24690, which becomes 25000. Rounding first
  // would give 26000.
  EXPECT_EQ(Offers::specialOfferGoldAmount(), 25000);
}

}  // namespace
}  // namespace Quillon
