#pragma once

#include <memory>

#include "game/scene/MainScene.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/FrameLoop.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenRunner.h"

namespace Quillon {

// The main scene as a new player's first launch builds it, headless: the engine's
// physics, tweens, animators and input; the guided first match is still to come.
inline void LoadFirstLaunchMainScene(platform::FrameLoop& loop) {
  platform::PhysicsWorld::Install(loop);
  platform::TweenRunner::Install(loop);
  platform::AnimatorSystem::Install(loop);
  loop.AddModule(std::make_unique<platform::InputModule>());
  RegisterMainScene();
  loop.LoadScene(kMainSceneName);
}

// The same for a returning player: the guided first match is already behind.
inline void LoadPlayableMainScene(platform::FrameLoop& loop) {
  platform::PlayerPrefs::SetInt("DidCompleteTutorial", 1);
  LoadFirstLaunchMainScene(loop);
}

}  // namespace Quillon
