#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/arena/ArenaTypes.h"
#include "game/config/GameSettings.h"
#include "game/config/LeagueData.h"
#include "game/core/Currency.h"
#include "game/progression/LeagueManager.h"
#include "game/progression/MatchStat.h"
#include "game/progression/Medal.h"
#include "game/services/AdTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Singleton.h"

namespace Quillon {

// The game state: the player's profile and the rules of the match, of its results
// and of the merge economy. Every stored value is written by the setter that changes
// it; there is no save step. The implementation is split by concern across
// Gamification*.cpp files.
class Gamification : public platform::Component, public platform::Singleton<Gamification> {
 public:
  static inline const std::vector<int> startFormation = {1, 0, 0};
  static inline const std::vector<int> startFullFormation = {1, 0, 0, 0, 0, 0, 0, 0};

  void Awake() override;

  // ---- authored data ----
  // The settings variants the scene was built with; the one in force is chosen on
  // every access, so a cohort assigned during play takes effect at once.
  std::vector<GameSettings> gameSettingsLib;
  const GameSettings& gameSettings() const;
  std::string nicknames;                  // every opponent name, joined by ","
  std::vector<std::string> nickNameList;  // split and shuffled at creation

  // ---- profile ----
  int matchCount() const { return matchCount_; }
  void setMatchCount(int value);  // writes only when the value changes
  int playerStartLevel() const { return playerStartLevel_; }
  void setPlayerStartLevel(int value);

  // Currencies: each setter stores and asks the interface to redraw earnings, even
  // when the value is unchanged.
  std::int64_t gem() const { return gem_; }
  void setGem(std::int64_t value);
  std::int64_t card() const { return card_; }
  void setCard(std::int64_t value);
  int ruby() const { return ruby_; }
  void setRuby(int value);
  int ticket() const { return ticket_; }
  void setTicket(int value);
  int autoMergeCredit() const { return autoMergeCredit_; }
  void setAutoMergeCredit(int value);

  const std::vector<int>& medals() const { return medals_; }
  int GetMedalCount(Medal medal) const;
  void SetMedalCount(Medal medal, int count);
  void SaveMedals();

  std::vector<int> formation;
  std::optional<std::vector<int>> cardMergeCounts;
  std::vector<int> dailyRewardStats;
  std::vector<int> cardDeck;  // highest card first
  std::vector<int> environments;
  void SaveCardDeck();
  void SaveDailyRewardStats();
  void SaveEnvironments();

  int levelPurchaseCount() const { return levelPurchaseCount_; }
  void setLevelPurchaseCount(int value);
  int specialOfferCount() const { return specialOfferCount_; }
  void setSpecialOfferCount(int value);

  // ---- the match (GamificationMatch.cpp) ----
  // Who takes part, how the arena closes into the death match, when opponents enter and
  // never-seen participants drop out, and how points raise the player's level.
  int playerLevel = 1;
  int currentCollection() const { return currentCollection_; }
  void setCurrentCollection(int value);  // redraws the collection when it changes
  float matchStartTime = 0;
  float deathMatchStartTime = 0;  // 0 until the ring has closed to the death-match radius
  glm::vec3 playerPos{0.0f};      // written by the player every physics step

  // Authored bounds of the arena radius, and values fixed when the game state is made.
  // Fixed at creation from the settings in force (PrecomputeMatchValues).
  float minRadius = 0;
  float maxRadius = 0;
  float deathMatchSqrRadius = 0;
  float enemyRemoveRange = 0;  // squared
  float enemyStopChaseRangeSqr = 0;
  float speedBoostSqr = 0;

  std::vector<std::string> participants;      // opponents still to enter, first first
  std::vector<std::string> fakeParticipants;  // never enter; drop out over the match

  float speedCurveComparison = 0.25f;
  std::vector<float> speedCurveRange = {0.7f, 0.3f};
  float speedCurveFactor = 5;

  float arenaRadius() const { return arenaRadius_; }
  // The ring's radius as it closes; the first value at or inside the death-match radius
  // starts the death match.
  void setArenaRadius(float value);
  float arenaSqrRadius() const { return arenaSqrRadius_; }
  float battleRoyaleCheckSqrRadius() const { return battleRoyaleCheckSqrRadius_; }

  float radius() const;  // the league's start radius within [minRadius, maxRadius]
  float areaStartRadius() const;
  float matchDuration() const;
  float chaseVelocityDecrement() const;
  int participantCount() const;
  int fakeEnemyCount() const;
  float enemySpawnFreq() const;
  float fakeEnemyRemoveFreq() const;
  float enemySpawnTime() const;
  float fakeEnemyRemoveTime() const;
  float matchTime() const;
  int activeParticipantCount() const;
  bool deathMatchEnabled() const;
  bool deathMatchStarted() const;
  bool tutorialBarEnabled() const;
  int maxCharacterLevel() const;
  int playerTargetPoint() const;
  std::string collectionLabel() const;
  float collectionFillRate() const;
  int bonusCount() const;

  void PrepareForMatch();
  int GetParticipantCount(float startRadius) const;
  int GetParticipantCount(const LeagueData& league) const;
  std::string GetNickname();
  std::string GetFakeNickname();

