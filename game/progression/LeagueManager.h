#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/progression/LeaguePlayerData.h"

namespace Quillon {

// The leagues the player has opened and the one being played, stored as one JSON
// document. League 1 is open from the start; a medal in the newest league opens the
// next. The game state owns the manager and reads the player's start level from it.
class LeagueManager {
 public:
  int activeLeagueID = 0;
  std::vector<LeaguePlayerData> data;  // ascending id
  bool shallSwitchToNewest = false;

  // Loads the stored document; a missing or unreadable one opens league 1.
  void Init();
  // Reads the stored document; false (and nothing changed) when it cannot be read.
  bool Load();
  void Save() const;
  // The stored text: public fields in declaration order, no whitespace.
  std::string ToJson() const;

  LeaguePlayerData* GetData(int id);
  const LeaguePlayerData* GetData(int id) const;
  LeaguePlayerData* activeData() { return GetData(activeLeagueID); }
  const LeaguePlayerData* activeData() const { return GetData(activeLeagueID); }
  bool IsLastUnlocked(int id) const;
  int lastUnlockedID();
  bool isPlayingPreviousLeague() const { return !IsLastUnlocked(activeLeagueID); }

  void UnlockNext();
  void Unlock(int id, int difficultyLevel);
  void SwitchLeague(int id, bool sendEvent);
  void SwitchToNewest();

  // The active record's values; reading without a record gives 0. Setting stores the
  // document, so a best rank or a count is never lost with the next restart.
  int difficultyLevel() const;
  int playerStartLevel() const;
  int matchCount() const;
  void setMatchCount(int value);
  int minRank() const;
  void setMinRank(int value);
  std::int64_t maxEarning() const;
  void setMaxEarning(std::int64_t value);

  static constexpr const char* prefsKey = "PlayerLeagueData";
};

}  // namespace Quillon
