#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/arena/ArenaTypes.h"
#include "game/config/GameSettings.h"
#include "game/config/LeagueData.h"
#include "game/core/Currency.h"
#include "game/core/MatchState.h"
#include "game/core/PlayerProfile.h"
#include "game/merge/Economy.h"
#include "game/merge/FormationState.h"
#include "game/progression/AchievementManager.h"
#include "game/progression/LeagueManager.h"
#include "game/progression/MatchStat.h"
#include "game/progression/Medal.h"
#include "game/services/AdTypes.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Singleton.h"
#include "platform/store/StoreTransaction.h"

namespace Quillon {

// The game state: the player's profile and the rules of the match, of its results
// and of the merge economy. Its state lives in three parts it owns (the stored profile,
// the running match, the card formation) and is changed only through the setters and
// operations below. Every stored number is written by the setter that changes it; a
// stored list by its Save step. An operation that changes several (a match's result, a
// purchase, a claim, a merge) stores them in one transaction, so the profile never holds
// half of it. The rules are split by concern across Gamification*.cpp.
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
  std::string nicknames;  // every opponent name, joined by ","

  // ---- profile (PlayerProfile) ----
  int matchCount() const { return profile_.matchCount(); }
  void setMatchCount(int value) { profile_.setMatchCount(value); }  // writes only when the value changes
  int playerStartLevel() const { return profile_.playerStartLevel(); }
  void setPlayerStartLevel(int value) { profile_.setPlayerStartLevel(value); }

  // Currencies: each setter stores and asks the interface to redraw earnings, even
  // when the value is unchanged.
  std::int64_t gem() const { return profile_.gem(); }
  void setGem(std::int64_t value) { profile_.setGem(value); }
  std::int64_t card() const { return profile_.card(); }
  void setCard(std::int64_t value) { profile_.setCard(value); }
  int ruby() const { return profile_.ruby(); }
  void setRuby(int value) { profile_.setRuby(value); }
  int ticket() const { return profile_.ticket(); }
  void setTicket(int value) { profile_.setTicket(value); }
  int autoMergeCredit() const { return profile_.autoMergeCredit(); }
  void setAutoMergeCredit(int value) { profile_.setAutoMergeCredit(value); }

  const std::vector<int>& medals() const { return profile_.medals(); }
  int GetMedalCount(Medal medal) const { return profile_.GetMedalCount(medal); }
  void SetMedalCount(Medal medal, int count) { profile_.SetMedalCount(medal, count); }
  void SaveMedals() { profile_.SaveMedals(); }

  const std::vector<int>& dailyRewardStats() const { return profile_.dailyRewardStats(); }
  void SaveDailyRewardStats() { profile_.SaveDailyRewardStats(); }

  // ---- daily rewards (GamificationDailyRewards.cpp) ----
  // Days are counted from the install day in local days of network time (Config).
  const std::optional<DailyReward>& activeDailyReward() const { return profile_.activeDailyReward(); }
  bool hasActiveDailyReward() const;
  int dailyRewardCount() const;
  // Today's calendar day is still open; the list's last day counts too.
  bool hasClaimableDailyReward() const;
  // The list index of today, -1 on the install day or without network time.
  int todayDailyRewardIndex() const;
  const DailyReward* GetDailyReward(int index) const;
  void CheckActiveDailyReward();
  void UseActiveDailyReward();
  void UpdateActiveDailyReward();
  void ExpireActiveDailyReward();
  int GetDailyRewardIndex(const DailyReward& reward) const;  // the same record; -1 when absent
  void MarkDailyRewardClaimed(const DailyReward& reward);
  void MarkDailyRewardClaimed(int index);
  // Makes a consumable reward the active one (its count doubled by a video), in one store transaction.
  void SaveClaimedDailyReward(const DailyReward& reward, bool didWatchRV);
  // A paid reward: cards join the deck, any active reward ends and the day is claimed, all at once.
  void ClaimPaidDailyReward(const DailyReward& reward, int times);
  // Days before today still open become expired; stored.
  void ExpirePassedDailyRewards(int todayIndex);
  void DidMergeCards();

