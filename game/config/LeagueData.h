#pragma once

namespace Quillon {

// The arena and the opponents of one league.
struct LeagueData {
  float areaStartRadius = 0;
  float matchDuration = 0;           // seconds the ring takes to close
  float difficulty = 0;              // share of opponents at or above the league's level
  int weakRange = 0;                 // how far below that level weaker opponents reach
  int strongerRange = 0;             // how far above it stronger opponents reach
  float chaseVelocityDecrement = 0;  // 0 or less: the character settings' value
};

}  // namespace Quillon
