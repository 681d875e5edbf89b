#pragma once

#include <array>
#include <cstdint>

namespace Quillon {

// The player's record of one opened league. The four counters share one array because
// the stored document keeps them so.
struct LeaguePlayerData {
  int id = 0;
  std::array<int, 4> data = {0, 0, 0, 0};  // difficulty level, start level, match count, best rank
  std::int64_t maxEarning = 0;             // the match cap frozen when the league was completed

  int difficultyLevel() const { return data[0]; }
  void setDifficultyLevel(int value) { data[0] = value; }
  int playerStartLevel() const { return data[1]; }
  void setPlayerStartLevel(int value) { data[1] = value; }
  int matchCount() const { return data[2]; }
  void setMatchCount(int value) { data[2] = value; }
  int minRank() const { return data[3]; }  // 1 is the best; 0 until a match has ended here
  void setMinRank(int value) { data[3] = value; }
  int medal() const { return minRank() - 1; }  // a Medal value while minRank is 1 to 3
};

}  // namespace Quillon
