#include "game/scene/MainScene.h"

#include "game/core/EventManager.h"
#include "platform/core/Engine.h"

namespace Quillon {

namespace {
void BuildMainScene(platform::Scene& scene) {
  // The event bus comes first: every later component subscribes in its own Awake.
  scene.CreateObject("EventManager").AddComponent<EventManager>();
}
}  // namespace

void RegisterMainScene() { platform::Engine::RegisterScene(kMainSceneName, BuildMainScene); }

}  // namespace Quillon
