#pragma once

#include <vector>

#include "game/config/Sound.h"
#include "platform/scene/Prefab.h"

namespace platform {
class Camera;
class RectTransform;
class Transform;
}  // namespace platform

namespace Quillon {

class AnnounceManager;
class CollectibleLabelManager;
class MatchAlert;
class PowerBar;
class SoundManager;
class UsernameBox;

// The match screen's widgets, built in code with their finished look. Each builder puts
// its objects under `parent` (a rectangle of a canvas) and answers the widget's
// component; sizes are canvas units of the 1080 × 1920 reference.

// An opponent's power bar, for the screen controller to instantiate into its bar
// container: the nickname over a rounded bar, the level on a round badge at its left,
// the fill with the collection label on it, and the bonus icon at its right end once a
// bonus is carried. The badge and the fill take the strength colour (green weaker, blue
// neutral, red stronger than the player) by power level. The bar's pivot is its bottom
// centre, so setPos puts it just above a creature's head; the root is scaled up (keep
// its scale when placing a copy).
platform::Prefab BuildPowerBarTemplate();
// The player's own bar, the same shape in gold with a gold frame, told apart at a
// glance from every opponent's; its colours never change with power level.
PowerBar& BuildPlayerPowerBar(platform::Transform& parent);

// The banner across the upper middle of the screen, hidden until an alert comes, with
// its five colour themes (red, green, blue, yellow, purple).
MatchAlert& BuildMatchAlert(platform::Transform& parent);

// The elimination feed: its rectangle fills `parent` and the lines stack upwards from
// its bottom-left corner (the top line 240 units up), so give it a container of at least
// 760 × 300 units.
AnnounceManager& BuildAnnounceManager(platform::Transform& parent);

// The "+n" point labels. Its rectangle fills `parent`, which must be centred on `root`
// (the screen's root rectangle) with its size, since labels are placed by projecting
// through `camera` onto `root`.
CollectibleLabelManager& BuildCollectibleLabelManager(platform::Transform& parent, platform::Camera& camera,
                                                      platform::RectTransform& root);

// The name box over a dimmed screen, built hidden: its "SaveBtn" saves. Show it by
// activating the component's object.
UsernameBox& BuildUsernameBox(platform::Transform& parent);

// The one audio source and the sound list from the tuning data's clip names (no clip
// is made without a sound device).
SoundManager& BuildSoundManager(platform::Transform& parent, const std::vector<Sound>& sounds);

}  // namespace Quillon
