#pragma once

namespace Quillon {

inline constexpr const char* kMainSceneName = "Main";

// Registers the builders of the game's scenes with the engine.
void RegisterMainScene();

}  // namespace Quillon
