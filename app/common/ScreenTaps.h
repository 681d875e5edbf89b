#pragma once

#include "game/ui/UiTypes.h"

namespace platform {
class Button;
}  // namespace platform

namespace Quillon {
class DailyRewardController;
class UIController;
}  // namespace Quillon

// How the programs that play the game by themselves (the runner, the bot, the gallery)
// find the screen and tap its buttons as a player's finger would.
namespace stompfest {

// The scene's screen controller, if it has one.
Quillon::UIController* ScreenController();
// The daily rewards' calendar of the screen, if it has one.
Quillon::DailyRewardController* Calendar();
bool IsPopUpOpen(Quillon::PopUpType type);
// The merge board is on screen (between matches, once a match has been played).
bool IsMergeBoardShown();
// The button of that name as a finger finds it: shown and taking taps; null otherwise.
platform::Button* PressableButton(const char* name);
// Through the pointer, as a finger would; a button under something else is pressed
// directly only when the pointer cannot reach it (a headless run without a canvas size).
// False when no such button can be pressed.
bool TapButton(const char* name);

}  // namespace stompfest
