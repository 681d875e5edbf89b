#pragma once

namespace platform {
class Scene;
}

namespace stompfest {

inline constexpr const char* kShowcaseSceneName = "Showcase";

// A living picture of what the renderer and the UI draw, for looking at them apart
// from the game's rules: the arena with its ring, creatures of several levels on the
// move, chickens, bonuses, bursts, and a panel with text, icons, a button and a list.
void BuildShowcase(platform::Scene& scene);
// Makes the showcase a scene the frame loop can load by kShowcaseSceneName.
void RegisterShowcaseScene();

}  // namespace stompfest
