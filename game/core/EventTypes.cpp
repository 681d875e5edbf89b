/*
 * Turns event and analytics enumerators into text through two independent switches, one per enum.
 * Neither function keeps state or allocates: each returns a string literal, so the pointer stays
 * valid for the whole run and must not be freed. The text repeats the enumerator's spelling, so
 * renaming one in the header means changing its case and its string here too. A value without a
 * case falls out of the switch to a shared fallback word.
 */
#include "game/core/EventTypes.h"

namespace Quillon {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a new event that was given no name here.
const char* GameEventTypeName(GameEventType type) {
  switch (type) {
    case GameEventType::None: return "None";
    case GameEventType::PrepareForMatch: return "PrepareForMatch";
    case GameEventType::ShallStartMatch: return "ShallStartMatch";
    case GameEventType::DidCompleteShrink: return "DidCompleteShrink";
    case GameEventType::PlayerShallUpgrade: return "PlayerShallUpgrade";
    case GameEventType::PlayerDidGetEliminated: return "PlayerDidGetEliminated";
    case GameEventType::PlayerDidWin: return "PlayerDidWin";
    case GameEventType::DeathMatchOver: return "DeathMatchOver";
    case GameEventType::CleanUpMatch: return "CleanUpMatch";
    case GameEventType::PrepareForRestart: return "PrepareForRestart";
    case GameEventType::BonusWasCollected: return "BonusWasCollected";
    case GameEventType::ShowBattleRoyale: return "ShowBattleRoyale";
    case GameEventType::HideBattleRoyale: return "HideBattleRoyale";
    case GameEventType::UpdateMiniMap: return "UpdateMiniMap";
    case GameEventType::ShowCharacterCard: return "ShowCharacterCard";
    case GameEventType::ShowMergeManager: return "ShowMergeManager";
    case GameEventType::ShowEliminationGemEarning: return "ShowEliminationGemEarning";
    case GameEventType::DidUnlockSlot: return "DidUnlockSlot";
    case GameEventType::DidCompleteLevelEndEarnings: return "DidCompleteLevelEndEarnings";
    case GameEventType::ActivateTapBlocker: return "ActivateTapBlocker";
    case GameEventType::DeactivateTapBlocker: return "DeactivateTapBlocker";
    case GameEventType::UpdateSlotsWithFormation: return "UpdateSlotsWithFormation";
    case GameEventType::UpdateEnvironment: return "UpdateEnvironment";
    case GameEventType::ShowGameMenu: return "ShowGameMenu";
    case GameEventType::HideGameMenu: return "HideGameMenu";
    case GameEventType::CheckAchievementsPopUp: return "CheckAchievementsPopUp";
    case GameEventType::HideAchievementsPopUp: return "HideAchievementsPopUp";
    case GameEventType::ShowDailyRewardClaim: return "ShowDailyRewardClaim";
    case GameEventType::RefreshCardDeck: return "RefreshCardDeck";
    case GameEventType::ShowProcessIndicator: return "ShowProcessIndicator";
    case GameEventType::HideProcessIndicator: return "HideProcessIndicator";
    // The string copies the enumerator's spelling letter for letter, so a search for either one
    // finds both.
    case GameEventType::RehreshMergeManagerSlots: return "RehreshMergeManagerSlots";
    case GameEventType::DidCompleteTutorial: return "DidCompleteTutorial";
    case GameEventType::DidCollectSpecialGoldOffer: return "DidCollectSpecialGoldOffer";
    // Separate from DidCompleteTutorial above: the two have different values, 34 and 32, and keep
    // different names.
    case GameEventType::TutorialComplete: return "TutorialComplete";
    case GameEventType::CheckRemoteConfig: return "CheckRemoteConfig";
    case GameEventType::ShowDeveloperLog: return "ShowDeveloperLog";
    case GameEventType::DidCollectTicketEarnings: return "DidCollectTicketEarnings";
  }
  // Reached by a number cast to the enum that matches no case, such as 38, one past the last
  // event. The result is therefore never null. None does not end here, as it has its own case.
  return "Unknown";
}

// Works as GameEventTypeName does, over the analytics categories 0 to 10.
const char* AnalyticsTypeName(AnalyticsType type) {
  switch (type) {
    case AnalyticsType::None: return "None";
    case AnalyticsType::MergeActions: return "MergeActions";
    case AnalyticsType::MatchActions: return "MatchActions";
    case AnalyticsType::AdAction: return "AdAction";
    case AnalyticsType::UIActions: return "UIActions";
    case AnalyticsType::Achievement: return "Achievement";
    case AnalyticsType::DailyReward: return "DailyReward";
    case AnalyticsType::Tutorial: return "Tutorial";
    case AnalyticsType::Purchase: return "Purchase";
    case AnalyticsType::BugTracker: return "BugTracker";
    case AnalyticsType::TicketActions: return "TicketActions";
  }
  // A cast value such as 11 ends here, so the caller still gets a printable word.
  return "Unknown";
}

}  // namespace Quillon
