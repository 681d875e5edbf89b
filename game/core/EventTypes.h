#pragma once

namespace Quillon {

// What happened in the game; the value is what components switch on.
enum class GameEventType {
  None = 0,
  PrepareForMatch = 1,
  ShallStartMatch = 2,
  DidCompleteShrink = 3,
  PlayerShallUpgrade = 4,
  PlayerDidGetEliminated = 5,
  PlayerDidWin = 6,
  DeathMatchOver = 7,
  CleanUpMatch = 8,
  PrepareForRestart = 9,
  BonusWasCollected = 10,
  ShowBattleRoyale = 11,
  HideBattleRoyale = 12,
  UpdateMiniMap = 13,
  ShowCharacterCard = 14,
  ShowMergeManager = 15,
  ShowEliminationGemEarning = 16,
  DidUnlockSlot = 17,
  DidCompleteLevelEndEarnings = 18,
  ActivateTapBlocker = 19,
  DeactivateTapBlocker = 20,
  UpdateSlotsWithFormation = 21,
  UpdateEnvironment = 22,
  ShowGameMenu = 23,
  HideGameMenu = 24,
  CheckAchievementsPopUp = 25,
  HideAchievementsPopUp = 26,
  ShowDailyRewardClaim = 27,
  RefreshCardDeck = 28,
  ShowProcessIndicator = 29,
  HideProcessIndicator = 30,
  RehreshMergeManagerSlots = 31,  // spelled so since the first release
  DidCompleteTutorial = 32,
  DidCollectSpecialGoldOffer = 33,
  TutorialComplete = 34,
  CheckRemoteConfig = 35,
  ShowDeveloperLog = 36,
  DidCollectTicketEarnings = 37,
};

const char* GameEventTypeName(GameEventType type);

// Which parts of the interface must redraw, as bit flags. None has a bit of its own
// and All is every bit, None's included.
enum class UIRefreshType : int {
  None = 1,
  MatchLevel = 2,
  PlayerLevel = 4,
  Collection = 8,
  ParticipantCount = 16,
  GameInterface = 32,
  Earnings = 64,
  Environments = 128,
  Leagues = 256,
  Achievements = 512,
  ActiveDailyReward = 1024,
  RefreshCardDeck = 2048,
  RefreshRewardVideoButtons = 4096,
  RefreshMergeRewardVideoButtons = 8192,
  All = 16383,
};

constexpr UIRefreshType operator|(UIRefreshType a, UIRefreshType b) {
  return static_cast<UIRefreshType>(static_cast<int>(a) | static_cast<int>(b));
}
// True when every bit of flag is in value.
constexpr bool HasFlag(UIRefreshType value, UIRefreshType flag) {
  return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class SoundEventType {
  None = 0,
  CollectStandard = 1,
  CollectCharacterPiece = 2,
  Evolve = 3,
  EliminateEnemy = 4,
  EliminatedByEnemy = 5,
  EliminatedByBattleRoyale = 6,
  CollectSpeedBoost = 7,
  CollectShield = 8,
  ButtonTap = 9,
  GoldPurchase = 10,
  CardMerge = 11,
  GemCollect = 12,
  CardDrop = 13,
  SlotUnlock = 14,
  CompleteLeague = 15,
  DeathMatchStarted = 16,
  AutoMergeAward = 17,
};

// The category of an analytics event.
enum class AnalyticsType {
  None = 0,
  MergeActions = 1,
  MatchActions = 2,
  AdAction = 3,
  UIActions = 4,
  Achievement = 5,
  DailyReward = 6,
  Tutorial = 7,
  Purchase = 8,
  BugTracker = 9,
  TicketActions = 10,
};

const char* AnalyticsTypeName(AnalyticsType type);

}  // namespace Quillon
