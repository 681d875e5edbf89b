/*
 * Connects the game's events to the canvas: menu, badges, pop-ups, the player's bar and alerts.
 * Awake subscribes to the event buses and indexes the pop-ups by type; Start then decides which
 * menu buttons show, which depends on that index. Afterwards RefreshHandler redraws the parts
 * named by the bits of each refresh event, while Update and LateUpdate handle the window's shape,
 * the pause key and the bar over the player. Badges and captions are read from the Gamification
 * instance, and most of the code tolerates its absence.
 */
#include "game/ui/UIController.h"

#include "game/arena/CharacterManager.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/MergeManager.h"
#include "game/ui/ActiveDailyReward.h"
#include "game/ui/EarningsController.h"
#include "game/ui/HeaderCardDeck.h"
#include "game/ui/MatchAlert.h"
#include "game/ui/PopUp.h"
#include "game/ui/PowerBar.h"
#include "game/ui/ScreenProjection.h"
#include "platform/core/Application.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
// The menu's buttons by position, as the scene lays them out.
constexpr std::size_t kLeaguesButton = 2, kSettingsButton = 3, kAchievementsButton = 4, kDailyRewardsButton = 5;

// Zero also stands for no game instance and for achievements switched off, so callers need no
// checks of their own.
int ClaimableAchievements() {
  const Gamification* game = Gamification::Instance();
  return game && Config::achievementsEnabled() ? game->achievementManager.claimableCount() : 0;
}
}  // namespace

float UIController::CanvasMatchFor(int width, int height) {
  // Wider than the portrait reference the layout would run off the top and bottom.
  return height > 0 && static_cast<float>(width) / static_cast<float>(height) > 9.0f / 16.0f ? 1.0f : 0.0f;
}

void UIController::Awake() {
  powerBars.reserve(kPowerBarRoom);
  powerBarPool.reserve(kPowerBarRoom);
  // The returned subscriptions are kept as members because OnDestroy ends them by clearing the
  // list.
  subscriptions_.push_back(EventManager::gameEvent.Subscribe(this, &UIController::GameEventHandler));
  subscriptions_.push_back(EventManager::uiRefreshEvent.Subscribe(this, &UIController::RefreshHandler));
  subscriptions_.push_back(EventManager::bonusEvent.Subscribe(this, &UIController::BonusHandler));
  subscriptions_.push_back(EventManager::alertEvent.Subscribe(this, &UIController::AlertHandler));
  subscriptions_.push_back(EventManager::promptAlertEvent.Subscribe(this, &UIController::PromptAlertHandler));
  subscriptions_.push_back(EventManager::popUpEvent.Subscribe(this, &UIController::PopUpHandler));
  // Bound to the alert object itself, so these events do not pass through this class, yet the
  // subscription is released along with the others.
  if (matchAlert) subscriptions_.push_back(EventManager::matchAlertEvent.Subscribe(matchAlert, &MatchAlert::AlertHandler));
  if (Config::matchTutorialActive)
    tutorialAlerts_ = EventManager::tutorialAlertEvent.Subscribe(this, &UIController::TutorialAlertHandler);

  // A camera or rectangle assigned beforehand is kept; these are only fallbacks.
  if (!mainCamera) mainCamera = platform::Camera::main();
  if (!canvasRt) canvasRt = gameObject().GetComponent<platform::RectTransform>();
  ApplyCanvasMatch();

  // The first pop-up of a type wins; the overlay ones come after the regular ones.
  RegisterPopUps(transform().Find("PopUps"));
  RegisterPopUps(transform().Find("OverlayPopUps"));
}

// Looks at direct children only, and a missing container adds nothing. try_emplace leaves an
// existing entry alone, which is why the order of the two calls in Awake decides between pop-ups
// of the same type.
void UIController::RegisterPopUps(platform::Transform* container) {
  if (!container) return;
  for (platform::Transform* child : container->children())
    if (PopUp* found = child->gameObject().GetComponent<PopUp>()) popUpLib.try_emplace(found->type, found);
}

