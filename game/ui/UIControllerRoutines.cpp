/*
 * Plays the timed sequences around a match and manages the opponents' power bars. The ending
 * sequences hide the player's controls first, wait, and then send CleanUpMatch so that listeners
 * can clear the match. Bars move between powerBars, where each is paired with its enemy's address,
 * and powerBarPool, where hidden ones wait for reuse. CreatePowerBar and PoolPowerBar make those
 * moves, and UpdatePowerBarPositions refreshes the bars in use.
 */
#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/PopUp.h"
#include "game/ui/PowerBar.h"
#include "game/ui/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
constexpr float kGemSoundDelay = 0.35f;
// Counted from the sound, so the effect is visible for 0.35 + 1 = 1.35 seconds in all.
constexpr float kGemShownAfterSound = 1;
constexpr float kTutorialStepSeconds = 1;
}  // namespace

// ---- opening and closing a match ----

void UIController::ShowLevelStart() {
  // The start pop-up may already be open, because TutorialComplete opens it directly; the joystick
  // is resized in either case.
  if (!IsPopUpOpen(PopUpType::Start)) ShowPopUp(PopUpType::Start);
  ResizeJoystick();
}

// The delay leaves the final moment of the match in view before the end pop-up covers it: 2
// seconds after an elimination or a win, 3 after a death match.
platform::Routine UIController::ShowLevelEnd(float delay) {
  SetShown(playerPowerBar ? &playerPowerBar->gameObject() : nullptr, false);
  SetShown(floatingJoystickBg, false);
  co_await platform::WaitForSeconds(delay);
  ShowPopUp(PopUpType::End);
  SwitchCollectorsVisibility(true);
  Gamification* game = Gamification::Instance();
  if (game && game->shallShowLeagueComplete()) {
    ShowPopUp(PopUpType::LeagueComplete);
    // Clearing the flag makes the league pop-up appear once; without this the next match's end
    // would show it again. On this path the menu and the achievements check are left out.
    game->setShallShowLeagueComplete(false);
  } else {
    CheckAchievementsPopUp();
    SwitchGameMenu(true);
  }
  if (Bus()) Bus()->SendEvent(GameEventType::CleanUpMatch);
}

platform::Routine UIController::TutorialComplete() {
  Config::ResetInterstitial();
  // Cleared before the first wait, so a DidCompleteTutorial event arriving during the sequence
  // doesn't start it a second time.
  Config::matchTutorialActive = false;
  if (Gamification* game = Gamification::Instance()) game->setMatchStartTime(0);
  platform::PlayerPrefs::SetInt("DidCompleteTutorial", 1);
  if (Bus()) Bus()->SendEvent(GameEventType::TutorialComplete);
  SetShown(playerPowerBar ? &playerPowerBar->gameObject() : nullptr, false);
  SetShown(floatingJoystickBg, false);
  tutorialAlerts_.Reset();
  // A step's message still open (the guided match skipped over it) could never be
  // closed between matches.
  SetShown(tutorialAlert, false);
  co_await platform::WaitForSeconds(kTutorialStepSeconds);

  // Clean-up is sent after one second and the start pop-up follows a second later, which gives
  // listeners time to react in between.
  if (Bus()) Bus()->SendEvent(GameEventType::CleanUpMatch);
  co_await platform::WaitForSeconds(kTutorialStepSeconds);

  // Asks only while no name is stored; UsernameBox::SaveHandler writes this same key.
  if (Config::shallShowUsernameBox && !platform::PlayerPrefs::HasKey("Username")) SetShown(usernameBox, true);
  ShowPopUp(PopUpType::Start);
  // The guided match hid the minimap; the first real match starts from here, not from
  // the merge board, which would show it again.
  SetShown(miniMap, true);
  Config::ResetInterstitial();
}

