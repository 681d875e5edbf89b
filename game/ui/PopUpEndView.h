#pragma once

namespace platform {
class Transform;
}  // namespace platform

namespace Quillon {

struct EarningsHeader;

// The End pop-up: medal or rank badge, the match's stats, the gold earned and the
// multiplier bar, the gem multiplier, the claim and no-thanks buttons, and its own
// collectors paying into the header.
void BuildEndPopUp(platform::Transform& container, const EarningsHeader& header);

}  // namespace Quillon
