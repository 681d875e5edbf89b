#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/config/RemoteConfig.h"
#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"
#include "game/services/AdTypes.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"

namespace Quillon {

class UIController;

// The scene driver: starts the game, keeps the frame rate, turns match events into
// the calls that prepare, start and end a match, grants rewards, filters analytics
// and throws out a player who left a match for too long.
class Engine : public platform::Component {
 public:
  // Scene references.
  platform::Ref<UIController> uiController;  // its pop-ups and screens are reached through it
  platform::Ref<platform::GameObject> environment;
  std::vector<platform::Prefab> environmentTemplates;
  platform::Ref<RemoteConfig> remoteConfig;

  bool isPaused = false;
  int pauseTime = 0;

  // The screen the build-up ended on, for the screens that show it.
  enum class BuildUpScreen { None, LevelStart, MergeBoard };
  BuildUpScreen buildUpScreen = BuildUpScreen::None;
  bool buildUpComplete = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

  void GameEventHandler(GameEventType eventType);
  void AdRewardEventHandler(RewardVideoType type);
  void TicketRewardEventHandler(RewardVideoType type);
  void AnalyticsEventHandler(AnalyticsType type, const std::string& eventAction, const std::string& eventLabel,
                             int eventValue);

  void StartMatch();
  void RewardEventHandler(RewardVideoType rewardVideoType, bool isTicketReward);

  platform::Routine PrepareForBuildUp();
  platform::Routine LoadEnvironment(int index);
  platform::Routine ReloadScene();

  // The design event an analytics event becomes, or none when it is filtered out.
  static std::optional<std::string> DesignEventName(AnalyticsType type, const std::string& eventAction,
                                                    const std::string& eventLabel, int eventValue);

  static constexpr int kTargetFrameRate = 60;
  static constexpr int kKickOutSeconds = 5;  // away longer than this ends the match
  static constexpr float kLoadingAlertSeconds = 0.6f;  // the loading message's least time on screen

 private:
  std::vector<Subscription> subscriptions_;
};

}  // namespace Quillon
