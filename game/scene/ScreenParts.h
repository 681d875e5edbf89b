#pragma once

#include <string>

#include "platform/render/Color.h"

namespace platform {
class GameObject;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace platform

namespace Quillon {

class MergeManager;
class UIController;
struct EarningsHeader;

// The screen's areas, each built under the canvas root and wired to the controller.
namespace ScreenParts {

// The translucent ink of the HUD's panels over the arena.
inline const platform::Color kInk = platform::Color::Hex(0x1c2352, 0.62f);
// The dark ink of names on cards.
inline const platform::Color kInkDark = platform::Color::Hex(0x2b2140);

void BuildMatchHud(platform::Transform& root, UIController& controller);
void BuildMessageBoxes(platform::Transform& root, UIController& controller);
void BuildGameMenu(platform::Transform& root, UIController& controller);
// The merge board, built hidden: the screen between matches (its merge gems fly to the
// header's gem counter). Build it after the match's HUD and before the game menu, which
// stands over it.
MergeManager& BuildMergeBoard(platform::Transform& root, UIController& controller, const EarningsHeader& header);
// The guided first match: its manager (which leaves at once for a returning player) and
// its step bar with the skip button, over the match's HUD.
void BuildTutorial(platform::Scene& scene, platform::Transform& root, UIController& controller,
                   const EarningsHeader& header);
// Over everything: the blocker that swallows taps and the busy indicator.
void BuildBlockers(platform::Transform& root, UIController& controller);

// The board's auto-merge button, centred in `autoMergeArea`, and its card award chest,
// which covers `awardArea` (the whole screen) while it shows; both are set on the board.
void BuildBoardAwards(MergeManager& board, platform::RectTransform& autoMergeArea,
                      platform::RectTransform& awardArea);

// A rounded card with a bold title, for the message boxes.
platform::RectTransform& Card(const char* name, platform::Transform& parent, platform::Color color, float width,
                              float height);
// A big coloured button named `name` whose taps go to the controller's dispatch.
platform::RectTransform& ControllerButton(const char* name, platform::Transform& parent, UIController& controller,
                                          platform::Color color, const std::string& label);

}  // namespace ScreenParts
}  // namespace Quillon
