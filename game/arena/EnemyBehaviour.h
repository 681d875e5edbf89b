#pragma once

namespace Quillon {

// How an opponent enters the arena. It shapes only the entry; afterwards every opponent
// behaves alike.
enum class EnemyBehaviour {
  None = 0,
  PassBy = 1,          // crosses the player's view just outside the detector
  DirectApproach = 2,  // comes straight at the player from ahead
  Chaser = 3,          // enters ahead and hunts the player
  Runaway = 4,         // guided first match only: flees from the player
};

}  // namespace Quillon
