#pragma once

namespace Quillon {

inline constexpr const char* kMainSceneName = "Main";

// Registers the builder of the game's one scene with the engine.
void RegisterMainScene();

}  // namespace Quillon
