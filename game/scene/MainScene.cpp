#include "game/scene/MainScene.h"

#include "game/config/RemoteConfig.h"
#include "game/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/scene/ArenaScene.h"
#include "game/services/NotificationController.h"
#include "game/services/QuillonBit.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace Quillon {

namespace {
void BuildMainScene(platform::Scene& scene) {
  // Creation order matters: the event bus makes its channels, the scene driver sets up
  // the runtime flags, the game state loads the profile, then everything else.
  scene.CreateObject("EventManager").AddComponent<EventManager>();
  Engine& driver = scene.CreateObject("Engine").AddComponent<Engine>();
  Gamification& game = scene.CreateObject("Gamification").AddComponent<Gamification>();
  scene.CreateObject("QuillonBit").AddComponent<QuillonBit>();
  scene.CreateObject("NotificationController").AddComponent<NotificationController>();
  driver.remoteConfig = &scene.CreateObject("RemoteConfig").AddComponent<RemoteConfig>();
  BuildArena(scene, driver, game);
}
}  // namespace

void RegisterMainScene() {
  platform::FrameLoop::RegisterScene(kMainSceneName, BuildMainScene);
}

}  // namespace Quillon
