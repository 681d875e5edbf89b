// The settings pop-up: the haptic and sound switches, the version, the privacy page.
// Opened while a match runs it is also the pause screen: the game's time stands still
// until it closes, and the player may resume or leave the match.
#include <string>

#include "game/arena/CharacterManager.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/ui/PopUp.h"
#include "platform/core/Application.h"
#include "platform/core/OpenUrl.h"
#include "platform/core/Settings.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
std::string JoinedCohorts() {
  std::string joined;
  for (const std::string& cohort : Config::cohorts) {
    if (!joined.empty()) joined += "-";
    joined += cohort;
  }
  return joined;
}
}  // namespace

void PopUp::OpenSettings() {
  if (appVersionTxt) appVersionTxt->setText("v-" + platform::Application::version());
  if (cohortTxt) {
    cohortTxt->gameObject().SetActive(platform::Application::isDevelopmentBuild());
    cohortTxt->setText(JoinedCohorts());
  }
  UpdateSettingsSwitches();

  const bool pausing = Config::isMatchActive();
  SetActive(resumeBtn, pausing);
  SetActive(leaveMatchBtn, pausing);
  if (pausing) {
    // The game menu is already closed during a match; the pop-up only stops the clock.
    pausedTimeScale_ = platform::Time::timeScale();
    platform::Time::setTimeScale(0);
  } else {
    pausedTimeScale_ = -1;
    Raise(GameEventType::HideGameMenu);
  }
}

void PopUp::CloseSettings() {
  if (isPausingMatch()) {
    platform::Time::setTimeScale(pausedTimeScale_);
    pausedTimeScale_ = -1;
    return;
  }
  Raise(GameEventType::ShowGameMenu);
}

void PopUp::UpdateSettingsSwitches() {
  if (switchSprites.size() < 2) return;
  const bool states[] = {Config::isHapticFeedbackEnabled(), Config::isSoundOn()};
  for (std::size_t i = 0; i < switchImages.size() && i < 2; ++i)
    if (switchImages[i]) switchImages[i]->setSprite(switchSprites[states[i] ? 1 : 0]);
}

bool PopUp::SettingsButton(const std::string& name) {
  if (name == "HapticToggle") {
    Config::setIsHapticFeedbackEnabled(!Config::isHapticFeedbackEnabled());
    UpdateSettingsSwitches();
  } else if (name == "SoundToggle") {
    Config::setIsSoundOn(!Config::isSoundOn());
    UpdateSettingsSwitches();
  } else if (name == "PrivacyPolicyBtn") {
    if (platform::Application::isDevelopmentBuild()) {
      Raise(GameEventType::ShowDeveloperLog);
    } else {
      platform::OpenUrl(platform::Settings::GetString("privacyPolicyUrl", ""));
    }
  } else if (name == "ResumeBtn") {
    Hide();
  } else if (name == "LeaveMatchBtn") {
    Hide();
    LeaveMatch();
  } else {
    return false;
  }
  return true;
}

// Leaving ends the match for the player as being eliminated would: ranked where he
// stands, the level-end screens follow.
void PopUp::LeaveMatch() {
  if (!Config::isMatchActive() || !Config::isPlayerAlive) return;
  CharacterManager* manager = CharacterManager::Instance();
  if (manager && manager->player) manager->player->DidGetEliminated("", EliminationType::None);
}

}  // namespace Quillon
