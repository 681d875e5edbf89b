#include "game/scene/ScreenScene.h"

#include "game/arena/CharacterManager.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/Engine.h"
#include "game/merge/MergeManager.h"
#include "game/scene/ArenaEnvironment.h"
#include "game/scene/ScreenDaily.h"
#include "game/scene/ScreenParts.h"
#include "game/scene/ScreenProgression.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/EarningsController.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/PopUpViews.h"
#include "game/ui/PopUpViewsProgressionEnvironment.h"
#include "game/ui/UIController.h"
#include "game/ui/UiBuild.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

using namespace platform;
using UiBuild::Rect;

namespace {
FloatingJoystick& BuildJoystick(Transform& root, UIController& controller) {
  // Under everything else: a tap on a button or a pop-up never starts steering.
  FloatingJoystick& joystick = UiBuild::FloatingJoystick(root, {0, -60}, {0, -420});
  // The match rules read one flag for "the player is steering".
  joystick.onHoldChanged().AddListener([](bool held) { Config::isPointerDown = held; });
  controller.floatingJoystick = &joystick;
  controller.floatingJoystickBg = joystick.background() ? &joystick.background()->gameObject() : nullptr;
  return joystick;
}

RectTransform& FullScreen(const char* name, Transform& root) {
  return Rect(name, root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}
}  // namespace

UIController& BuildScreen(Scene& scene, Engine& driver, CharacterManager& manager, Player& player, Camera& camera) {
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  GameObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  // Asleep while it is put together: the controller wakes with every reference in place
  // and its pop-ups already under their containers.
  canvasObject.SetActive(false);
  UIController& controller = canvasObject.AddComponent<UIController>();
  Transform& root = canvasObject.transform();
  controller.mainCamera = &camera;
  controller.canvasRt = canvasObject.GetComponent<RectTransform>();

  player.floatingJoystick = &BuildJoystick(root, controller);
  ScreenParts::BuildMatchHud(root, controller);
  const EarningsHeader header = BuildEarningsHeader(root);
  controller.earningsController = header.controller;
  player.earningCollector = header.matchGemCollector;
  controller.headerCardDeck = header.cardDeck;
  MergeManager& board = ScreenParts::BuildMergeBoard(root, controller, header);
  ScreenDaily::BuildActiveRewardWidget(root, controller);
  ScreenDaily::BuildCalendar(root, controller);
  ScreenParts::BuildGameMenu(root, controller);
  // The card award is a moment of its own: its dim covers the game menu as well.
  if (board.awardArea) board.awardArea->transform().SetParent(&root, false);
  if (board.autoMergeArea && board.awardArea) ScreenParts::BuildBoardAwards(board, *board.autoMergeArea, *board.awardArea);
  ScreenParts::BuildMessageBoxes(root, controller);
  ScreenParts::BuildTutorial(scene, root, controller, header);

  RectTransform& popUps = FullScreen("PopUps", root);
  BuildPopUps(popUps.transform(), header);
  BuildEnvironmentShopPopUp(popUps.transform(), ArenaEnvironments::Pictures());
  BuildSpecialOfferPopUp(popUps.transform(), header, ArenaEnvironments::Pictures());
  ScreenParts::BuildProgressionScreens(root, popUps.transform(), controller, header);
  ScreenDaily::BuildClaimPopUp(popUps.transform(), header, controller);
  // The header stays readable over a pop-up's backdrop: its coins land there.
  header.controller->transform().SetAsLastSibling();
  for (EarningCollector* collector :
       {header.goldCollector, header.gemCollector, header.ticketCollector, header.matchGemCollector,
        header.cardCollector, header.tutorialGoldCollector})
    if (collector) collector->transform().SetAsLastSibling();
  FullScreen("OverlayPopUps", root);
  ScreenParts::BuildBlockers(root, controller);

  manager.uiController = &controller;
  driver.uiController = &controller;
  canvasObject.SetActive(true);
  return controller;
}

}  // namespace Quillon