  // Per-level data of the progression in force; a level outside the ladder reads its
  // nearest end.
  int TargetPoint(int level) const;
  int PieceCount(int level) const;
  std::string GetCollectionLabel(int level, int collection) const;
  std::string GetCharacterName(int level) const;
  const std::string& GetCharacterSprite(int level) const;
  const std::string& GetCharacterTemplateName(int level) const;
  float CharacterBoxScale(int level) const;
  glm::vec3 CharacterBoxPos(int level) const;

  float GetSpeedMultiplier(float progress) const;
  void DidCollect(CollectibleType type, const glm::vec3& pos);
  void DidCollect(int point, const glm::vec3& pos);
  float GetBonusDuration(BonusType type, bool isPlayer) const;
  void CheckLastOneStanding();
  platform::Routine PrepareEndingMatch();

 private:
  void PrecomputeMatchValues();
  void ComputeMaxWeakRange();
  const ProgressionData& LevelData(int level) const;

  float arenaRadius_ = 0;
  float arenaSqrRadius_ = 0;
  float battleRoyaleCheckSqrRadius_ = 0;

 public:

  // ---- opponents (GamificationEnemies.cpp) ----
  // The widest weak range of any league of the progression in force, fixed at creation.
  int maxWeakRange = 0;
  // The levels of this match's opponents in entry order: the weakest tenth first, the
  // strongest tenth last, the rest in a shuffled lower and a shuffled upper half.
  std::vector<int> GetEnemyLevelPool() const;
  // Level models by template name, given by the scene; a level whose name has none
  // gets a plain model (collider and animator, no meshes).
  std::map<std::string, platform::Prefab> characterTemplates;
  const platform::Prefab& GetTemplate(int level) const;

  // ---- card formation and purchases (GamificationFormation.cpp) ----
  // Slot values: -1 locked, 0 empty, n a card of level n, -2 held for an award card in
  // flight. Every change is stored at once through SaveFormation.
  void PurchaseCard(Currency currency);
  void ClaimCardFromDeck();
  int GetEmptySlot() const;
  void UpdateFormation(int formationIndex, int value, bool shallSave = true);
  void ExpandFormation(int value);
  void UnlockFirstLockedSlot();
  // Raises the start level to the highest card placed, then stores the formation.
  void SaveFormation();
  void AddCardToDeck(int level);
  int GetMergeGemEarning() const;
  int GetCardPurchaseCountMultiplier(int level) const;

  int purchaseCardLevel() const;
  int requiredSlotCount() const;
  std::int64_t coefficientDivider() const;
  std::int64_t purchaseCost() const;  // the next card's price at the gold's scale
  bool canAffordCard() const;
  int slotUnlockCost() const;
  int emptySlotCount() const;
  bool hasEmptySlot() const { return emptySlotCount() > 0; }
  int lockedSlotCount() const;
  bool didUnlockAllSlots() const;

  // ---- leagues (GamificationLeagues.cpp) ----
  LeagueManager leagueManager;
  bool shallShowLeagueComplete = false;  // the end screen shows the league-complete pop-up once
  int league() const { return leagueManager.activeLeagueID; }
  int leagueStartLevel() const { return leagueManager.playerStartLevel(); }
  // Stores the active league's start level; the value given is not used.
  void setLeagueStartLevel(int value);
  int leagueDifficultyLevel() const { return leagueManager.difficultyLevel(); }
  int leagueMatchCount() const { return leagueManager.matchCount(); }
  // Counts one more match in the active league whatever the value given.
  void setLeagueMatchCount(int value);
  const LeagueData& leagueData() const;
  // The newest league earns up to the economy's cap; an older one up to the cap it was
  // completed with.
  std::int64_t maxMatchEarning() const;
  void DidCompleteLeague();

  // ---- match results (GamificationResults.cpp) ----
  MatchStat matchStats;
  int startParticipantsCount = 0;  // spawned and never-spawned participants at match start
  void MatchResultHandler();
  std::int64_t matchEarning() const;
  std::int64_t totalMatchGoldEarning() const;
  float matchRankingMultiplier() const;
  std::string matchBonusPhrase() const;
  int eliminateGemEarning() const;
  int matchGemEarning() const;
  int gemEarningMultiplier() const;
  int multipliedMatchGemEarning() const;
  bool didEarnEliminationGems() const { return matchStats.eliminateCount > 0; }
  int MedalRubyEarning(Medal medal) const;
  // Gold earned is scaled to the held gold's unit; spending and comparing are not.
  void AddGold(std::int64_t value);
  void SpendGold(std::int64_t value);
  bool CanAfford(std::int64_t value) const;
  // Pays for a rewarded video with tickets; false when the player holds none.
  bool SpendTicket(RewardVideoType type, int amount);

 private:
  void LoadProfile();
  void LoadDailyRewardProfile();
  void BuildNicknameList();
  void SetInterstitialFrequency();
  void RepairFormationReservations();

  int matchCount_ = 0;
  int playerStartLevel_ = 1;
  std::int64_t gem_ = 0;
  std::int64_t card_ = 0;
  int ruby_ = 0;
  int ticket_ = 0;
  int autoMergeCredit_ = 0;
  std::vector<int> medals_ = {0, 0, 0};
  int levelPurchaseCount_ = 0;
  int specialOfferCount_ = 0;
  int currentCollection_ = 0;
  mutable std::map<int, platform::Prefab> plainTemplates_;
};

}  // namespace Quillon