void UIController::ApplyCanvasMatch() {
  const glm::ivec2 screen(platform::Screen::width(), platform::Screen::height());
  // Called every frame, so the canvas is touched only when the width or height differs from the
  // last one seen.
  if (screen == matchedScreen_) return;
  matchedScreen_ = screen;
  if (platform::Canvas* canvas = gameObject().GetComponent<platform::Canvas>())
    canvas->setMatchWidthOrHeight(CanvasMatchFor(screen.x, screen.y));
}

void UIController::Start() {
  RefreshLeagueBadge();
  SetShown(leagueBadge, true);
  for (std::size_t i = 0; i < gameMenuButtons.size(); ++i) {
    platform::GameObject* button = gameMenuButtons[i];
    if (!button) continue;
    // Buttons without a rule below keep the state they were built with.
    bool shown = button->activeSelf();
    if (i == kLeaguesButton || i == kSettingsButton) shown = true;
    if (i == kAchievementsButton) shown = Config::achievementsEnabled();
    if (i == kDailyRewardsButton) shown = Config::dailyRewardsEnabled();
    // Whatever the rules say, a button whose screen is absent stays hidden, so it cannot lead
    // nowhere. This needs the pop-ups registered in Awake.
    button->SetActive(shown && HasScreenFor(button->name()));
  }
  SwitchGameMenu(true);
  StartCoroutine(ResizeJoystickLater());
}

// Ends the subscriptions so that no event calls a handler on this object once it is gone.
void UIController::OnDestroy() {
  subscriptions_.clear();
  tutorialAlerts_.Reset();
}

void UIController::OnDisable() {
  // Its routines stop with it; the waiting messages are shown once it is back.
  alertRoutineRunning_ = false;
  // The routine that would have hidden the box no longer runs, so it is hidden here.
  SetShown(alertBox, false);
}

void UIController::OnEnable() {
  // The flag prevents a second routine from working through the same queue.
  if (!alertQueue_.empty() && !alertRoutineRunning_) StartCoroutine(ShowQueuedAlerts());
}

void UIController::Update() {
  // A desktop window changes shape; a phone's screen does not, so this changes nothing there.
  ApplyCanvasMatch();
  OpenPauseOnRequest();
}

void UIController::LateUpdate() { FollowPlayerWithItsBar(); }

void UIController::FollowPlayerWithItsBar() {
  // Over the player's head wherever the camera has it, as the opponents' bars are.
  if (!playerPowerBar || !playerPowerBar->gameObject().activeSelf() || !platform::Pictures::drawn()) return;
  const CharacterManager* manager = CharacterManager::Instance();
  if (!manager || !manager->player) return;
  // The bar's place is a point in the player's own space, so it moves, turns and scales with the
  // player before being projected.
  const glm::vec3 head = manager->player->transform().TransformPoint(kPlayerBarLocation);
  playerPowerBar->setPos(Convert3DPosition(head));
}

void UIController::OpenPauseOnRequest() {
  // Escape (a gamepad's Start arrives as the same key) pauses a match on the Settings pop-up.
  if (!platform::Input::GetKeyDown(platform::KeyCode::Escape) || !Config::isMatchActive()) return;
  // The key only opens Settings; pressed while that pop-up is showing, it does nothing here.
  if (!IsPopUpOpen(PopUpType::Settings)) ShowPopUp(PopUpType::Settings);
}

platform::Routine UIController::ResizeJoystickLater() {
  co_await platform::WaitForSeconds(kJoystickResizeDelay);
  ResizeJoystick();
}

void UIController::ResizeJoystick() {
  // A rectangle without width has no usable size yet, and copying it would leave the joystick no
  // area.
  if (!floatingJoystick || !canvasRt || canvasRt->rect().width <= 0) return;
  if (auto* area = floatingJoystick->gameObject().GetComponent<platform::RectTransform>()) {
    // With both anchors on the centre point, the size delta set below is the area's full size, not
    // an addition to the parent's.
    area->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    area->setAnchoredPosition({0, 0});
    area->setSizeDelta(canvasRt->rect().size());
  }
}

// ---- pop-ups ----