  // ---- environments (GamificationEnvironments.cpp) ----
  // One state per environment: 0 locked, 1 owned, 2 owned and selected (exactly one).
  const std::vector<int>& environments() const { return profile_.environments(); }
  void setEnvironments(std::vector<int> value) { profile_.setEnvironments(std::move(value)); }
  void SaveEnvironments() { profile_.SaveEnvironments(); }
  void LoadEnvironments() { profile_.LoadEnvironments(); }
  bool didSetEnvironments() const;
  // The first environment owned, the rest locked; stored at once.
  void CreateEnvironments(int count);
  int GetEnvironmentState(int index) const;  // 0 for an index the list does not have
  int selectedEnvironmentIndex() const;      // -1 when none is selected
  int nextLockedEnvironmentIndex() const;    // -1 when none is locked
  bool didUnlockAllEnvironments() const;
  // Buys a locked environment with gems, when they cover its price; it is not selected.
  void UnlockEnvironment(int index);
  // Selects an environment, whatever its state, and asks the scene driver to load it.
  void ChangeEnvironment(int index);
  // The special offer's environment, paid for by its video: owned and selected without
  // touching the gems, the offer marked taken in the same change.
  void ClaimEnvironmentOffer(int index);
  bool ShallShowEnvironmentBadge() const;

  int levelPurchaseCount() const { return profile_.levelPurchaseCount(); }
  void setLevelPurchaseCount(int value) { profile_.setLevelPurchaseCount(value); }
  int specialOfferCount() const { return profile_.specialOfferCount(); }
  void setSpecialOfferCount(int value) { profile_.setSpecialOfferCount(value); }

  // ---- the match (MatchState; rules in GamificationMatch.cpp) ----
  // Who takes part, how the arena closes into the death match, when opponents enter and
  // never-seen participants drop out, and how points raise the player's level.
  int playerLevel() const { return match_.playerLevel(); }
  void setPlayerLevel(int value) { match_.setPlayerLevel(value); }
  int currentCollection() const { return match_.currentCollection(); }
  void setCurrentCollection(int value);  // redraws the collection when it changes
  float matchStartTime() const { return match_.matchStartTime(); }
  void setMatchStartTime(float value) { match_.setMatchStartTime(value); }
  // 0 until the ring has closed to the death-match radius, and again once it is over.
  float deathMatchStartTime() const { return match_.deathMatchStartTime(); }
  void setDeathMatchStartTime(float value) { match_.setDeathMatchStartTime(value); }
  const glm::vec3& playerPos() const { return match_.playerPos(); }
  void setPlayerPos(const glm::vec3& value) { match_.setPlayerPos(value); }  // by the player every physics step

  // Authored bounds of the arena radius, and values fixed at creation from the settings
  // in force (PrecomputeMatchValues).
  float minRadius() const { return match_.minRadius(); }
  void setMinRadius(float value) { match_.setMinRadius(value); }
  float maxRadius() const { return match_.maxRadius(); }
  void setMaxRadius(float value) { match_.setMaxRadius(value); }
  float deathMatchSqrRadius() const { return match_.deathMatchSqrRadius(); }
  void setDeathMatchSqrRadius(float value) { match_.setDeathMatchSqrRadius(value); }
  float enemyRemoveRange() const { return match_.enemyRemoveRange(); }  // squared
  float enemyStopChaseRangeSqr() const { return match_.enemyStopChaseRangeSqr(); }
  float speedBoostSqr() const { return match_.speedBoostSqr(); }
  void setSpeedBoostSqr(float value) { match_.setSpeedBoostSqr(value); }

