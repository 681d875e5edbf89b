#pragma once

#include <functional>
#include <memory>

#include "game/scene/MainScene.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/FrameLoop.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Button.h"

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

// Runs the game a frame at a time until the condition holds, at most that long.
inline bool RunSceneUntil(platform::FrameLoop& loop, const std::function<bool()>& condition, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60) && !condition(); ++i) loop.RunFrames(1);
  return condition();
}

// The button of that name, when a player could press it now.
inline platform::Button* PressableSceneButton(const char* name) {
  platform::GameObject* object = platform::GameObject::Find(name);
  platform::Button* button = object && object->activeInHierarchy() ? object->GetComponent<platform::Button>() : nullptr;
  return button && button->IsInteractable() ? button : nullptr;
}

}  // namespace Quillon
