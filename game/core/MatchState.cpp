/*
 * Holds the numbers and name lists of a running match and derives the squared distances that go
 * with them. FixMatchValues has to run before SetArenaRadius, which compares the ring with the
 * death-match radius fixed there. Names flow from the joined text into a shuffled list, from there
 * into the participants, and from these into the fake participants; the Take methods then empty
 * the last two from the front.
 */
#include "game/core/MatchState.h"

#include <algorithm>
#include <cmath>

#include "game/config/GameSettings.h"
#include "game/config/TuningData.h"
#include "game/util/Extensions.h"
#include "game/util/Numbers.h"
#include "game/util/Saturating.h"
#include "platform/time/Random.h"

namespace Quillon {

void MatchState::FixMatchValues(const ArenaBounds& bounds, const GameSettings& settings) {
  minRadius_ = bounds.minRadius;
  maxRadius_ = bounds.maxRadius;
  const CharacterSettings& character = settings.character();
  deathMatchSqrRadius_ = Squared(settings.deathMatchRadius);
  // The product is squared as a whole: a spawn range of 20 with a multiplier of 1.5 gives 900, to
  // be compared with squared distances.
  enemyRemoveRange_ = Squared(character.spawnRange * character.enemyRemoveRangeMultiplier);
  enemyStopChaseRangeSqr_ = Squared(character.enemyStopChaseRange);
  // A boost below 1 would have no real root; it is no boost at all.
  speedBoostSqr_ = std::sqrt(std::max(0.0f, character.speedBoost - 1.0f));
}

void MatchState::FixMaxWeakRange(const Progression& progression) {
  maxWeakRange_ = 0;
  for (const LeagueData& league : progression.leagues) maxWeakRange_ = std::max(maxWeakRange_, league.weakRange);
}

void MatchState::SetArenaRadius(float value, float visibilityRadius, float now) {
  arenaRadius_ = value;
  arenaSqrRadius_ = Squared(value);
  // Inside the visibility radius the ring is always in view; squaring a negative
  // distance would hide it again.
  battleRoyaleCheckSqrRadius_ = Squared(std::max(0.0f, value - visibilityRadius));
  // A start time of 0 stands for not started, so a ring that goes on shrinking keeps the time of
  // the first crossing.
  if (arenaSqrRadius_ <= deathMatchSqrRadius_ && deathMatchStartTime_ == 0) deathMatchStartTime_ = now;
}

void MatchState::BuildNicknameList(const std::string& joined) {
  nickNameList_.clear();
  std::size_t start = 0;
  while (start <= joined.size() && !joined.empty()) {
    // When no comma is left, find returns npos and the minimum turns it into the text's end, so
    // the last name is taken and the loop stops. Empty entries are skipped: "A,,B" gives A and B.
    const std::size_t comma = std::min(joined.find(',', start), joined.size());
    if (comma > start) nickNameList_.push_back(joined.substr(start, comma - start));
    start = comma + 1;
  }
  Extensions::Shuffle(nickNameList_);
}

void MatchState::DrawParticipants(int count, int fakeCount) {
  participants_.clear();
  while (!nickNameList_.empty() && static_cast<int>(participants_.size()) < count) {
    std::string name = Extensions::RemoveFirst(nickNameList_);
    participants_.push_back(Extensions::AlterNickname(name));
    // The name goes to the back of the list, so the list never runs dry, and a count larger than
    // the list draws the same names again.
    nickNameList_.push_back(std::move(name));
  }

  fakeParticipants_.clear();
  while (!participants_.empty() && static_cast<int>(fakeParticipants_.size()) < fakeCount) {
    const auto index = static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(participants_.size())));
    fakeParticipants_.push_back(std::move(participants_[index]));
    // The moved-out entry is removed at once, so each drawn participant sits in exactly one of the
    // two lists.
    participants_.erase(participants_.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

std::string MatchState::TakeNextParticipant() { return Extensions::RemoveFirst(participants_); }

std::string MatchState::TakeNextFakeParticipant() { return Extensions::RemoveFirst(fakeParticipants_); }

void MatchState::CountCollectible(int point) {
  matchStats_.collectibleCount = SaturatingAdd(matchStats_.collectibleCount, 1);
  matchStats_.collectiblePoints = SaturatingAdd(matchStats_.collectiblePoints, point);
}

}  // namespace Quillon
