#pragma once

#include <vector>

namespace stompfest {

// The profile the benchmarks and the steady-play test measure on: every league up to the
// last one (the widest arena, the most participants) reached, the player at a level that
// matches it, the guided match behind it, and these cards on the board.
constexpr int kLargestLeague = 50;
constexpr int kLargestLeaguePlayerLevel = 22;
void PrepareLargestLeagueProfile(const std::vector<int>& formation);

}  // namespace stompfest
