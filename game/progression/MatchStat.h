#pragma once

namespace Quillon {

// What the player did in the current match; reset at every match preparation.
struct MatchStat {
  int collectibleCount = 0;
  int collectiblePoints = 0;
  int bonusCount = 0;
  int upgradeCount = 0;
  int eliminateCount = 0;
  int ranking = 0;

  void Reset() { *this = MatchStat{}; }
};

}  // namespace Quillon
