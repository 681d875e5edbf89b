/*
 * Answers what is on the scene's screen and presses its buttons by name. The pop-up, calendar and
 * board questions go through one cached controller and give false or null when there is none.
 * TapButton starts from PressableButton, so a hidden or disabled button is refused before a tap is
 * tried.
 */
#include "app/common/ScreenTaps.h"

#include "game/ui/DailyRewardController.h"
#include "game/ui/UIController.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace stompfest {

Quillon::UIController* ScreenController() {
  // Asked in every frame by the runner's waits: the search through the scene's
  // components is made again only once the scene that held it is gone.
  static platform::Ref<Quillon::UIController> screen;
  // While no controller has been found the reference tests false, so a scene without one is
  // searched again on the next call.
  if (!screen) screen = platform::FrameLoop::Current().scene().FindObjectOfType<Quillon::UIController>();
  return screen.get();
}

Quillon::DailyRewardController* Calendar() {
  const Quillon::UIController* screen = ScreenController();
  return screen && screen->dailyRewardController
             ? screen->dailyRewardController->GetComponent<Quillon::DailyRewardController>()
             : nullptr;
}

bool IsPopUpOpen(Quillon::PopUpType type) {
  const Quillon::UIController* screen = ScreenController();
  return screen && screen->IsPopUpOpen(type);
}

bool IsMergeBoardShown() {
  const Quillon::UIController* screen = ScreenController();
  return screen && screen->mergeManager && screen->mergeManager->activeInHierarchy();
}

platform::Button* PressableButton(const char* name) {
  platform::GameObject* object = platform::GameObject::Find(name);
  if (!object || !object->activeInHierarchy()) return nullptr;
  platform::Button* button = object->GetComponent<platform::Button>();
  return button && button->IsInteractable() ? button : nullptr;
}

bool TapButton(const char* name) {
  platform::Button* button = PressableButton(name);
  if (!button) return false;
  platform::EventSystem* events = platform::EventSystem::current();
  // Tap looks for its target by name; if it reports false, the button already checked above is
  // pressed.
  if (events && events->Tap(name)) return true;
  button->Press();
  return true;
}

}  // namespace stompfest
