#pragma once

#include <glm/vec3.hpp>

#include "platform/render/Texture.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class Camera;
class GameObject;
class Image;
class ParticleBurst;
class RawImage;
class RectTransform;
class Transform;
}  // namespace platform

namespace Quillon {

// The creature of the start level above the merge board. It stands on a pedestal on a
// stage of its own, far from the arena, where a second, orthographic camera draws the
// layer "MergeUI" (and only it) into a render texture that an image shows over the
// board. While the board is shown that camera draws and the main camera rests; when the
// board leaves for a match the main camera takes over again and a still of the creature
// stands in. The creature turns slowly while shown; a new level arrives with a burst of
// sparks, a flash and a little hop.
//
// Without a renderer (headless) the stage is built the same way, models without meshes,
// and no texture is made, so nothing is drawn.
class MergePreview : public platform::Component {
 public:
  static constexpr float kTurnDegreesPerSecond = 20;
  static constexpr float kUpgradeFxSeconds = 0.5f;
  static constexpr float kReferenceCanvasHeight = 1920;
  static constexpr float kDefaultCameraSize = 1.15f;  // half the view's height, world units
  static constexpr int kAntiAliasing = 4;

  // The layer the preview camera draws: only it, and no other camera draws it.
  static int Layer();

  // Builds the preview filling `previewArea`: the backdrop, the picture, the still and
  // the flash under it, the stage (camera, container, pedestal, sparks) in the scene.
  // The main camera is the scene's when none is given; it stops drawing the layer.
  static MergePreview& Build(platform::RectTransform& previewArea, platform::Camera* mainCamera = nullptr);

  // Scene references.
  platform::Camera* characterCamera = nullptr;
  platform::GameObject* characterCameraBg = nullptr;  // the still shown while the camera rests
  platform::Transform* characterContainer = nullptr;
  platform::GameObject* upgradeFX = nullptr;
  platform::Camera* mainCamera = nullptr;
  platform::RectTransform* previewArea = nullptr;
  platform::RawImage* picture = nullptr;
  platform::Image* still = nullptr;
  platform::Transform* pedestal = nullptr;
  platform::ParticleBurst* sparks = nullptr;

  float cameraDefaultSize = kDefaultCameraSize;  // the camera's authored size, read at creation

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  // The board is shown: the preview camera draws at the canvas's size, the still
  // goes, the main camera rests.
  void Show();
  // The board leaves for a match: the preview camera rests, the still shows, the
  // main camera draws again.
  void Leave();

  // Replaces the creature by the model of `level`, placed and scaled as the level's
  // data says; with showFX the upgrade effect plays for kUpgradeFxSeconds.
  void ShowLevel(int level, bool showFX);

  platform::GameObject* character() const { return character_; }
  int level() const { return level_; }
  float turnDegrees() const { return turnDegrees_; }
  const platform::RenderTexturePtr& texture() const { return texture_; }

 private:
  platform::Routine UpgradeEffect();
  void FitTexture();
  void FaceTheLight();
  void PlaceOnMainCameraMask();

  platform::GameObject* character_ = nullptr;
  int level_ = 0;
  float turnDegrees_ = 0;
  platform::RenderTexturePtr texture_;
  platform::RoutineHandle effectRoutine_;
  platform::TweenHandle flashTween_;
  platform::TweenHandle hopTween_;
};

}  // namespace Quillon
