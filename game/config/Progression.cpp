/*
 * Finds a league by its id, which starts at 1, and builds the extended league table for the
 * editor.
 */
#include "game/config/Progression.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace Quillon {

const LeagueData& Progression::GetLeague(int leagueId) const {
  static const LeagueData none;
  if (leagues.empty()) {
    platform::Log::Error("Progression: no leagues to play league ", leagueId, " in");
    return none;
  }
  const int last = static_cast<int>(leagues.size()) - 1;
  // With 50 leagues, id 1 reads entry 0, id 0 also reads entry 0, and id 60 reads entry 49.
  return leagues[static_cast<std::size_t>(std::clamp(leagueId - 1, 0, last))];
}

void Progression::Expand() {
  all = leagues;
  // The block covers entries 35 to 49, so 50 leagues are needed; with fewer, all stays a plain
  // copy.
  if (static_cast<int>(leagues.size()) < kExpandFirstIndex + kExpandBlockSize) {
    platform::Log::Error("Progression.Expand needs at least ", kExpandFirstIndex + kExpandBlockSize,
                         " leagues, has ", leagues.size(), "; nothing appended");
    return;
  }
  const auto blockBegin = leagues.begin() + kExpandFirstIndex;
  const std::vector<LeagueData> block(blockBegin, blockBegin + kExpandBlockSize);
  all.reserve(all.size() + block.size() * kExpandRepeats);
  for (int i = 1; i <= kExpandRepeats; ++i) {
    // Each league is a copy, so steps do not add up across repeats: the tenth adds 0.10 to the
    // authored difficulty.
    for (LeagueData league : block) {
      league.difficulty += static_cast<float>(i) * kExpandDifficultyStep;
      all.push_back(league);
    }
  }
  platform::Log::Info("<color=yellow>EXPANDED!!!</color>");
}

}  // namespace Quillon
