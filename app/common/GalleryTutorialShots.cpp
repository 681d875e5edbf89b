#include "app/common/GalleryTutorialShots.h"

#include <string>
#include <vector>

#include "app/common/AutoplayBot.h"
#include "app/common/ScreenTaps.h"
#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "game/scene/MainScene.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"

namespace stompfest {

namespace {
using Quillon::TutorialManager;

constexpr const char* kCloseButton = "CloseTutorialBtn";

// The profile as a new player's: no match played, the guided match not done.
GalleryShot FirstLaunchAgain() {
  GalleryShot shot;
  shot.reloadsScene = true;
  shot.show = [] {
    if (Quillon::Gamification* game = Quillon::Gamification::Instance()) {
      game->setMatchCount(0);
      // A new player's board: one card of the first level, whatever slots are open.
      std::vector<int> formation = game->formation();
      for (int& card : formation) card = card > 0 ? 0 : card;
      if (!formation.empty()) formation[0] = 1;
      game->setFormation(formation);
      game->setPlayerStartLevel(1);  // the board's best card only ever raises it
      game->SaveFormation();
    }
    platform::PlayerPrefs::DeleteKey("DidCompleteTutorial");
    // The launch's settings are read once a run: set as a new launch on this profile reads them.
    Quillon::Config::matchTutorialActive = Quillon::Config::shallShowTutorial();
    platform::FrameLoop::Current().LoadScene(Quillon::kMainSceneName);
  };
  return shot;
}

// The level start of the first launch, which starts the guided match.
GalleryShot TutorialStartShot() {
  GalleryShot shot;
  shot.name = "tutorial-start";
  shot.ready = [] { return IsPopUpOpen(Quillon::PopUpType::Start); };
  shot.settleSeconds = 1.5;
  shot.hide = [] {
    TapButton("StartBattleBtn");
    platform::FrameLoop::Current().scene().CreateObject("GalleryBot").AddComponent<AutoplayBot>();
  };
  return shot;
}

// A step's message as it opens; the bot plays the step once it is closed. A step opened
// again (the bot strayed out of its circle) has its message closed at once.
GalleryShot StepShot(int step) {
  GalleryShot shot;
  shot.name = "tutorial-step-" + std::to_string(step);
  shot.ready = [step] {
    const TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial || !PressableButton(kCloseButton)) return false;
    if (tutorial->currentStep < step) TapButton(kCloseButton);
    return tutorial->currentStep == step;
  };
  shot.settleSeconds = 0.8;
  shot.hide = [] { TapButton(kCloseButton); };
  return shot;
}

// The cheer that completes the guided match, before it hands over to the first real match.
GalleryShot CompleteShot() {
  GalleryShot shot;
  shot.name = "tutorial-complete";
  shot.ready = [] {
    const TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->isTutorialComplete;
  };
  shot.settleSeconds = 0.5;
  return shot;
}
}  // namespace

std::vector<GalleryShot> TutorialGalleryShots() {
  std::vector<GalleryShot> shots{FirstLaunchAgain(), TutorialStartShot()};
  for (int step = 1; step <= TutorialManager::kStepCount; ++step) shots.push_back(StepShot(step));
  shots.push_back(CompleteShot());
  return shots;
}

}  // namespace stompfest
