/*
 * Keeps the player's values in memory and writes them to PlayerPrefs under fixed keys. Load passes
 * most values through their own setters, so reading a profile also stores the defaults and sends
 * the earnings refresh. Number setters save by themselves, while the daily rewards and
 * environments need their Save method after a change.
 */
#include "game/core/PlayerProfile.h"

#include "game/core/EventManager.h"
#include "game/merge/Economy.h"
#include "game/util/Utilities.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;

namespace {
// Without an event bus the refresh is skipped, and the setter that asked for it still saves its
// value.
void RefreshEarnings() {
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::Earnings);
}
}  // namespace

void PlayerProfile::Load() {
  // Written directly rather than through setMatchCount, which would return early on a first 0
  // because the field already holds 0, and the key would never be stored.
  if (PlayerPrefs::HasKey("MatchCount")) {
    matchCount_ = PlayerPrefs::GetInt("MatchCount");
  } else {
    matchCount_ = 0;
    PlayerPrefs::SetInt("MatchCount", 0);
  }

  setPlayerStartLevel(PlayerPrefs::GetInt("PlayerStartLevel", 1));

  setGem(Utilities::DeserializeInt64("Gem", 0));
  setCard(Utilities::DeserializeInt64("Card", 0));
  setRuby(PlayerPrefs::GetInt("Ruby", 0));
  setTicket(PlayerPrefs::GetInt("Ticket", 0));
  setAutoMergeCredit(PlayerPrefs::GetInt("AutoMergeCredit", 0));

  const std::vector<int> noMedals = {0, 0, 0};
  if (!PlayerPrefs::HasKey("Medals")) Utilities::SerializeAndSaveInt("Medals", noMedals);
  medals_ = Utilities::DeserializeInt("Medals", noMedals);
  // A shorter stored list is filled up with zeros, in memory only, until the medals are next
  // saved.
  if (medals_.size() < 3) medals_.resize(3, 0);

  setLevelPurchaseCount(PlayerPrefs::GetInt("LevelPurchaseCount", 0));
}

void PlayerProfile::LoadDailyRewards(std::size_t days) {
  const std::vector<int> unclaimed(days, 0);
  if (!PlayerPrefs::HasKey("DailyRewards")) Utilities::SerializeAndSaveInt("DailyRewards", unclaimed);
  // The number of days only shapes the default. A list already stored is read as it is, so its
  // length may differ from the days asked for.
  dailyRewardStats_ = Utilities::DeserializeInt("DailyRewards", unclaimed);
}

void PlayerProfile::LoadEnvironments() {
  if (PlayerPrefs::HasKey("Environments")) environments_ = Utilities::DeserializeInt("Environments", {});
}

void PlayerProfile::setMatchCount(int value) {
  if (value == matchCount_) return;
  matchCount_ = value;
  PlayerPrefs::SetInt("MatchCount", value);
}

void PlayerProfile::setPlayerStartLevel(int value) {
  // Runs while playerStartLevel_ still holds the old level, so anything that reads the level
  // during this call does not see the new one.
  Economy::SwitchToConstantPriceIfDue();
  playerStartLevel_ = value;
  PlayerPrefs::SetInt("PlayerStartLevel", value);
}

void PlayerProfile::setGem(std::int64_t value) {
  // The field is set before the refresh is sent, so a listener that reads the gems back gets the
  // new amount. The other currency setters keep the same order.
  gem_ = value;
  RefreshEarnings();
  Utilities::SaveInt64("Gem", value);
}

void PlayerProfile::setCard(std::int64_t value) {
  card_ = value;
  RefreshEarnings();
  Utilities::SaveInt64("Card", value);
}

void PlayerProfile::setRuby(int value) {
  ruby_ = value;
  RefreshEarnings();
  PlayerPrefs::SetInt("Ruby", value);
}

void PlayerProfile::setTicket(int value) {
  ticket_ = value;
  RefreshEarnings();
  PlayerPrefs::SetInt("Ticket", value);
}

void PlayerProfile::setAutoMergeCredit(int value) {
  autoMergeCredit_ = value;
  RefreshEarnings();
  PlayerPrefs::SetInt("AutoMergeCredit", value);
}

int PlayerProfile::GetMedalCount(Medal medal) const {
  const auto index = static_cast<std::size_t>(medal);
  return index < medals_.size() ? medals_[index] : 0;
}

void PlayerProfile::SetMedalCount(Medal medal, int count) {
  const auto index = static_cast<std::size_t>(medal);
  // A medal beyond the list extends it, with zeros for the places between, while GetMedalCount
  // reads such a medal as 0 without growing anything.
  if (index >= medals_.size()) medals_.resize(index + 1, 0);
  medals_[index] = count;
  SaveMedals();
}

void PlayerProfile::SaveMedals() { Utilities::SerializeAndSaveInt("Medals", medals_); }

void PlayerProfile::setLevelPurchaseCount(int value) {
  levelPurchaseCount_ = value;
  PlayerPrefs::SetInt("LevelPurchaseCount", value);
}

void PlayerProfile::setSpecialOfferCount(int value) {
  specialOfferCount_ = value;
  PlayerPrefs::SetInt("SpecialOfferCount", value);
}

void PlayerProfile::SaveDailyRewardStats() { Utilities::SerializeAndSaveInt("DailyRewards", dailyRewardStats_); }

void PlayerProfile::SaveEnvironments() { Utilities::SerializeAndSaveInt("Environments", environments_); }

}  // namespace Quillon
