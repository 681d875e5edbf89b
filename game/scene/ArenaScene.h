#pragma once

namespace platform {
class Scene;
}

namespace Quillon {

class Engine;
class Gamification;
class Player;
class UIController;

// Builds the arena: camera and light, the default environment, the player with its
// detector, the collectible field, the character manager, the ring, and the match's
// heads-up display. Looks are built only when the engine draws.
void BuildArena(platform::Scene& scene, Engine& driver, Gamification& game);

// While the guided first match is on: the step's circle on the ground and the arrow at
// the player's feet that shows where to go (game/scene/ArenaTutorial.cpp). It removes itself
// for a returning player; no meshes when the engine does not draw.
void BuildTutorialGuide(platform::Scene& scene, Player& player, UIController& screen);

}  // namespace Quillon
