#pragma once

#include <vector>

#include "platform/ui/Sprite.h"

namespace platform {
class Transform;
}  // namespace platform

namespace Quillon {

struct EarningsHeader;

// The environment shop (a scrolling grid of tiles, each bought with gems and selected)
// and the special offer (a gold pack whose coins fly to the header's gold, or the next
// environment), both for the main scene's pop-up container. `pictures` are the
// environments' pictures, named as the shop reads them.
void BuildEnvironmentShopPopUp(platform::Transform& popUpsContainer, const std::vector<platform::SpritePtr>& pictures);
void BuildSpecialOfferPopUp(platform::Transform& popUpsContainer, const EarningsHeader& header,
                            const std::vector<platform::SpritePtr>& pictures);

}  // namespace Quillon
