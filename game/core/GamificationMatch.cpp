// The rules of a match: participants, the closing arena and the death match, entry and
// drop-out timing, bonuses, and how points raise the player's level. Sums are single
// precision in the order written; "rounded" is to nearest with ties to even.
#include <algorithm>
#include <cmath>

#include "game/arena/CharacterManager.h"
#include "game/config/Config.h"
#include "game/config/TuningData.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"

#include "game/tutorial/TutorialManager.h"
#include "game/util/Numbers.h"
#include "game/util/Saturating.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"

namespace Quillon {

void Gamification::PrecomputeMatchValues() { match_.FixMatchValues(TuningData::Current().arenaBounds, gameSettings()); }

// ---- the closing arena ----

void Gamification::setArenaRadius(float value) {
  match_.SetArenaRadius(value, gameSettings().battleRoyaleVisibilityRadius, platform::Time::time());
}

float Gamification::radius() const {
  // std::clamp needs a lower bound that does not exceed the upper one, so the upper bound is
  // raised to minRadius() if the two ever cross. The minimum wins in that case.
  return std::clamp(areaStartRadius(), minRadius(), std::max(minRadius(), maxRadius()));
}

float Gamification::areaStartRadius() const { return leagueData().areaStartRadius; }

float Gamification::matchDuration() const { return leagueData().matchDuration; }

// A league value of zero or less means that the league sets none, and the general character
// setting applies.
float Gamification::chaseVelocityDecrement() const {
  const float league = leagueData().chaseVelocityDecrement;
  return league > 0 ? league : gameSettings().character().chaseVelocityDecrement;
}

bool Gamification::deathMatchEnabled() const { return !Config::matchTutorialActive; }

// A start time of 0 stands for a death match that has not begun; PrepareEndingMatch() puts it back
// to that.
bool Gamification::deathMatchStarted() const { return deathMatchEnabled() && deathMatchStartTime() > 0; }

bool Gamification::tutorialBarEnabled() const { return Config::initialVersionNum > 1013; }

// ---- participants ----

int Gamification::GetParticipantCount(float startRadius) const {
  // The radius is first rounded up to a multiple of 3, so the count moves in steps. A start radius
  // of 31 becomes 33, a comes to about 3.64, and n is 4 * 4 = 16.
  const float r = std::ceil(startRadius / 3.0f) * 3.0f;
  const float a = r * r * 3.1415927f / 72.3823f / 3.25f * 0.25f;
  const int n = RoundToEven(a) * 4;
  const GameSettings& settings = gameSettings();
  // The limits are applied after the rounding to fours, so a limit that is not a multiple of four
  // is returned as it is. If the limits conflict, the minimum wins.
  return std::max(settings.minParticipantCount, std::min(n, settings.maxParticipantCount));
}

int Gamification::GetParticipantCount(const LeagueData& league) const {
  return GetParticipantCount(league.areaStartRadius);
}

int Gamification::participantCount() const { return GetParticipantCount(areaStartRadius()); }

int Gamification::fakeEnemyCount() const {
  return RoundToEven(gameSettings().fakeEnemyRate * static_cast<float>(participantCount()));
}

// With no real (or no fake) participants the interval is infinite: nobody is ever due.
float Gamification::enemySpawnFreq() const {
  const GameSettings& settings = gameSettings();
  // Despite the name, the result is an interval in seconds. With a duration of 120, a spawn start
  // of 10 and a death match of 20, the span is 90. Shrinking from radius 40 to 10 then takes 3
  // seconds per unit; a spawnMinRadius of 5 makes that 15, and 15 real participants give one spawn
  // per second.
  const float span = matchDuration() - settings.spawnStartTime - static_cast<float>(settings.deathMatchDuration);
  return span / (areaStartRadius() - settings.areaMinRadius) * settings.spawnMinRadius /
         static_cast<float>(participantCount() - fakeEnemyCount());
}

// Works like enemySpawnFreq(), but the span also covers the death match and is shared among the
// fake participants.
float Gamification::fakeEnemyRemoveFreq() const {
  const GameSettings& settings = gameSettings();
  const float span = matchDuration() - settings.spawnStartTime;
  return span / (areaStartRadius() - settings.areaMinRadius) * settings.spawnMinRadius /
         static_cast<float>(fakeEnemyCount());
}

// Gives a point on the game clock, counted from now, so the caller must keep the result; asking
// again moves it forward.
float Gamification::enemySpawnTime() const { return platform::Time::time() + enemySpawnFreq(); }

float Gamification::fakeEnemyRemoveTime() const { return platform::Time::time() + fakeEnemyRemoveFreq(); }

float Gamification::matchTime() const { return platform::Time::time() - matchStartTime(); }

// Adds those on the field to the real and fake participants still waiting. Without a character
// manager the field counts as empty.
int Gamification::activeParticipantCount() const {
  const CharacterManager* manager = CharacterManager::Instance();
  const std::size_t onField = manager ? manager->enemies.size() : 0;
  return static_cast<int>(onField + participants().size() + fakeParticipants().size());
}

void Gamification::PrepareForMatch() {
  const int count = participantCount();
  if (nickNameList().empty() && count > 0) platform::Log::Error("match: no opponent names; the arena stays empty");
  // The participants are drawn first because the start count below is taken from the lists this
  // fills, not from the wanted count.
  match_.DrawParticipants(count, fakeEnemyCount());

  match_.setMatchStats(MatchStat{});
  match_.setStartParticipantsCount(static_cast<int>(participants().size() + fakeParticipants().size()));
  platform::Log::Info("Participants : ", participants().size(), " ParticipantCount : ", count);
  if (Bus()) Bus()->SendEvent(UIRefreshType::ParticipantCount);
}

// This is more than a getter: it uses up one fake participant, which lowers the active count, and
// can therefore end the match with a win.
std::string Gamification::GetFakeNickname() {
  std::string name = match_.TakeNextFakeParticipant();
  CheckLastOneStanding();
  return name;
}

void Gamification::CheckLastOneStanding() {
  // Tests for exactly one, so an empty field does not count as a win, and neither does a last
  // participant left after the player's death.
  if (activeParticipantCount() != 1 || !Config::isPlayerAlive) return;
  // The ranking is set before the event goes out, so that listeners find the final result.
  match_.setRanking(1);
  Config::isPointerDown = false;
  if (Bus()) Bus()->SendEvent(GameEventType::PlayerDidWin);
}

// ---- levels and points ----

const ProgressionData& Gamification::LevelData(int level) const {
  // A static empty entry lets the function return a valid reference when no progression data is
  // loaded.
  static const ProgressionData none;
  const std::vector<ProgressionData>& data = gameSettings().progression().data;
  if (data.empty()) return none;
  // Level 1 is index 0. Levels below 1 read the first entry and levels past the table read the
  // last, so the lookups built on this accept any ordinary level.
  const int index = std::clamp(level - 1, 0, static_cast<int>(data.size()) - 1);
  return data[static_cast<std::size_t>(index)];
}

int Gamification::maxCharacterLevel() const { return gameSettings().progression().maxCharacterLevel(); }

int Gamification::TargetPoint(int level) const { return LevelData(level).targetPoint; }

int Gamification::PieceCount(int level) const { return LevelData(level).pieceCount; }

std::string Gamification::GetCollectionLabel(int level, int collection) const {
  return std::to_string(collection) + "/" + std::to_string(TargetPoint(level));
}

std::string Gamification::GetCharacterName(int level) const {
  return ProgressionData::DisplayNameOf(LevelData(level).templateName);
}

const std::string& Gamification::GetCharacterSprite(int level) const { return LevelData(level).spriteName; }

const std::string& Gamification::GetCharacterTemplateName(int level) const { return LevelData(level).templateName; }

float Gamification::CharacterBoxScale(int level) const { return LevelData(level).characterBoxScale; }

glm::vec3 Gamification::CharacterBoxPos(int level) const { return LevelData(level).characterBoxPos; }

int Gamification::playerTargetPoint() const { return TargetPoint(playerLevel()); }

std::string Gamification::collectionLabel() const { return GetCollectionLabel(playerLevel(), currentCollection()); }

float Gamification::collectionFillRate() const {
  const int target = TargetPoint(playerLevel());
  // A target of zero counts as full, which also avoids dividing by zero.
  return target > 0 ? static_cast<float>(currentCollection()) / static_cast<float>(target) : 1.0f;
}

void Gamification::DidCollect(CollectibleType type, const glm::vec3& pos) {
  DidCollect(gameSettings().GetCollectiblePoint(type), pos);
}

// Adds points and raises the level by at most one per call. With a target of 10, a collection of 8
// and 5 more points, the sum of 13 is cut to 10, the level goes up and the collection restarts at
// 0. At the top level it stays at the target instead.
void Gamification::DidCollect(int point, const glm::vec3& pos) {
  setCurrentCollection(SaturatingAdd(currentCollection(), point));
  // The match statistics get the full points, including those cut off below.
  match_.CountCollectible(point);

  const int target = TargetPoint(playerLevel());
  if (currentCollection() > target) setCurrentCollection(target);  // points past the target are lost
  if (currentCollection() >= target && playerLevel() < maxCharacterLevel()) {
    // The level and the collection are both updated before the upgrade events, so that listeners
    // read the new state. The target above belongs to the old level.
    match_.setPlayerLevel(playerLevel() + 1);
    match_.CountUpgrade();
    setCurrentCollection(0);
    if (Bus()) {
      Bus()->SendEvent(GameEventType::PlayerShallUpgrade);
      Bus()->SendEvent(UIRefreshType::All);
    }
    // The level has already been raised, so 2 here means the player's first upgrade from level 1.
    if (Config::matchTutorialActive && playerLevel() == 2)
      if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->StepCompleteHandler(1);
  }
  // Sent for each pickup, even at the top level, with the uncut points.
  if (Bus()) Bus()->SendCollectionEvent(pos, point);
}

// ---- bonuses ----

int Gamification::bonusCount() const {
  // The logarithm is negative below 1 (and undefined at or below 0): such an arena still
  // gets its one bonus rather than a negative count.
  const float argument = areaStartRadius() - gameSettings().areaMinStartRadius + 2.0f;
  // A start radius 3 above the minimum start radius gives an argument of 5; the scaled logarithm
  // is about 5.03, which rounds to 5, and the arena gets 6 bonuses.
  const int scaled = argument > 1.0f ? RoundToEven(std::log(argument) / std::log(1.75f) * 1.75f) : 0;
  return scaled + 1;
}

float Gamification::GetSpeedMultiplier(float progress) const {
  const float speedBoost = gameSettings().character().speedBoost;
  if (Config::initialVersionNum > 1008) {
    const float exponent = progress < speedCurveComparison ? speedCurveRange[0] : speedCurveRange[1];
    const float p = std::pow(progress, exponent);
    // The base runs from 1 to -1 as p goes from 0 to 1. A negative base needs a whole exponent, or
    // std::pow gives NaN, and an odd one is needed for the multiplier to fall from the full boost
    // to 1.
    const float c = std::pow(1.0f - 2.0f * p, speedCurveFactor);
    return (c * 0.5f + 0.5f) * (speedBoost - 1.0f) + 1.0f;
  }
  const float q = Squared((1.0f - progress) * speedBoostSqr()) + 1.0f;
  // The inner maximum keeps the bounds in order for std::clamp when the boost setting is below 1.
  return std::clamp(q, 1.0f, std::max(1.0f, speedBoost));
}

float Gamification::GetBonusDuration(BonusType type, bool isPlayer) const {
  const CharacterSettings& character = gameSettings().character();
  // Every type other than SpeedBooster takes the shield's duration.
  const float base = type == BonusType::SpeedBooster ? character.speedBoostDuration : character.shieldDuration;
  // Only the player's bonuses are lengthened, and only by a bonus-duration reward.
  const auto& reward = activeDailyReward();
  if (!isPlayer || !Config::dailyRewardsEnabled() || !reward || !reward->isBonusDuration()) return base;
  const bool matches = (type == BonusType::SpeedBooster && reward->type == DailyRewardType::SpeedBoostDuration) ||
                       (type == BonusType::Shield && reward->type == DailyRewardType::ShieldDuration);
  // A reward for one bonus type needs uses left, whereas the general one below must be of the
  // AllDay kind and its count is not looked at.
  if (matches && reward->count > 0) return base * reward->rate;
  if (reward->type == DailyRewardType::BonusDuration && reward->currency == DailyRewardCurrency::AllDay)
    return base * reward->rate;
  return base;
}

// ---- the end ----

platform::Routine Gamification::PrepareEndingMatch() {
  // The routine suspends here, so the start times keep their values during the wait after the
  // elimination. Clearing them earlier would make deathMatchStarted() false while the match is
  // still winding down.
  co_await platform::WaitForSeconds(gameSettings().postEliminationMatchTime);
  match_.setMatchStartTime(0);
  match_.setDeathMatchStartTime(0);
}

}  // namespace Quillon