  // Opponent names, split and shuffled at creation; they rotate from match to match.
  const std::vector<std::string>& nickNameList() const { return match_.nickNameList(); }
  void setNickNameList(std::vector<std::string> value) { match_.setNickNameList(std::move(value)); }
  // Opponents still to enter, first first.
  const std::vector<std::string>& participants() const { return match_.participants(); }
  void setParticipants(std::vector<std::string> value) { match_.setParticipants(std::move(value)); }
  // They never enter; they drop out over the match.
  const std::vector<std::string>& fakeParticipants() const { return match_.fakeParticipants(); }
  void setFakeParticipants(std::vector<std::string> value) { match_.setFakeParticipants(std::move(value)); }

  static constexpr float speedCurveComparison = 0.25f;
  static constexpr std::array<float, 2> speedCurveRange = {0.7f, 0.3f};
  static constexpr float speedCurveFactor = 5;

  float arenaRadius() const { return match_.arenaRadius(); }
  // The ring's radius as it closes; the first value at or inside the death-match radius
  // starts the death match.
  void setArenaRadius(float value);
  float arenaSqrRadius() const { return match_.arenaSqrRadius(); }
  float battleRoyaleCheckSqrRadius() const { return match_.battleRoyaleCheckSqrRadius(); }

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
  // The next opponent to enter, or "" when none is left.
  std::string GetNickname() { return match_.TakeNextParticipant(); }
  // The next fake participant drops out, which may leave the player the last one standing.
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

 public:

  // ---- opponents (GamificationEnemies.cpp) ----
  // The widest weak range of any league of the progression in force, fixed at creation.
  int maxWeakRange() const { return match_.maxWeakRange(); }
  // The levels of this match's opponents in entry order: the weakest tenth first, the
  // strongest tenth last, the rest in a shuffled lower and a shuffled upper half.
  std::vector<int> GetEnemyLevelPool() const;
  // Level models by template name, given by the scene; a level whose name has none
  // gets a plain model (collider and animator, no meshes).
  std::map<std::string, platform::Prefab> characterTemplates;
  const platform::Prefab& GetTemplate(int level) const;

  // ---- card formation and purchases (FormationState; rules in GamificationFormation.cpp) ----
  // Slot values: -1 locked, 0 empty, n a card of level n, -2 held for an award card in
  // flight. Every change the game makes is stored at once through SaveFormation.
  const std::vector<int>& formation() const { return formation_.slots(); }
  // Lays the slots out as given; SaveFormation stores them.
  void setFormation(std::vector<int> value) { formation_.setSlots(std::move(value)); }
  const std::vector<int>& cardDeck() const { return formation_.deck(); }  // highest card first
  // Takes the cards as given; SaveCardDeck sorts and stores them.
  void setCardDeck(std::vector<int> value) { formation_.setDeck(std::move(value)); }
  void SaveCardDeck() { formation_.SaveDeck(); }
  const std::optional<std::vector<int>>& cardMergeCounts() const { return formation_.mergeCounts(); }
  void setCardMergeCounts(std::optional<std::vector<int>> value) { formation_.setMergeCounts(std::move(value)); }
  // A purchase, a claim and a save of the formation are each stored whole or not at all.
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
  // The end screen shows the league-complete pop-up once.
  bool shallShowLeagueComplete() const { return shallShowLeagueComplete_; }
  void setShallShowLeagueComplete(bool value) { shallShowLeagueComplete_ = value; }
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
  // Counts a match that starts, in the profile and in the active league, together.
  void CountStartedMatch();

  // ---- achievements (GamificationAchievements.cpp) ----
  // Created and loaded only while the game has achievements.
  AchievementManager achievementManager;
  // Claims the mission's award, `multiplier` times over: cards join the deck here, and
  // `pay` is handed the currency and amount to send on their way (its collector books a
  // gem payout); the award, its booking and the mission's next level are stored as one.
  // False when the mission cannot be claimed.
  bool ClaimAchievement(AchievementType type, int multiplier,
                        const std::function<void(Currency, std::int64_t)>& pay);

