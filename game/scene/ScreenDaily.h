#pragma once

namespace platform {
class Transform;
}  // namespace platform

namespace Quillon {

class UIController;
struct EarningsHeader;

// The daily rewards on screen, each built hidden under `root` and wired to the controller.
namespace ScreenDaily {

// The calendar screen (build it before the game menu and the message boxes, which stand over it).
void BuildCalendar(platform::Transform& root, UIController& controller);
// The small widget of the active reward, at the screen's left under the header.
void BuildActiveRewardWidget(platform::Transform& root, UIController& controller);
// The claim pop-up, under the pop-ups' container; its coins fly into the header's counters.
void BuildClaimPopUp(platform::Transform& popUps, const EarningsHeader& header, UIController& controller);

}  // namespace ScreenDaily
}  // namespace Quillon
