// What a finished match earns, and the gold and ticket helpers the screens pay with.
#include <algorithm>
#include <cmath>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/merge/FloatText.h"
#include "game/services/Analytics.h"
#include "game/util/Saturating.h"
#include "platform/core/Log.h"

namespace Quillon {

namespace {
// The index counts from zero, so a ranking is passed as ranking - 1: rank 1 becomes 0 and reads
// "Gold". Any other index gives an empty string, which keeps the lookup harmless for places
// without a medal.
const char* MedalName(int medal) {
  switch (medal) {
    case 0: return "Gold";
    case 1: return "Silver";
    case 2: return "Bronze";
    default: return "";
  }
}

// Rankings count from 1. A ranking of 0 or less has no medal, which matters to the callers that
// subtract 1 and cast the result to an unsigned index.
bool IsMedalRanking(int ranking) { return ranking >= 1 && ranking <= 3; }
}  // namespace

void Gamification::MatchResultHandler() {
  ChangeProfile([this] { BookMatchResult(); });
}

// Reports the finished match, updates the league's best rank, then books either a failed or a
// completed league and finally uses up a match-counted boost. It reads the ranking once at the
// start, so every step works from the same place even if a later step changes the match state. A
// missing event bus only drops the bus events; the league and the achievements are still booked.
void Gamification::BookMatchResult() {
  const int ranking = matchStats().ranking;
  platform::Log::Info("<color=cyan>MAX MATCH EARNING : ", maxMatchEarning(), "</color><color=magenta> MATCH EARNING : ",
                      matchEarning(), "</color><color=yellow> RANKING : ", ranking, "</color>");

  EventManager* bus = EventManager::Instance();
  if (bus) {
    bus->SendAnalyticsEvent(AnalyticsType::MatchActions, "Complete", "Match", matchCount());
    bus->SendAnalyticsEvent(AnalyticsType::MatchActions, "Ranking", "Rank", ranking);
  }
  Analytics::SendNexaGameEvent("Match", "Match", "Complete", matchCount());

  // A stored minimum of 0 means that no rank is held yet, so it is replaced whatever the ranking
  // is. Otherwise the lower number wins: a stored 4 becomes 2 after a second place, while a stored
  // 2 stays after a third.
  if (leagueManager.minRank() == 0 || leagueManager.minRank() > ranking) leagueManager.setMinRank(ranking);
  if (Config::achievementsEnabled()) LogMatchAchievements();

  // Only a podium place has a medal to book, whatever the authored finish ranking says.
  const int finishRanking = std::min(gameSettings().leagueFinishRanking, 3);
  // With a finish ranking of 2, places 1 and 2 complete the league and place 3 fails it. A ranking
  // below 1 also counts as a failure, so MedalName is only asked here for indexes 0 to 2.
  if (ranking > finishRanking || ranking < 1) {
    Analytics::SendFailProgressionEvent(league());
  } else {
    if (bus) bus->SendAnalyticsEvent(AnalyticsType::MatchActions, "DidGetMedal", MedalName(ranking - 1), 0);
    DidCompleteLeague();
    if (Config::achievementsEnabled()) achievementManager.Log(AchievementType::CompleteLeague, 1, true);
  }

  // A boost counted in battles loses one with every booked match.
  if (Config::dailyRewardsEnabled() && hasActiveDailyReward() &&
      activeDailyReward()->currency == DailyRewardCurrency::Match)
    UseActiveDailyReward();
}

// Turns the final place into a share of maxMatchEarning, either stepped up to a slice or taken as
// it is, and cuts the result to a whole number. Under the constant price model the amount is then
// rounded and topped up, and both steps may lift it above maxMatchEarning. With 30 gold, a result
// of 50 and a card price of 100, the result becomes 70.
std::int64_t Gamification::matchEarning() const {
  const GameSettings& settings = gameSettings();
  const auto cap = static_cast<float>(maxMatchEarning());
  // No participants means no place to rank: nothing is earned rather than a division by 0.
  const int start = startParticipantsCount();
  // The share falls evenly with the place: among 10 participants, rank 1 gives 1.0, rank 4 gives
  // 0.7 and rank 10 gives 0.1. The cast to float comes before the division, which would otherwise
  // drop the fraction.
  const float a =
      start > 0 ? static_cast<float>(start - matchStats().ranking + 1) / static_cast<float>(start) : 0.0f;
  const float lo = settings.earningSliceRange.empty() ? 0.0f : settings.earningSliceRange[0];
  const float hi = settings.earningSliceRange.size() < 2 ? 1.0f : settings.earningSliceRange[1];
  const float z = settings.earningSliceSize;

  float earning = 0;
  if (lo <= a && a <= hi && z > 0) {
    // Rounds the share up to a whole number of slices. A share of 0.7 with slices of 0.25 becomes
    // 3 slices, or 0.75, and earns 150 of a possible 200.
    float k = std::ceil(a / z) * z;
    k = std::min(k, hi);
    // Applied after the upper limit, so one whole slice is the least that is paid even when the
    // slice is larger than that limit.
    k = std::max(k, z);
    earning = k * cap;
  } else {
    // A ranking of 0 would give a share above 1, which the clamp brings back to the cap. The upper
    // bound is kept at 0 or more because std::clamp requires its bounds to be in order.
    earning = std::clamp(a * cap, 0.0f, std::max(cap, 0.0f));
  }
  auto result = static_cast<std::int64_t>(earning);

  if (Economy::model() == EconomyModel::Constant) {
    // Integer division rounds up to the next ten: 41 becomes 50, and 50 stays 50.
    result = (result + 9) / 10 * 10;
    // One card can always be bought after a match.
    if (Economy::gold() + result < purchaseCost()) result = purchaseCost() - Economy::gold();
  }
  return result;
}

float Gamification::matchRankingMultiplier() const {
  const auto& multipliers = gameSettings().medalMultipliers;
  const int ranking = matchStats().ranking;
  // A multiplier list shorter than three leaves the places it doesn't cover at 1, so the earning
  // is unchanged there.
  if (!IsMedalRanking(ranking) || static_cast<std::size_t>(ranking) > multipliers.size()) return 1.0f;
  return multipliers[static_cast<std::size_t>(ranking - 1)];
}

std::int64_t Gamification::totalMatchGoldEarning() const {
  // The fraction is dropped after multiplying: 45 gold at 1.5 pays 67.
  auto total = static_cast<std::int64_t>(static_cast<float>(matchEarning()) * matchRankingMultiplier());
  // A profile with a match count of 0 or 1 gets at least 20 gold, whatever its place earned.
  if (matchCount() <= 1) total = std::max<std::int64_t>(total, 20);
  return total;
}

std::string Gamification::matchBonusPhrase() const {
  const int ranking = matchStats().ranking;
  if (!IsMedalRanking(ranking)) return "";
  return std::string(MedalName(ranking - 1)) + " Medal Bonus x" + ShortestFloatText(matchRankingMultiplier());
}

int Gamification::eliminateGemEarning() const {
  const int p = playerStartLevel();
  std::int64_t v = p;
  if (p == 3) v = 2;
  // From level 4 the amount roughly doubles with each level: level 4 gives 4, level 5 gives 6 and
  // level 6 gives 10. Levels 1, 2 and 3 give 1, 2 and 2. The shift stops at 40 so that it stays
  // within 64 bits at any level.
  if (p >= 4) v = (std::int64_t{1} << std::min(p - 3, 40)) + 2;
  const EconomySettings& economy = gameSettings().economy;
  const int cap =
      leagueManager.isPlayingPreviousLeague() ? economy.prevLeagueMaxEliminateGemEarning : economy.maxEliminateGemEarning;
  // The minimum is taken in 64 bits and only then narrowed, since a value such as 2^40 + 2 would
  // not fit an int. A start level of 0 or less pays 1 without looking at the cap.
  const int perElimination = v <= 0 ? 1 : static_cast<int>(std::min<std::int64_t>(cap, v));
  const auto& reward = activeDailyReward();
  // The boost applies only while it has uses left, and it multiplies after the cap, so a boosted
  // elimination may pay more than the cap. The rate is cast to int first, which drops any
  // fraction.
  if (Config::dailyRewardsEnabled() && reward && reward->type == DailyRewardType::MatchGemEarnings && reward->count > 0)
    return SaturatingMultiply(static_cast<int>(reward->rate), perElimination);
  return perElimination;
}

int Gamification::matchGemEarning() const {
  return SaturatingMultiply(matchStats().eliminateCount, eliminateGemEarning());
}

int Gamification::gemEarningMultiplier() const {
  const auto& multipliers = gameSettings().gemEarningMultipliers;
  const std::size_t index = didUnlockAllSlots() ? 1 : 0;
  return index < multipliers.size() ? multipliers[index] : 1;
}

int Gamification::multipliedMatchGemEarning() const {
  return SaturatingMultiply(matchGemEarning(), gemEarningMultiplier());
}

int Gamification::MedalRubyEarning(Medal medal) const {
  const auto& rates = gameSettings().medalRubyRates;
  const auto index = static_cast<std::size_t>(medal);
  // A medal without an authored rate earns nothing instead of reading past the list.
  return index < rates.size() ? SaturatingMultiply(GetMedalCount(medal), rates[index]) : 0;
}

// With a positive coefficient the value is scaled down before it is added, and only the whole part
// is kept: 125 with a divider of 10 adds 12. The sum saturates instead of wrapping.
void Gamification::AddGold(std::int64_t value) {
  if (Economy::coefficient() > 0) value /= coefficientDivider();
  Economy::setGold(SaturatingAdd(Economy::gold(), value));
}

// Takes the value as given, without the divider AddGold applies and without a look at the balance,
// so CanAfford has to be asked first.
void Gamification::SpendGold(std::int64_t value) { Economy::setGold(Economy::gold() - value); }

bool Gamification::CanAfford(std::int64_t value) const { return Economy::gold() >= value; }

// Returns false with nothing changed when tickets are not available. The reward itself is not
// granted here: its type is passed on through the ticket reward event. RewardVideoType::None pays
// without that event or any analytics.
bool Gamification::SpendTicket(RewardVideoType type, int amount) {
  if (!Config::hasTicket()) return false;
  setTicket(ticket() - amount);
  EventManager* bus = EventManager::Instance();
  if (bus) bus->SendEvent(UIRefreshType::Earnings);
  if (type != RewardVideoType::None) {
    if (bus) {
      bus->SendTicketRewardEvent(type);
      bus->SendAnalyticsEvent(AnalyticsType::TicketActions, "Spend", RewardVideoTypeName(type), 0);
    }
    Analytics::SendNexaGameEvent("Ticket", RewardVideoTypeName(type), "Spend", 0);
  }
  return true;
}

}  // namespace Quillon
