/*
 * Maps each pop-up type to a string literal, so the returned pointer stays valid for the whole run
 * and must not be freed.
 */
#include "game/ui/UiTypes.h"

namespace Quillon {

const char* PopUpTypeName(PopUpType type) {
  switch (type) {
    case PopUpType::None: return "None";
    case PopUpType::Start: return "Start";
    case PopUpType::End: return "End";
    case PopUpType::Settings: return "Settings";
    case PopUpType::CardCollection: return "CardCollection";
    case PopUpType::CharacterCard: return "CharacterCard";
    case PopUpType::EnvironmentShop: return "EnvironmentShop";
    case PopUpType::LeagueComplete: return "LeagueComplete";
    case PopUpType::AchievementComplete: return "AchievementComplete";
    case PopUpType::DailyRewardClaim: return "DailyRewardClaim";
    case PopUpType::SpecialOffer: return "SpecialOffer";
  }
  // Reached only by a value outside the enumerators, such as 10 cast to the type.
  return "None";
}

}  // namespace Quillon
