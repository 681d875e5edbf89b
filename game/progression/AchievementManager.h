#pragma once

#include <string>
#include <vector>

#include "game/progression/Achievement.h"

namespace Quillon {

// The seven missions, one per type in type order, stored as one JSON document. Logging
// adds progress; a claim (by the list item that pays the award) resets the level's
// progress and raises the level.
class AchievementManager {
 public:
  std::vector<Achievement> achievements;

  // Loads the stored missions, or creates them all when none (or nothing readable) is stored.
  void Init();
  // False (and nothing changed) when the stored text is not a mission list.
  bool Load();
  void Save() const;
  // The stored text: {"achievements":[{"type":1,"level":1,"count":0,"levelCount":0},…]}.
  std::string ToJson() const;
  void CreateAll();
  static Achievement Create(AchievementType type);

  // Adds progress to the mission of that type; a mission that can then be claimed asks
  // for its badge again and reports its completion, on every log until it is claimed.
  void Log(AchievementType type, int count, bool shallSave);
  // The level's progress is dropped (no surplus carries over) and the level rises; stored.
  void DidClaim(AchievementType type);

  Achievement* Get(AchievementType type);
  const Achievement* Get(AchievementType type) const;
  // The first claimable mission in list order, or null.
  const Achievement* GetSingleCompleted() const;
  int claimableCount() const;
  bool hasClaimable() const { return claimableCount() > 0; }

  // The key the game has always stored them under, spelling included.
  static constexpr const char* prefsKey = "AchivementData";
};

}  // namespace Quillon
