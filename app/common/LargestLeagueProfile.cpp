/*
 * Writes a ready-made profile to the stored preferences: fifty league records with the last one
 * active, the player's level, the given cards and a finished tutorial.
 */
#include "app/common/LargestLeagueProfile.h"

#include "game/progression/LeagueManager.h"
#include "game/util/Utilities.h"
#include "platform/store/PlayerPrefs.h"

namespace stompfest {

void PrepareLargestLeagueProfile(const std::vector<int>& formation) {
  Quillon::LeagueManager leagues;
  for (int id = 1; id <= kLargestLeague; ++id) {
    Quillon::LeaguePlayerData record;
    record.id = id;
    record.setDifficultyLevel(kLargestLeaguePlayerLevel);
    record.setPlayerStartLevel(kLargestLeaguePlayerLevel);
    // Leagues 1 to 49 get a minimum rank of 1; league 50, the active one, gets 0.
    record.setMinRank(id < kLargestLeague ? 1 : 0);
    leagues.data.push_back(record);
  }
  leagues.activeLeagueID = kLargestLeague;
  leagues.Save();
  platform::PlayerPrefs::SetInt("PlayerStartLevel", kLargestLeaguePlayerLevel);
  Quillon::Utilities::SerializeAndSaveInt("Formation", formation);
  platform::PlayerPrefs::SetInt("DidCompleteTutorial", 1);
  platform::PlayerPrefs::SetInt("MatchCount", 40);
  platform::PlayerPrefs::Save();
}

}  // namespace stompfest
