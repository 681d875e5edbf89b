// The missions' targets and awards.
#include "game/progression/Achievement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/util/Saturating.h"

namespace Quillon {

namespace {
// A float power as the tables have it: the exact power rounded once to single
// precision (powf may land a unit of the float away, which moves an award).
float SinglePower(float base, int exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// A float amount as an integer, at most the 64-bit limit (large levels overflow it).
std::int64_t ToAmount(float value) {
  // As a float the limit rounds up to 2^63, so a value strictly below it fits the cast at the end.
  // The test is negated so that NaN, which fails every comparison, also gives the maximum.
  constexpr auto kLimit = static_cast<float>(std::numeric_limits<std::int64_t>::max());
  if (!(value < kLimit)) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(value);
}

// Saturation matters here: a wrapped, negative target would make the mission claimable at once.
int LinearTarget(int level, int step, int offset) {
  return SaturatingAdd(SaturatingMultiply(step, level), offset);
}

// 1 at level 1, then 5 doubled per level: 5 at level 2, 10 at level 3, 20 at level 4. From level
// 31 the product passes the int range and sticks at the limit; the early return at level 32 keeps
// the shift itself within int.
int CompleteLeagueTarget(int level) {
  if (level <= 1) return 1;
  if (level - 2 >= 30) return std::numeric_limits<int>::max();
  return SaturatingMultiply(5, 1 << (level - 2));
}

// Ten times the square of the levels gained, plus 10, rounded down more coarsely as it grows:
// level 3 pays 50 as it is, level 5 gives 170 and pays 150, level 12 gives 1220 and pays 1200.
std::int64_t MatchUpgradeAward(int level) {
  // Widened before squaring, since from level 46342 the square no longer fits an int.
  const std::int64_t steps = static_cast<std::int64_t>(level) - 1;
  const std::int64_t b = SaturatingAdd<std::int64_t>(SaturatingMultiply(SaturatingMultiply(steps, steps), std::int64_t{10}), 10);
  if (b < 100) return b;
  if (b < 1000) return b - b % 50;
  return b / 100 * 100;
}

// The factor steps up every five levels because level / 5 is an integer division. Level 4 gives 2
// * 2 * 4 = 16, paid as it is; level 5 gives 3 * 3 * 5 = 45, rounded down to 40.
std::int64_t BonusAward(int level) {
  const std::int64_t factor = level / 5 + 2;
  const std::int64_t b = SaturatingMultiply(SaturatingMultiply(factor, factor), static_cast<std::int64_t>(level));
  return b <= 20 ? b : b / 10 * 10;
}
}  // namespace

float Achievement::progress() const {
  const int target = Target(*this);
  // Keeps the division below from a zero target, which type None has.
  if (target <= 0) return 1;
  return std::clamp(static_cast<float>(levelCount) / static_cast<float>(target), 0.0f, 1.0f);
}

// Compares the integers and not progress(), whose float quotient can round to 1 just short of a
// very large target.
bool Achievement::canClaim() const { return levelCount >= Target(*this); }

int Target(const Achievement& achievement) {
  const int level = achievement.level;
  switch (achievement.type) {
    case AchievementType::Collection: return LinearTarget(level, 10, 10);
    case AchievementType::Eliminate: return LinearTarget(level, 4, 4);
    case AchievementType::MatchUpgrade: return LinearTarget(level, 5, 5);
    case AchievementType::Bonus: return LinearTarget(level, 2, 0);
    case AchievementType::MatchCount: return LinearTarget(level, 2, 2);
    case AchievementType::CompleteLeague: return CompleteLeagueTarget(level);
    case AchievementType::UpgradeCharacter: return level;
    case AchievementType::None: break;
  }
  return 0;
}

Currency AwardType(const Achievement& achievement) {
  switch (achievement.type) {
    case AchievementType::Collection:
    case AchievementType::Eliminate:
    case AchievementType::MatchCount: return Currency::Card;
    case AchievementType::MatchUpgrade:
    case AchievementType::Bonus:
    case AchievementType::CompleteLeague:
    case AchievementType::UpgradeCharacter: return Currency::Gem;
    case AchievementType::None: break;
  }
  return Currency::None;
}

std::int64_t AwardAmount(const Achievement& achievement) {
  const int level = achievement.level;
  switch (achievement.type) {
    case AchievementType::Collection:
    case AchievementType::Eliminate:
    // Levels 1 to 5 pay one card, 6 to 10 two.
    case AchievementType::MatchCount: return ToAmount(std::ceil(static_cast<float>(level) / 5.0f));
    case AchievementType::MatchUpgrade: return MatchUpgradeAward(level);
    case AchievementType::Bonus: return BonusAward(level);
    case AchievementType::CompleteLeague:
      // Level 3 pays 8 * 25 = 200.
      return SaturatingMultiply<std::int64_t>(8, ToAmount(std::trunc(SinglePower(5.0f, level - 1))));
    case AchievementType::UpgradeCharacter: {
      // Level 3: 1.6 cubed is about 4.1, raised to 5, halved to 2.5, raised to 3, so 60 gems.
      const float half = std::ceil(SinglePower(1.6f, level)) * 0.5f;
      return SaturatingMultiply<std::int64_t>(20, ToAmount(std::ceil(half)));
    }
    case AchievementType::None: break;
  }
  return 0;
}

const char* AchievementTypeName(AchievementType type) {
  switch (type) {
    case AchievementType::Collection: return "Collection";
    case AchievementType::Eliminate: return "Eliminate";
    case AchievementType::MatchUpgrade: return "MatchUpgrade";
    case AchievementType::Bonus: return "Bonus";
    case AchievementType::MatchCount: return "MatchCount";
    case AchievementType::CompleteLeague: return "CompleteLeague";
    case AchievementType::UpgradeCharacter: return "UpgradeCharacter";
    case AchievementType::None: break;
  }
  return "None";
}

}  // namespace Quillon