  // ---- match results (tallied in MatchState; rules in GamificationResults.cpp) ----
  const MatchStat& matchStats() const { return match_.matchStats(); }
  void setMatchStats(const MatchStat& value) { match_.setMatchStats(value); }
  void setMatchRanking(int value) { match_.setRanking(value); }
  void CountElimination() { match_.CountElimination(); }
  void CountBonus() { match_.CountBonus(); }
  // Spawned and never-spawned participants at match start.
  int startParticipantsCount() const { return match_.startParticipantsCount(); }
  void setStartParticipantsCount(int value) { match_.setStartParticipantsCount(value); }
  // Books the finished match; the whole result (best rank, medal, league opened) is
  // stored at once.
  void MatchResultHandler();
  std::int64_t matchEarning() const;
  std::int64_t totalMatchGoldEarning() const;
  float matchRankingMultiplier() const;
  std::string matchBonusPhrase() const;
  int eliminateGemEarning() const;
  int matchGemEarning() const;
  int gemEarningMultiplier() const;
  int multipliedMatchGemEarning() const;
  bool didEarnEliminationGems() const { return matchStats().eliminateCount > 0; }
  int MedalRubyEarning(Medal medal) const;
  // Gold earned is scaled to the held gold's unit; spending and comparing are not.
  void AddGold(std::int64_t value);
  void SpendGold(std::int64_t value);
  bool CanAfford(std::int64_t value) const;
  // Pays for a rewarded video with tickets; false when the player holds none.
  bool SpendTicket(RewardVideoType type, int amount);

 private:
  // Everything the game state keeps of the stored profile, as it was before a change.
  struct StoredState {
    PlayerProfile profile;
    FormationState formation;
    LeagueManager leagues;
    AchievementManager achievements;
    EconomyState economy;
    bool shallShowLeagueComplete;
  };

  void LoadProfile();
  void LoadDailyRewardProfile();
  void StoreActiveDailyReward();
  void SetInterstitialFrequency();

  // Runs `change` as one store transaction, so that a program killed part-way leaves the
  // profile as it was before. Should `change` throw, the store undoes it, the values
  // kept here are put back as they were, so memory and store agree, and the exception
  // goes on. Should the store fail to take it (a write or the commit fails), the values
  // kept here are put back too: the game never shows what the profile does not hold.
  // A change made inside another is part of it.
  template <class Change>
  void ChangeProfile(Change&& change);
  StoredState SaveStoredState() const;
  void RestoreStoredState(StoredState state);
  // The operations' bodies, each run inside ChangeProfile by its public name.
  void BookMatchResult();
  void LogMatchAchievements();
  void CompleteLeague();
  void BuyCard(Currency currency);
  void ClaimCard();
  void StoreFormation();
  bool SelectEnvironment(int index);

  PlayerProfile profile_;
  MatchState match_;
  FormationState formation_;
  bool shallShowLeagueComplete_ = false;
  int profileChanges_ = 0;  // how deep in ChangeProfile
  mutable std::map<int, platform::Prefab> plainTemplates_;
};

template <class Change>
void Gamification::ChangeProfile(Change&& change) {
  if (profileChanges_ > 0) {
    change();
    return;
  }
  StoredState before = SaveStoredState();
  platform::StoreTransaction transaction;
  ++profileChanges_;
  try {
    change();
  } catch (...) {
    --profileChanges_;
    transaction.Abandon();
    RestoreStoredState(std::move(before));
    throw;
  }
  --profileChanges_;
  if (transaction.Live() && !transaction.Commit()) {
    platform::Log::Warning("the profile did not take the change; the game keeps what the profile holds");
    RestoreStoredState(std::move(before));
  }
}

// The running scene's game state, or none outside one.
inline Gamification* Game() { return Gamification::Instance(); }

}  // namespace Quillon