platform::Routine UIController::ShowGemFX() {
  // The amount is written before the effect is shown, so the previous amount doesn't flash up.
  if (const Gamification* game = Gamification::Instance(); game && playerGemFxTxt)
    playerGemFxTxt->setText("+" + std::to_string(game->eliminateGemEarning()));
  SetShown(playerGemFx, true);
  co_await platform::WaitForSeconds(kGemSoundDelay);
  if (Bus()) Bus()->SendEvent(SoundEventType::GemCollect);
  co_await platform::WaitForSeconds(kGemShownAfterSound);
  SetShown(playerGemFx, false);
}

// ---- opponents' power bars ----

PowerBar* UIController::powerBarOf(const Enemy& enemy) const {
  for (const auto& [owner, bar] : powerBars)
    if (owner == &enemy) return bar;
  return nullptr;
}

void UIController::CreatePowerBar(const Enemy& enemy) {
  // A second call for the same enemy keeps its bar, so an enemy never holds two entries.
  if (powerBarOf(enemy)) return;
  PowerBar* bar = nullptr;
  if (!powerBarPool.empty()) {
    bar = powerBarPool.front();
    powerBarPool.erase(powerBarPool.begin());
  } else if (powerBarTemplate && powerBarContainer) {
    platform::GameObject& made = powerBarTemplate.Instantiate(powerBarContainer);
    made.transform().SetAsFirstSibling();
    bar = made.GetComponent<PowerBar>();
    if (!bar) return;
  } else {
    return;
  }
  // A reused bar still carries its last owner's values, so they are overwritten here. The bonus
  // isn't, because PoolPowerBar has already reset it.
  bar->gameObject().SetActive(true);
  bar->setLevel(enemy.level());
  bar->setCollectionLabel(enemy.collectionLabel());
  bar->setFillRate(enemy.fillRate());
  bar->setNicknameLabel(enemy.nickname);
  // A starting value only: the next UpdatePowerBarPositions that includes this enemy sets 2 or 0.
  bar->setPowerLevel(1);
  powerBars.emplace_back(&enemy, bar);
}

void UIController::PoolPowerBar(const Enemy& enemy) {
  if (PowerBar* bar = powerBarOf(enemy)) {
    bar->setBonusType(BonusType::None);
    bar->gameObject().SetActive(false);
    std::erase_if(powerBars, [&enemy](const auto& entry) { return entry.first == &enemy; });
    powerBarPool.push_back(bar);
  }
  // Runs even when the enemy had no bar, since the participant counter must follow the elimination
  // regardless.
  RefreshHandler(UIRefreshType::ParticipantCount);
}

void UIController::UpdatePowerBarPositions(const std::vector<Enemy*>& enemies) {
  const Gamification* game = Gamification::Instance();
  const CharacterManager* manager = CharacterManager::Instance();
  const Player* player = manager ? manager->player : nullptr;
  // Where a bar stands on screen matters only to a screen; what it says is kept either way.
  const bool placed = platform::Pictures::drawn();
  for (const Enemy* enemy : enemies) {
    PowerBar* bar = powerBarOf(*enemy);
    if (!bar) continue;
    if (placed) {
      // An enemy without a marker for its bar has the bar placed at its own origin.
      const platform::Transform& over = enemy->powerBarLocation ? *enemy->powerBarLocation : enemy->transform();
      bar->setPos(Convert3DPosition(over.position()));
    }
    if (game) bar->setCollection(enemy->collectedCount(), game->TargetPoint(enemy->level()));
    bar->setFillRate(enemy->fillRate());
    bar->setLevel(enemy->level());
    if (enemy->activeBonus() != BonusType::None) bar->setBonusRate(enemy->bonusRate);
    // 2 marks an enemy stronger than the player; 0 covers the rest, including the case without a
    // player.
    bar->setPowerLevel(player && enemy->IsStrongerThan(*player) ? 2 : 0);
  }
  // Outside the loop, so the player's bonus keeps updating when no enemies are left.
  if (player && playerPowerBar && player->activeBonus() != BonusType::None) playerPowerBar->setBonusRate(player->bonusRate);
}

}  // namespace Quillon
