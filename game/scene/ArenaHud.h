#pragma once

namespace platform {
class FloatingJoystick;
class Scene;
}  // namespace platform

namespace Quillon {

// The match's screen: joystick, level and points, participants left, the death-match
// clock, alerts, the elimination feed, tags over creatures and the minimap. Answers the
// joystick, which the player steers by.
// Without `look` nothing is drawn, so the tags and labels that follow the world stay off.
platform::FloatingJoystick& BuildArenaHud(platform::Scene& scene, bool look);

}  // namespace Quillon
