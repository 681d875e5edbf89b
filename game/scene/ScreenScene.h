#pragma once

namespace platform {
class Camera;
class Scene;
}  // namespace platform

namespace Quillon {

class CharacterManager;
class Engine;
class Player;
class UIController;

// The game's screen on one canvas, wired to its controller: the joystick, the currency
// header, the match's heads-up display (the player's power bar, the opponents' bars,
// the participant counter, the minimap, the death-match clock, the banner, the
// announcements and point labels), the message boxes, the game menu with its badges,
// and the pop-ups. The scene driver, the character manager and the player get their
// references to it here.
UIController& BuildScreen(platform::Scene& scene, Engine& driver, CharacterManager& manager, Player& player,
                          platform::Camera& camera);

}  // namespace Quillon