PopUp* UIController::popUp(PopUpType type) const {
  // Null for a type that was never registered. Showing or hiding such a type does nothing, and
  // IsPopUpOpen reports false.
  const auto found = popUpLib.find(type);
  return found == popUpLib.end() ? nullptr : found->second;
}

bool UIController::IsPopUpOpen(PopUpType type) const {
  const PopUp* shown = popUp(type);
  // Reads the pop-up's own active flag, not whether its parents are active.
  return shown && shown->gameObject().activeSelf();
}

void UIController::ShowPopUp(PopUpType type) {
  if (PopUp* shown = popUp(type)) shown->gameObject().SetActive(true);
}

void UIController::HidePopUp(PopUpType type) {
  if (PopUp* shown = popUp(type)) shown->gameObject().SetActive(false);
}

void UIController::PopUpHandler(PopUpType type, bool state) {
  if (state)
    ShowPopUp(type);
  else
    HidePopUp(type);
}

// ---- refreshes ----

void UIController::RefreshHandler(UIRefreshType refreshType) {
  const Gamification* game = Gamification::Instance();
  // One event can carry several requests as bits: a value of 5 matches the bits 1 and 4 and runs
  // both branches.
  const auto has = [refreshType](UIRefreshType bit) { return (static_cast<int>(refreshType) & static_cast<int>(bit)) != 0; };
  const bool mergeBoardShown = mergeManager && mergeManager->activeSelf();

  if (has(UIRefreshType::PlayerLevel) && playerPowerBar && game) playerPowerBar->setLevel(game->playerLevel());
  if (has(UIRefreshType::Collection) && playerPowerBar && game) {
    playerPowerBar->setCollectionLabel(game->collectionLabel());
    playerPowerBar->setFillRate(game->collectionFillRate());
  }
  if (has(UIRefreshType::ParticipantCount) && participantCountTxt && game)
    participantCountTxt->setText(std::to_string(game->activeParticipantCount()));
  // Null while the merge board is hidden, so the board's buttons are refreshed only when they can
  // be seen.
  MergeManager* shownBoard = mergeBoardShown ? mergeBoard() : nullptr;
  if (has(UIRefreshType::Earnings)) {
    if (earningsController) earningsController->Refresh();
    if (headerCardDeck) headerCardDeck->UpdatePosition();
    // While neither is showing, the badge may lag behind the earnings; SwitchGameMenu brings it up
    // to date when the menu returns.
    if (mergeBoardShown || IsPopUpOpen(PopUpType::End)) RefreshEnvironmentBadge();
    if (shownBoard) shownBoard->UpdatePurchaseButton();
  }
  if (has(UIRefreshType::Environments) && IsPopUpOpen(PopUpType::EnvironmentShop))
    popUp(PopUpType::EnvironmentShop)->RefreshEnvironmentShop();
  if (has(UIRefreshType::Achievements)) RefreshAchievementBadge();
  if (has(UIRefreshType::Leagues)) RefreshLeagueBadge();
  if (has(UIRefreshType::ActiveDailyReward)) {
    if (activeDailyReward) activeDailyReward->Refresh();
    RefreshDailyRewardBadge();
  }
  if (has(UIRefreshType::RefreshCardDeck)) {
    if (headerCardDeck) headerCardDeck->Refresh();
    if (shownBoard) shownBoard->UpdatePurchaseButton();
    RefreshDailyRewardBadge();
  }
  if (has(UIRefreshType::RefreshRewardVideoButtons) && IsPopUpOpen(PopUpType::End))
    popUp(PopUpType::End)->RefreshEndRewardVideoButtons();
  // Either bit is enough, and testing them together refreshes the board once when both are set.
  if (shownBoard && (has(UIRefreshType::RefreshRewardVideoButtons) || has(UIRefreshType::RefreshMergeRewardVideoButtons)))
    shownBoard->RefreshRewardVideoButtons();
  // Runs for every refresh, whatever its bits.
  SetLeagueCaption();
}

void UIController::SetLeagueCaption() {
  if (const Gamification* game = Gamification::Instance(); game && leagueTxt)
    leagueTxt->setText("LEAGUE " + std::to_string(game->league()));
}

