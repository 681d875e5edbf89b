#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "game/progression/MatchStat.h"

namespace Quillon {

struct ArenaBounds;
struct GameSettings;
struct Progression;

// The running match: the player's level, points and position, the match and death-match
// clocks, the ring's radius, who is still to enter (and the fake participants who only
// ever drop out), what the player has done so far, and the distances fixed from the
// settings when the game state is made. It holds the state; the game state around it
// applies the rules and raises the events.
class MatchState {
 public:
  // ---- values fixed when the game state is made ----
  void FixMatchValues(const ArenaBounds& bounds, const GameSettings& settings);
  void FixMaxWeakRange(const Progression& progression);  // the widest weak range of its leagues

  float minRadius() const { return minRadius_; }
  void setMinRadius(float value) { minRadius_ = value; }
  float maxRadius() const { return maxRadius_; }
  void setMaxRadius(float value) { maxRadius_ = value; }
  float deathMatchSqrRadius() const { return deathMatchSqrRadius_; }
  void setDeathMatchSqrRadius(float value) { deathMatchSqrRadius_ = value; }
  float enemyRemoveRange() const { return enemyRemoveRange_; }
  float enemyStopChaseRangeSqr() const { return enemyStopChaseRangeSqr_; }
  float speedBoostSqr() const { return speedBoostSqr_; }
  void setSpeedBoostSqr(float value) { speedBoostSqr_ = value; }
  int maxWeakRange() const { return maxWeakRange_; }

  // ---- the player ----
  int playerLevel() const { return playerLevel_; }
  void setPlayerLevel(int value) { playerLevel_ = value; }
  int currentCollection() const { return currentCollection_; }
  void setCurrentCollection(int value) { currentCollection_ = value; }
  const glm::vec3& playerPos() const { return playerPos_; }
  void setPlayerPos(const glm::vec3& value) { playerPos_ = value; }

  // ---- clocks and the ring ----
  float matchStartTime() const { return matchStartTime_; }
  void setMatchStartTime(float value) { matchStartTime_ = value; }
  float deathMatchStartTime() const { return deathMatchStartTime_; }
  void setDeathMatchStartTime(float value) { deathMatchStartTime_ = value; }

  float arenaRadius() const { return arenaRadius_; }
  float arenaSqrRadius() const { return arenaSqrRadius_; }
  float battleRoyaleCheckSqrRadius() const { return battleRoyaleCheckSqrRadius_; }
  // The first radius at or inside the death-match radius starts the death match at `now`.
  void SetArenaRadius(float value, float visibilityRadius, float now);

  // ---- who takes part ----
  const std::vector<std::string>& nickNameList() const { return nickNameList_; }
  void setNickNameList(std::vector<std::string> value) { nickNameList_ = std::move(value); }
  // Splits the names joined by "," and shuffles them.
  void BuildNicknameList(const std::string& joined);
  // Takes `count` participants from the front of the names, which rotate so the next match
  // starts where this one stopped, and moves `fakeCount` of them, drawn at random, to the
  // fake participants. The lists keep their storage from match to match.
  void DrawParticipants(int count, int fakeCount);

  const std::vector<std::string>& participants() const { return participants_; }
  void setParticipants(std::vector<std::string> value) { participants_ = std::move(value); }
  const std::vector<std::string>& fakeParticipants() const { return fakeParticipants_; }
  void setFakeParticipants(std::vector<std::string> value) { fakeParticipants_ = std::move(value); }
  // Each takes the first name of its list; an empty list gives an empty name.
  std::string TakeNextParticipant();
  std::string TakeNextFakeParticipant();

  int startParticipantsCount() const { return startParticipantsCount_; }
  void setStartParticipantsCount(int value) { startParticipantsCount_ = value; }

  // ---- what the player did ----
  const MatchStat& matchStats() const { return matchStats_; }
  void setMatchStats(const MatchStat& value) { matchStats_ = value; }
  void CountCollectible(int point);
  void CountUpgrade() { matchStats_.upgradeCount += 1; }
  void CountBonus() { matchStats_.bonusCount += 1; }
  void CountElimination() { matchStats_.eliminateCount += 1; }
  void setRanking(int value) { matchStats_.ranking = value; }

 private:
  float minRadius_ = 0;
  float maxRadius_ = 0;
  float deathMatchSqrRadius_ = 0;
  float enemyRemoveRange_ = 0;  // squared
  float enemyStopChaseRangeSqr_ = 0;
  float speedBoostSqr_ = 0;
  int maxWeakRange_ = 0;

  int playerLevel_ = 1;
  int currentCollection_ = 0;
  glm::vec3 playerPos_{0.0f};

  float matchStartTime_ = 0;
  float deathMatchStartTime_ = 0;  // 0 until the ring has closed to the death-match radius
  float arenaRadius_ = 0;
  float arenaSqrRadius_ = 0;
  float battleRoyaleCheckSqrRadius_ = 0;

  std::vector<std::string> nickNameList_;
  std::vector<std::string> participants_;      // opponents still to enter, first first
  std::vector<std::string> fakeParticipants_;  // never enter; drop out over the match
  int startParticipantsCount_ = 0;

  MatchStat matchStats_;
};

}  // namespace Quillon
