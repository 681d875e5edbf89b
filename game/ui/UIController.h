#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/arena/ArenaTypes.h"
#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"
#include "game/ui/UiTypes.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"

namespace platform {
class Camera;
class FloatingJoystick;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace Quillon {

class ActiveDailyReward;
class Character;
class DeathMatchClock;
class EarningsController;
class Enemy;
class HeaderCardDeck;
class MergeManager;
class MatchAlert;
class PopUp;
class PowerBar;

// The one owner of the game's screen: the match's heads-up display (the player's power
// bar, a bar over every opponent, the participant counter, alerts and the banner), the
// game menu between matches with its badges, and the registry of pop-ups. It turns the
// bus's game events and refresh flags into screen changes and runs the short timed
// sequences that open and close a match on screen.
class UIController : public platform::Component {
 public:
  // Scene references; any of them may be missing, which leaves its part of the screen out.
  PowerBar* playerPowerBar = nullptr;
  platform::GameObject* miniMap = nullptr;
  platform::GameObject* tapBlocker = nullptr;
  platform::FloatingJoystick* floatingJoystick = nullptr;
  platform::GameObject* floatingJoystickBg = nullptr;
  platform::Text* participantCountTxt = nullptr;
  DeathMatchClock* deathMatchClock = nullptr;
  platform::GameObject* alertBox = nullptr;
  platform::Text* alertBoxTxt = nullptr;
  platform::GameObject* processIndicator = nullptr;
  platform::GameObject* usernameBox = nullptr;
  platform::GameObject* gameMenu = nullptr;
  // In scene order: environment shop, card collection, leagues, settings, achievements,
  // daily rewards.
  std::vector<platform::GameObject*> gameMenuButtons;
  platform::Text* leagueCountTxt = nullptr;
  platform::GameObject* leagueBadge = nullptr;
  platform::Text* leagueTxt = nullptr;
  platform::GameObject* environmentBadge = nullptr;
  platform::GameObject* achievementBadge = nullptr;
  platform::Text* achievementCountTxt = nullptr;
  platform::GameObject* dailyRewardBadge = nullptr;
  ActiveDailyReward* activeDailyReward = nullptr;
  platform::Transform* powerBarContainer = nullptr;
  platform::Transform* announceContainer = nullptr;
  platform::Prefab powerBarTemplate;  // a root holding a PowerBar
  EarningsController* earningsController = nullptr;
  HeaderCardDeck* headerCardDeck = nullptr;  // the waiting cards in the header
  // The between-matches screens; a screen the game does not have yet stays null, its
  // menu button hidden, and the merge board's place is taken by the level start.
  platform::GameObject* mergeManager = nullptr;
  platform::GameObject* leagueController = nullptr;
  platform::GameObject* achievementController = nullptr;
  platform::GameObject* dailyRewardController = nullptr;
  platform::GameObject* playerGemFx = nullptr;
  platform::Text* playerGemFxTxt = nullptr;
  MatchAlert* matchAlert = nullptr;
  platform::GameObject* tutorialAlert = nullptr;
  platform::Text* tutorialTitleTxt = nullptr;
  platform::Text* tutorialMessageTxt = nullptr;
  platform::GameObject* promptAlert = nullptr;
  platform::Text* promptMessageTxt = nullptr;
  platform::Camera* mainCamera = nullptr;  // the scene's main camera when not set
  platform::RectTransform* canvasRt = nullptr;  // the controller's own rectangle when not set

  // Opponents' bars, in a flat list with room for a crowded arena: an entry or an
  // elimination in play takes no memory.
  std::vector<std::pair<const Enemy*, PowerBar*>> powerBars;
  std::vector<PowerBar*> powerBarPool;
  static constexpr std::size_t kPowerBarRoom = 64;
  std::map<PopUpType, PopUp*> popUpLib;

  static constexpr float kAlertSeconds = 2;
  static constexpr float kJoystickResizeDelay = 2;
  static constexpr float kEliminatedEndDelay = 2;
  static constexpr float kDeathMatchEndDelay = 3;
  // The point over the player's creature, in its own space, where its bar is drawn.
  static constexpr glm::vec3 kPlayerBarLocation{0, 3.2f, 0};

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Registry.
  PopUp* popUp(PopUpType type) const;
  bool IsPopUpOpen(PopUpType type) const;
  void ShowPopUp(PopUpType type);
  void HidePopUp(PopUpType type);
  void PopUpHandler(PopUpType type, bool state);

  // The bus's channels.
  void RefreshHandler(UIRefreshType refreshType);
  void GameEventHandler(GameEventType eventType);
  void BonusHandler(Character* character, BonusType type);
  void AlertHandler(const std::string& message);
  void TutorialAlertHandler(const std::string& title, const std::string& message);
  void PromptAlertHandler(const std::string& message);
  void ButtonHandler(platform::GameObject& sender);

  // Opening and closing a match on screen.
  void ShowLevelStart();
  // The merge board, or while the game has none, the next match's level start.
  void ShowMergeManager();
  platform::Routine ShowLevelEnd(float delay);
  platform::Routine TutorialComplete();
  platform::Routine ShowGemFX();

  // Opponents' bars, called by the character manager.
  void CreatePowerBar(const Enemy& enemy);
  void PoolPowerBar(const Enemy& enemy);
  void UpdatePowerBarPositions(const std::vector<Enemy*>& enemies);
  PowerBar* powerBarOf(const Enemy& enemy) const;
  glm::vec2 Convert3DPosition(const glm::vec3& pos) const;

  void SwitchGameMenu(bool state);
  void SwitchCollectorsVisibility(bool state);
  void CheckAchievementsPopUp();
  void HideAchievementsPopUp();
  void ResizeJoystick();
  void RefreshEnvironmentBadge();
  void RefreshLeagueBadge();
  void RefreshAchievementBadge();
  void RefreshDailyRewardBadge();

  // 1 (match the height) on screens wider than a 9:16 portrait, 0 (the width) otherwise.
  static float CanvasMatchFor(int width, int height);
  // Whether a menu button leads to a screen the game has; the others stay hidden.
  bool HasScreenFor(const std::string& buttonName) const;
  bool isAlertShown() const;
  // The merge board's controller, whether it is shown or not; null without a board.
  MergeManager* mergeBoard() const;
  std::size_t queuedAlerts() const { return alertQueue_.size(); }

 private:
  void RegisterPopUps(platform::Transform* container);
  void ApplyCanvasMatch();
  void FollowPlayerWithItsBar();
  platform::Routine ResizeJoystickLater();
  platform::Routine ShowQueuedAlerts();
  void PlayTapFeedback(const std::string& buttonName);
  void SetShown(platform::GameObject* object, bool shown);
  void SetLeagueCaption();
  void OpenPauseOnRequest();

  std::deque<std::string> alertQueue_;
  bool alertRoutineRunning_ = false;
  glm::ivec2 matchedScreen_{0, 0};
  Subscription tutorialAlerts_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace Quillon
