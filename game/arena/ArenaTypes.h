#pragma once

namespace Quillon {

// A creature's movement state; its name is also the animation state's name.
enum class CharacterState { Idle = 0, Run = 1, Die = 2, Victory = 3 };

enum class CharacterSide { None = 0, Player = 1, Enemy = 2 };

enum class EliminationType {
  None = 0,
  Defeat = 1,        // eliminated by another character
  BattleRoyale = 2,  // caught outside the ring
};

enum class BonusType { None = 0, SpeedBooster = 1, Shield = 2 };

}  // namespace Quillon
