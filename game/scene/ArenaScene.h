#pragma once

namespace platform {
class Scene;
}

namespace Quillon {

class Engine;
class Gamification;

// Builds the arena: camera and light, the default environment, the player with its
// detector, the collectible field, the character manager, the ring, and the match's
// heads-up display. Looks are built only when the engine draws.
void BuildArena(platform::Scene& scene, Engine& driver, Gamification& game);

}  // namespace Quillon
