#pragma once

#include <glm/vec2.hpp>

#include "game/progression/Medal.h"

namespace platform {
class Transform;
}  // namespace platform

namespace Quillon {

class EarningCollector;
class MedalShopSlot;

// One row of the medal exchange, a rounded card `position` below the top of `parent`:
// the medal, how many are held, the rubies they are worth, and the claim and multiplier
// buttons. Its rubies are paid through `rubies`, from the card's claim button.
MedalShopSlot& BuildMedalShopSlot(platform::Transform& parent, Medal medal, EarningCollector& rubies,
                                  glm::vec2 position);

}  // namespace Quillon