// ---- menu and badges ----

bool UIController::HasScreenFor(const std::string& buttonName) const {
  // Matched against the object names of the menu buttons, so renaming one in the scene means
  // changing it here; a name not listed counts as having a screen.
  if (buttonName == "SettingsBtn") return popUp(PopUpType::Settings) != nullptr;
  if (buttonName == "CardCollectionBtn") return popUp(PopUpType::CardCollection) != nullptr;
  if (buttonName == "EnvironmentShopBtn") return popUp(PopUpType::EnvironmentShop) != nullptr;
  if (buttonName == "LeagueControllerBtn") return leagueController != nullptr;
  if (buttonName == "AchievementControllerBtn") return achievementController != nullptr;
  if (buttonName == "DailyRewardControllerBtn") return dailyRewardController != nullptr;
  return true;
}

void UIController::SwitchGameMenu(bool state) {
  SetShown(gameMenu, state);
  // Badges are brought up to date only on showing; hiding leaves them as they were.
  if (!state) return;
  RefreshEnvironmentBadge();
  RefreshLeagueBadge();
}

void UIController::SwitchCollectorsVisibility(bool state) {
  if (!earningsController) return;
  // Tickets need both the request and the config switch, while the card deck follows the request
  // alone.
  SetShown(earningsController->tickets, state && Config::isTicketEnabled());
  // When a header deck exists it handles its own visibility, and the plain object is switched only
  // in its absence.
  if (headerCardDeck)
    headerCardDeck->SwitchVisibility(state);
  else
    SetShown(earningsController->cardDeck, state);
}

void UIController::RefreshEnvironmentBadge() {
  const Gamification* game = Gamification::Instance();
  // Without a game instance the badge is hidden.
  SetShown(environmentBadge, game && game->ShallShowEnvironmentBadge());
}

void UIController::RefreshLeagueBadge() {
  if (const Gamification* game = Gamification::Instance(); game && leagueCountTxt)
    leagueCountTxt->setText(std::to_string(game->league()));
}

void UIController::RefreshAchievementBadge() {
  const int claimable = ClaimableAchievements();
  SetShown(achievementBadge, claimable > 0);
  // The text is written at zero as well, so the hidden badge holds no outdated number.
  if (achievementCountTxt) achievementCountTxt->setText(std::to_string(claimable));
}

void UIController::RefreshDailyRewardBadge() {
  // With daily rewards off, the badge keeps its present state.
  if (!Config::dailyRewardsEnabled()) return;
  const Gamification* game = Gamification::Instance();
  SetShown(dailyRewardBadge, game && game->hasClaimableDailyReward());
}

void UIController::CheckAchievementsPopUp() {
  if (Config::achievementsEnabled() && ClaimableAchievements() > 0)
    ShowPopUp(PopUpType::AchievementComplete);
}

void UIController::HideAchievementsPopUp() {
  if (IsPopUpOpen(PopUpType::AchievementComplete)) {
    HidePopUp(PopUpType::AchievementComplete);
    // Closing one completion looks for the next: while something is still claimable the pop-up
    // opens again, and it stays closed once the count reaches 0.
    CheckAchievementsPopUp();
  } else if (IsPopUpOpen(PopUpType::DailyRewardClaim)) {
    // Reached only when no achievement pop-up is open; the claim gives way to the daily reward
    // screen.
    HidePopUp(PopUpType::DailyRewardClaim);
    SetShown(dailyRewardController, true);
  }
}

void UIController::SetShown(platform::GameObject* object, bool shown) {
  // Skips objects already in the wanted state, so frequent refreshes do not switch them again.
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool UIController::isAlertShown() const { return alertBox && alertBox->activeSelf(); }

// ---- projection ----

glm::vec2 UIController::Convert3DPosition(const glm::vec3& pos) const {
  // Without a camera or canvas the answer is the screen's centre, the origin of these units.
  if (!mainCamera || !canvasRt) return {0, 0};
  // The namespace is spelled out because this member hides the free function of the same name.
  return Quillon::Convert3DPosition(*mainCamera, *canvasRt, pos);
}

}  // namespace Quillon
