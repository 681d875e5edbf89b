#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "../progression/GameStateFixture.h"
#include "platform/store/PlayerPrefs.h"
#include "support/TempDir.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using testing::ElementsAre;
using ProfileChanges = GameStateTest;

std::uint64_t Commits() { return PlayerPrefs::store()->commitCount(); }

// A stored value as text, whatever its type ("" when there is none).
std::string Stored(const std::string& key) {
  for (const platform::StoreEntry& entry : PlayerPrefs::store()->Entries()) {
    if (entry.key != key) continue;
    if (const auto* text = std::get_if<std::string>(&entry.value)) return *text;
    if (const auto* number = std::get_if<int>(&entry.value)) return std::to_string(*number);
  }
  return "";
}

// Each operation changes several stored values; a program killed between two commits
// would keep half of it (a league opened without its medal, a start level raised by a
// card the formation does not hold), so each must reach the store as one commit.
TEST_F(ProfileChanges, EachOperationReachesTheStoreAsOneCommit) {
  struct Case {
    const char* name;
    std::function<void(Gamification&)> prepare;
    std::function<void(Gamification&)> operation;
    std::vector<std::pair<std::string, std::string>> stored;  // key, part of its value
  };
  const std::vector<Case> cases = {
      {"a medal in the newest league",
       [](Gamification& game) {
         game.setStartParticipantsCount(12);
         game.setMatchRanking(2);
       },
       [](Gamification& game) { game.MatchResultHandler(); },
       {{"Medals", "0,1,0"}, {LeagueManager::prefsKey, "\"activeLeagueID\":2"}}},
      {"a match that starts", [](Gamification&) {}, [](Gamification& game) { game.CountStartedMatch(); },
       {{"MatchCount", "1"}, {LeagueManager::prefsKey, "\"data\":[1,1,1,0]"}}},
      {"a card bought with gold", [](Gamification&) { Economy::setGold(1000000); },
       [](Gamification& game) { game.PurchaseCard(Currency::Gold); }, {{"Formation", "1,1,0"}, {"PurchaseCount", "2"}}},
      {"a card claimed from the deck", [](Gamification& game) { game.AddCardToDeck(4); },
       [](Gamification& game) { game.ClaimCardFromDeck(); },
       {{"Formation", "1,4,0"}, {"PlayerStartLevel", "4"}}},
      {"two cards merged",
       [](Gamification& game) {
         game.setFormation({1, 1, 0});
         game.SaveFormation();
       },
       [](Gamification& game) {
         game.setFormation({1, 0, 0});
         game.UpdateFormation(0, 2);
       },
       {{"Formation", "2,0,0"}, {"PlayerStartLevel", "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::OpenInMemory();
    Economy::Reset();
    Gamification& game = Gamification::Instance() ? Recreate() : Create();
    c.prepare(game);
    const std::uint64_t before = Commits();
    c.operation(game);
    EXPECT_EQ(Commits(), before + 1);
    for (const auto& [key, part] : c.stored) EXPECT_THAT(Stored(key), testing::HasSubstr(part)) << key;
  }
}

// A listener failing half-way through a claim: the deck and the purchase count were
// already written, the formation not yet.
TEST_F(ProfileChanges, AnOperationCutShortByAnExceptionLeavesStoreAndGameStateAsTheyWere) {
  Gamification& game = Create();
  game.AddCardToDeck(5);
  const int purchases = Economy::purchaseCount();
  bool fail = true;
  EventManager::analyticsEvent.Add([&fail](AnalyticsType, const std::string& action, const std::string&, int) {
    if (fail && action == "PlayerStartLevelUpgrade") throw std::runtime_error("listener failed");
  });

  EXPECT_THROW(game.ClaimCardFromDeck(), std::runtime_error);
  EXPECT_THAT(game.cardDeck(), ElementsAre(5));
  EXPECT_THAT(game.formation(), ElementsAre(1, 0, 0));
  EXPECT_EQ(game.playerStartLevel(), 1);
  EXPECT_EQ(Economy::purchaseCount(), purchases);
  EXPECT_EQ(PlayerPrefs::GetString("CardDeck"), "5");
  EXPECT_EQ(PlayerPrefs::GetString("Formation"), "1,0,0");
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerStartLevel"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("PurchaseCount"), purchases);

  fail = false;
  game.ClaimCardFromDeck();
  EXPECT_THAT(game.formation(), ElementsAre(1, 5, 0));
  EXPECT_EQ(PlayerPrefs::GetString("Formation"), "1,5,0");
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerStartLevel"), 5);
}

// The store cannot take a purchase (here another program holds the file's write lock
// past the store's patience, as a backup tool might): none of it is stored, and the game
// must not show gold spent on a card the profile does not hold.
TEST_F(ProfileChanges, AnOperationTheStoreCannotTakeLeavesTheGameStateAsTheProfileHoldsIt) {
  testing_support::TempDir dir;
  const std::string path = dir.File("profile.db");
  ASSERT_TRUE(PlayerPrefs::Open(path).ok());
  Economy::Reset();
  Gamification& game = Create();
  Economy::setGold(1000000);
  const int purchases = Economy::purchaseCount();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  game.PurchaseCard(Currency::Gold);
  EXPECT_EQ(Economy::gold(), 1000000);
  EXPECT_EQ(Economy::purchaseCount(), purchases);
  EXPECT_THAT(game.formation(), ElementsAre(1, 0, 0));
  EXPECT_EQ(PlayerPrefs::GetInt("PurchaseCount"), purchases);
  EXPECT_EQ(PlayerPrefs::GetString("Formation"), "1,0,0");

  // Once the lock is let go, the same purchase goes through whole.
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  game.PurchaseCard(Currency::Gold);
  EXPECT_THAT(game.formation(), ElementsAre(1, 1, 0));
  EXPECT_EQ(PlayerPrefs::GetString("Formation"), "1,1,0");
  EXPECT_EQ(PlayerPrefs::GetInt("PurchaseCount"), purchases + 1);
  EXPECT_LT(Economy::gold(), 1000000);
  PlayerPrefs::Close();
}

}  // namespace
}  // namespace Quillon
