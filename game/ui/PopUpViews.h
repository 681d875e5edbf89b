#pragma once

namespace platform {
class Transform;
}  // namespace platform

namespace Quillon {

struct EarningsHeader;

// Builds every pop-up of the game under `popUpsContainer` (a full-screen rectangle of
// the screen's canvas), each as a hidden object with its PopUp: a dimmed backdrop, a
// rounded card with its title, buttons named as the pop-ups answer them, and a fader.
// The End pop-up's own collectors (gold, gems, cards) fly their coins into `header`'s
// counters. The screen controller registers them by type from the container.
void BuildPopUps(platform::Transform& popUpsContainer, const EarningsHeader& header);

}  // namespace Quillon
