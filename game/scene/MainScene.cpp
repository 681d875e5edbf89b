#include "game/scene/MainScene.h"

#include "game/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/scene/Showcase.h"
#include "platform/core/Engine.h"

namespace Quillon {

namespace {
void BuildMainScene(platform::Scene& scene) {
  // Creation order matters: the event bus makes its channels, the scene driver sets up
  // the runtime flags, the game state loads the profile, then everything else.
  scene.CreateObject("EventManager").AddComponent<EventManager>();
  scene.CreateObject("Engine").AddComponent<Engine>();
  scene.CreateObject("Gamification").AddComponent<Gamification>();
  // Until the arena and its screens are built, the scene shows what the front end can do.
  BuildShowcase(scene);
}
}  // namespace

void RegisterMainScene() { platform::Engine::RegisterScene(kMainSceneName, BuildMainScene); }

}  // namespace Quillon
