#pragma once

#include "platform/render/Color.h"

namespace platform {
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace platform

namespace Quillon {

class UIController;
struct EarningsHeader;

namespace ScreenParts {

// The between-matches screens of the player's progress, each built hidden under `root`
// just below `popUps` (the pop-ups stay over them): the achievements list and the league
// list, with the menu buttons' targets set on the controller; and the notice of a
// completed mission, among the pop-ups. The awards fly into `header`'s counters.
void BuildProgressionScreens(platform::Transform& root, platform::Transform& popUps, UIController& controller,
                             const EarningsHeader& header);

// A list screen's frame: a hidden full-screen object over a dimmed backdrop with a
// rounded card, its title ribbon, the round "CloseBtn" and a scrolling list whose
// content rectangle (anchored at the list's top) takes the items.
struct ListScreen {
  platform::GameObject* root = nullptr;
  platform::RectTransform* card = nullptr;
  platform::ScrollRect* scroll = nullptr;
  platform::RectTransform* content = nullptr;
};
ListScreen BuildListScreen(platform::Transform& root, platform::Transform& popUps, const char* name, const char* title,
                           platform::Color ribbon);

// The pieces, for BuildProgressionScreens.
void BuildAchievementScreens(platform::Transform& root, platform::Transform& popUps, UIController& controller,
                             const EarningsHeader& header);
void BuildLeagueScreen(platform::Transform& root, platform::Transform& popUps, UIController& controller);

}  // namespace ScreenParts
}  // namespace Quillon
