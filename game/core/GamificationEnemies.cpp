/*
 * Builds the list of opponent levels for a match and finds the prefab that shows a character of a
 * given level. The levels are drawn around the league's difficulty level, clamped to the valid
 * range and sorted, then shuffled within bands so that they rise along the list without a fixed
 * order inside the middle bands. The prefab lookup tries the named templates first and falls back
 * to a cache of plain models, filled on demand.
 */
#include <algorithm>
#include <cmath>

#include "game/arena/LevelModels.h"
#include "game/core/Gamification.h"
#include "game/util/Extensions.h"
#include "game/util/Numbers.h"
#include "game/util/Saturating.h"
#include "platform/core/Log.h"
#include "platform/time/Random.h"

namespace Quillon {

namespace {

// Copies the elements from first up to first + count and leaves the source as it is. Nothing is
// bounds-checked, so first + count must not exceed the size.
std::vector<int> Take(std::vector<int>& from, std::size_t first, std::size_t count) {
  return {from.begin() + static_cast<std::ptrdiff_t>(first),
          from.begin() + static_cast<std::ptrdiff_t>(first + count)};
}
}  // namespace

void Gamification::ComputeMaxWeakRange() { match_.FixMaxWeakRange(gameSettings().progression()); }

std::vector<int> Gamification::GetEnemyLevelPool() const {
  platform::Log::Info("Player League Start Level : " + std::to_string(leagueStartLevel()));
  const int n = static_cast<int>(participants().size());
  const int level = leagueDifficultyLevel();
  const LeagueData& league = leagueData();
  const int top = maxCharacterLevel();
  // With 20 participants and a difficulty of 0.5, s is 10 and both 0.15 shares round up to 2: 8
  // levels are drawn above the league level, 8 below, and 4 sit exactly on it.
  const int s = RoundToEven(league.difficulty * static_cast<float>(n));
  const int atLevelOfStronger = static_cast<int>(std::ceil(static_cast<float>(s) * 0.15f));
  const int atLevelOfWeaker = static_cast<int>(std::ceil(static_cast<float>(n - s) * 0.15f));

  std::vector<int> levels;
  levels.reserve(static_cast<std::size_t>(std::max(n, 0)));
  // The stored difficulty may sit at an integer limit: the ranges stop there.
  const int strongerBound = SaturatingAdd(league.strongerRange, 1);
  const int weakerBound = SaturatingAdd(league.weakRange, 1);
  for (int i = 0; i < s - atLevelOfStronger; ++i)
    levels.push_back(std::clamp(SaturatingAdd(level, platform::Random::Range(1, strongerBound)), 1, top));
  for (int i = 0; i < n - s - atLevelOfWeaker; ++i)
    levels.push_back(std::clamp(SaturatingAdd(level, -platform::Random::Range(1, weakerBound)), 1, top));
  for (int i = 0; i < atLevelOfStronger + atLevelOfWeaker; ++i) levels.push_back(std::clamp(level, 1, top));
  std::sort(levels.begin(), levels.end());

  const std::size_t size = levels.size();
  // Each end band takes a tenth of the pool: 20 levels give m = 2, a middle of 16 and halves of 8.
  // A pool of 4 rounds to m = 0, which leaves both end bands empty.
  const std::size_t m = static_cast<std::size_t>(std::max(0, RoundToEven(static_cast<float>(size) * 0.1f)));
  std::vector<int> weakest = Take(levels, 0, m);
  std::vector<int> strongest = Take(levels, size - m, m);
  std::vector<int> middle = Take(levels, m, size - 2 * m);
  const std::size_t h = std::min(middle.size(),
                                 static_cast<std::size_t>(std::max(0, RoundToEven(static_cast<float>(middle.size()) * 0.5f))));
  std::vector<int> lower = Take(middle, 0, h);
  std::vector<int> upper = Take(middle, h, middle.size() - h);
  Extensions::Shuffle(lower);
  Extensions::Shuffle(upper);

  std::vector<int> result;
  result.reserve(size);
  // The weakest and strongest bands keep their sorted order at the two ends, and the shuffled
  // halves go between them, so no level from the lower half comes after one from the upper half.
  for (const std::vector<int>* part : {&weakest, &lower, &upper, &strongest})
    result.insert(result.end(), part->begin(), part->end());
  platform::Log::Info("Enemy Range : " + Extensions::Print(result));
  return result;
}

const platform::Prefab& Gamification::GetTemplate(int level) const {
  const std::string& name = GetCharacterTemplateName(level);
  const auto named = characterTemplates.find(name);
  // A template entry that is present but holds an empty prefab falls through to the plain model as
  // well.
  if (named != characterTemplates.end() && named->second) return named->second;
  auto plain = plainTemplates_.find(level);
  // The cache is keyed by level alone, so the template name counts just when the model is first
  // made.
  if (plain == plainTemplates_.end())
    plain = plainTemplates_.emplace(level, LevelModels::Make(level, name.empty() ? "Creature" : name, false)).first;
  return plain->second;
}

}  // namespace Quillon
