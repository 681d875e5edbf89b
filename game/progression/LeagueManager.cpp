// The league records and their stored document.
#include "game/progression/LeagueManager.h"

#include <algorithm>
#include <optional>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/progression/LeagueDocument.h"
#include "game/util/Saturating.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;

namespace {
// Without a game the lowest level stands in.
int CurrentStartLevel() {
  const Gamification* game = Gamification::Instance();
  return game ? game->playerStartLevel() : 1;
}

int HighestCharacterLevel() {
  const Gamification* game = Gamification::Instance();
  return game ? game->gameSettings().progression().maxCharacterLevel() : 0;
}

void RefreshLeagues() {
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::Leagues);
}
}  // namespace

// Starts from a blank state, so after a failed Load the new league 1 is the only record. Unlock
// saves, which replaces a text that could not be read.
void LeagueManager::Init() {
  activeLeagueID = 0;
  data.clear();
  shallSwitchToNewest = false;
  if (PlayerPrefs::HasKey(prefsKey)) {
    if (Load()) return;
    platform::Log::Warning("leagues: \"", prefsKey, "\" cannot be read; opening league 1 again");
  }
  Unlock(1, 1);
}

bool LeagueManager::Load() {
  std::optional<LeagueDocument> document = LeagueDocument::Parse(PlayerPrefs::GetString(prefsKey));
  if (!document) return false;
  std::vector<LeaguePlayerData> records = std::move(document->data);
  // The rest of the class takes the last element as the newest league, while the document may list
  // records in any order.
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  data = std::move(records);
  activeLeagueID = document->activeLeagueID;
  // The stored flag is dropped on purpose of this assignment: a load always starts with no switch
  // pending.
  shallSwitchToNewest = false;
  if (!GetData(activeLeagueID)) {
    // Every reader of the active league needs its record; the newest is the safe place.
    platform::Log::Warning("leagues: active league ", activeLeagueID, " has no record; playing league ",
                           data.back().id);
    // back() is valid because Parse refuses a document with no records. The correction reaches the
    // store with the next Save.
    activeLeagueID = data.back().id;
  }
  return true;
}

std::string LeagueManager::ToJson() const { return LeagueDocument{activeLeagueID, data, shallSwitchToNewest}.ToJson(); }

void LeagueManager::Save() const { PlayerPrefs::SetString(prefsKey, ToJson()); }

// The pointer leads into the vector, so a later Unlock, Load or sort can leave it dangling or on
// another league's record.
LeaguePlayerData* LeagueManager::GetData(int id) {
  const auto found = std::find_if(data.begin(), data.end(), [id](const auto& record) { return record.id == id; });
  return found == data.end() ? nullptr : &*found;
}

const LeaguePlayerData* LeagueManager::GetData(int id) const {
  return const_cast<LeagueManager*>(this)->GetData(id);
}

// Does not sort; it relies on data being in id order already.
bool LeagueManager::IsLastUnlocked(int id) const { return !data.empty() && data.back().id == id; }

// Not const because it sorts data in place, which may move records under pointers obtained
// earlier.
int LeagueManager::lastUnlockedID() {
  std::stable_sort(data.begin(), data.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return data.empty() ? 0 : data.back().id;
}

// Adds a record without looking for an existing one with that id; UnlockNext makes that check
// before calling.
void LeagueManager::Unlock(int id, int difficultyLevel) {
  activeLeagueID = id;
  LeaguePlayerData record;
  record.id = id;
  // The inner max keeps the upper bound at 1 or more when there is no game and the highest level
  // is 0; std::clamp is undefined when the bounds cross. With a highest level of 50, a request for
  // 51 is stored as 50.
  record.setDifficultyLevel(std::clamp(difficultyLevel, 1, std::max(1, HighestCharacterLevel())));
  record.setPlayerStartLevel(CurrentStartLevel());
  data.push_back(record);
  Save();
  RefreshLeagues();
}

// Moves on to the following league, reusing its record and counters if it was opened before. A new
// one gets a difficulty one above the player's start level: 5 for a start level of 4.
void LeagueManager::UnlockNext() {
  const int next = SaturatingAdd(activeLeagueID, 1);
  if (GetData(next)) {
    activeLeagueID = next;
  } else {
    Unlock(next, SaturatingAdd(CurrentStartLevel(), 1));
  }
  // Needed for the branch that only changes the active id; Unlock has already saved.
  Save();
}

// The id is not checked against the records. For one without a record, the getters below return 0
// and the setters change nothing.
void LeagueManager::SwitchLeague(int id, bool sendEvent) {
  activeLeagueID = id;
  Save();
  EventManager* bus = EventManager::Instance();
  if (sendEvent && bus) bus->SendAnalyticsEvent(AnalyticsType::UIActions, "SwitchLeague", "League", id);
  RefreshLeagues();
}

void LeagueManager::SwitchToNewest() {
  // Cleared before the call, because SwitchLeague saves and would otherwise store the flag as
  // still set.
  shallSwitchToNewest = false;
  SwitchLeague(lastUnlockedID(), false);
}

int LeagueManager::difficultyLevel() const {
  const LeaguePlayerData* record = activeData();
  return record ? record->difficultyLevel() : 0;
}

int LeagueManager::playerStartLevel() const {
  const LeaguePlayerData* record = activeData();
  return record ? record->playerStartLevel() : 0;
}

int LeagueManager::matchCount() const {
  const LeaguePlayerData* record = activeData();
  return record ? record->matchCount() : 0;
}

// Like the other setters here, writes the whole document on each call, even if there was no record
// to change.
void LeagueManager::setMatchCount(int value) {
  if (LeaguePlayerData* record = activeData()) record->setMatchCount(value);
  Save();
}

int LeagueManager::minRank() const {
  const LeaguePlayerData* record = activeData();
  return record ? record->minRank() : 0;
}

void LeagueManager::setMinRank(int value) {
  if (LeaguePlayerData* record = activeData()) record->setMinRank(value);
  Save();
}

std::int64_t LeagueManager::maxEarning() const {
  const LeaguePlayerData* record = activeData();
  return record ? record->maxEarning : 0;
}

// Stores the value as given, even a lower one; comparing it with the old maximum is left to the
// caller.
void LeagueManager::setMaxEarning(std::int64_t value) {
  if (LeaguePlayerData* record = activeData()) record->maxEarning = value;
  Save();
}

}  // namespace Quillon
