#pragma once

#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace testing_support {

// The pixel tests' camera: orthographic, two units high and wide round the origin, looking
// along +z from z = -5 into `target`. It is disabled, so that a test draws it when it asks
// (RenderModule::RenderToTexture) rather than in every frame.
inline platform::Camera& OffscreenCamera(platform::Scene& scene, platform::RenderTexturePtr target) {
  platform::GameObject& object = scene.CreateObject("Camera");
  object.transform().setPosition({0, 0, -5});
  platform::Camera& camera = object.AddComponent<platform::Camera>();
  camera.setEnabled(false);
  camera.setOrthographic(true);
  camera.setOrthographicSize(1);
  camera.setTargetTexture(std::move(target));
  return camera;
}

}  // namespace testing_support
