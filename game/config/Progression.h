#pragma once

#include <vector>

#include "game/config/BehaviourDistribution.h"
#include "game/config/CollectibleData.h"
#include "game/config/LeagueData.h"
#include "game/config/ProgressionData.h"

namespace Quillon {

// One variant of the character ladder and the league ladder; the progression cohort
// chooses among them.
struct Progression {
  int characterPiecePoint = 0;
  std::vector<ProgressionData> data;  // entry level - 1
  std::vector<CollectibleData> collectibleSet;
  std::vector<BehaviourDistribution> behaviourDistribution;
  std::vector<LeagueData> leagues;  // entry league id - 1
  std::vector<LeagueData> all;      // written by Expand, never read by the game

  int maxCharacterLevel() const { return static_cast<int>(data.size()); }

  // The league of that id; ids past either end of the table read its nearest entry, so
  // a player beyond the last authored league keeps playing the last one.
  const LeagueData& GetLeague(int leagueId) const;

  // Editor tool: appends to the leagues ten ever harder repeats of the fifteen leagues
  // from the 36th on and stores the result in `all`.
  void Expand();

  static constexpr int kExpandFirstIndex = 35;
  static constexpr int kExpandBlockSize = 15;
  static constexpr int kExpandRepeats = 10;
  static constexpr float kExpandDifficultyStep = 0.01f;
};

}  // namespace Quillon
