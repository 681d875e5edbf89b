// The achievements the game state logs, and their claims.
#include <algorithm>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/util/Saturating.h"

namespace Quillon {

void Gamification::LogMatchAchievements() {
  const MatchStat& stats = matchStats();
  // The match count's save stores the four before it as well.
  achievementManager.Log(AchievementType::Collection, stats.collectibleCount, false);
  achievementManager.Log(AchievementType::Eliminate, stats.eliminateCount, false);
  achievementManager.Log(AchievementType::MatchUpgrade, stats.upgradeCount, false);
  achievementManager.Log(AchievementType::Bonus, stats.bonusCount, false);
  achievementManager.Log(AchievementType::MatchCount, 1, true);
}

bool Gamification::ClaimAchievement(AchievementType type, int multiplier,
                                    const std::function<void(Currency, std::int64_t)>& pay) {
  const Achievement* mission = achievementManager.Get(type);
  if (!mission || !mission->canClaim()) return false;
  const int claimedLevel = mission->level;
  const Currency currency = AwardType(*mission);
  const std::int64_t amount = SaturatingMultiply<std::int64_t>(AwardAmount(*mission), multiplier);
  ChangeProfile([&] {
    if (currency == Currency::Card) {
      // A deck of this many cards is a damaged profile's; the claim still goes through.
      constexpr std::int64_t kMostCardsAtOnce = 1000;
      const int level = purchaseCardLevel();
      for (std::int64_t i = 0; i < std::min(amount, kMostCardsAtOnce); ++i) AddCardToDeck(level);
    }
    if (pay) pay(currency, amount);
    achievementManager.DidClaim(type);
  });
  if (EventManager* bus = EventManager::Instance())
    bus->SendAnalyticsEvent(AnalyticsType::Achievement, "Claim", AchievementTypeName(type), claimedLevel);
  return true;
}

}  // namespace Quillon
