#pragma once

namespace Quillon {

inline constexpr const char* kMainSceneName = "Main";
// What the front end can draw, on its own, for looking at the renderer.
inline constexpr const char* kShowcaseSceneName = "Showcase";

// Registers the builders of the game's scenes with the engine.
void RegisterMainScene();

}  // namespace Quillon
