#pragma once

#include <cstdint>

#include "game/core/Currency.h"
#include "game/progression/AchievementTypes.h"

namespace Quillon {

// One endless mission: its level rises only when the player claims it, and progress
// counts within the level until then.
struct Achievement {
  AchievementType type = AchievementType::None;
  int level = 1;
  int count = 0;       // everything ever logged
  int levelCount = 0;  // logged since the last claim

  // levelCount over the target, within 0 … 1.
  float progress() const;
  bool canClaim() const;
};

// What a mission at its level asks for and pays. Fractions and powers are taken in
// single precision, as the award tables were drawn up; amounts that would not fit
// stop at the type's limit.
int Target(const Achievement& achievement);
Currency AwardType(const Achievement& achievement);
std::int64_t AwardAmount(const Achievement& achievement);

// "Collection", "Eliminate", …; "None" for anything else.
const char* AchievementTypeName(AchievementType type);

}  // namespace Quillon
