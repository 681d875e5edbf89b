/*
 * Builds and runs a small stage for one creature and swaps it with the main camera. Build lays out
 * the UI images, then the stage, then the component that holds pointers to both, and leaves the
 * preview camera disabled. ShowLevel puts a creature in the container, and Show and Leave switch
 * camera, picture and still together. The number from Layer() ties the parts: stage objects carry
 * it, the preview camera draws it and the main camera has it masked out. The camera is a child of
 * the container, so one yaw of the container turns creature and viewpoint together. The upgrade
 * effect is a coroutine with two tweens.
 */
#include "game/merge/MergePreview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/arena/LevelModels.h"
#include "game/core/Gamification.h"
#include "game/ui/CharacterPortrait.h"
#include "game/ui/PortraitStudio.h"
#include "platform/core/FrameLoop.h"
#include "platform/physics/Collider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuild.h"

namespace Quillon {

namespace {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::Rect;

// The stage floats high above the arena, out of its views (its layer keeps it out of the
// main camera anyway); above the ground, since sparks settle on the ground plane.
constexpr glm::vec3 kStagePosition(0, 400, 0);
// The view is orthographic, so this distance does not change the creature's size; it only has to
// keep the stage between the clip planes at 1 and 40.
constexpr float kCameraDistance = 12;
constexpr float kCameraPitchDegrees = 7;
constexpr float kLookHeight = 0.72f;  // what the camera centres: room for the tallest creatures
constexpr float kPedestalRadius = 0.85f;
constexpr float kPedestalHeight = 0.14f;
constexpr float kHopHeight = 0.22f;
// Upper limit in pixels for each side of the preview texture, whatever the size of the area on
// screen.
constexpr int kMaxTextureSide = 2048;

// The layer is set object by object, so anything added under the container later needs its own
// call, as ShowLevel does for each new creature.
void SetLayerDeep(Transform& t, int layer) {
  t.gameObject().setLayer(layer);
  for (Transform* child : t.children()) SetLayerDeep(*child, layer);
}

// HasCurrent is asked first, so Current() is not called when no loop exists. A false answer is a
// supported state: MeshChild then leaves out the MeshRenderer and FitTexture makes no texture.
bool RendererPresent() {
  return FrameLoop::HasCurrent() && FrameLoop::Current().FindModule<RenderModule>() != nullptr;
}

// The object is created and placed with or without a renderer, so the hierarchy is the same in
// both cases; only the MeshRenderer and its material depend on one.
GameObject& MeshChild(Transform& parent, const char* name, const MeshPtr& mesh, const Color& color, glm::vec3 position,
                      glm::vec3 scale, float gloss) {
  GameObject& go = parent.gameObject().scene().CreateObject(name, &parent);
  go.transform().setLocalPosition(position);
  go.transform().setLocalScale(scale);
  if (RendererPresent()) go.AddComponent<MeshRenderer>(mesh, SharedColorMaterial(color, gloss));
  return go;
}

// Golden flecks thrown out round the creature (solid: glowing ones pile up into white
// over the clear texture).
ParticleBurstSettings Sparks() {
  ParticleBurstSettings s;
  s.count = 48;
  s.lifetime = 0.7f;
  s.speed = 10.0f;
  s.size = 0.13f;
  s.gravity = 5.0f;
  s.upwardBias = 0.5f;
  s.drag = 1.4f;
  s.startColor = Color::Hex(0xffe45c);
  // The end colour has zero alpha, so a fleck fades out instead of vanishing at the end of its
  // life.
  s.endColor = Color::Hex(0xff8a1e, 0.0f);
  return s;
}

}  // namespace

// A negative lookup means the name is not registered yet. The name is then given to layer 16, so
// that later lookups by name and this fallback agree on one number.
int MergePreview::Layer() {
  constexpr int kFallback = 16;
  const int named = LayerMask::NameToLayer("MergeUI");
  if (named >= 0) return named;
  LayerMask::SetLayerName(kFallback, "MergeUI");
  return kFallback;
}

// All the component's references are filled in before EndBuild, because Awake reads the camera
// through one of them.
MergePreview& MergePreview::Build(RectTransform& previewArea, Camera* mainCamera) {
  Scene& scene = previewArea.gameObject().scene();
  const int layer = Layer();
  // The component wakes once its parts are in place, as a scene's components do.
  scene.BeginBuild();
  Transform& area = previewArea.transform();

  // A soft spotlight behind the creature lifts it off the board.
  RectTransform& glow =
      Rect("PreviewSpotlight", area, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 330}, {760, 600});
  AddImage(glow, Sprites::SoftCircle(), Color::Hex(0xfff4c2, 0.55f));
  RectTransform& core = Rect("PreviewSpotlightCore", area, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 300}, {420, 360});
  AddImage(core, Sprites::SoftCircle(), Color::Hex(0xffffff, 0.45f));

  // The upgrade's halo flares up behind the creature.
  RectTransform& fx = Rect("UpgradeFX", area, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 320}, {680, 680});
  AddImage(fx, Sprites::SoftCircle(), Color::Hex(0xffc928, 1.0f));
  // Stretched over its parent with a size delta of -260, so it measures 680 - 260 = 420 a side and
  // follows the halo's scale during the flash.
  RectTransform& ring = Rect("Ring", fx.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-260, -260});
  AddImage(ring, Sprites::SoftCircle(), Color::Hex(0xfffbe0, 1.0f));
  fx.gameObject().SetActive(false);

  // Fills the whole area; its texture is set by FitTexture. It is no raycast target, so it does
  // not catch taps meant for the board.
  RectTransform& pictureRect = Rect("PreviewPicture", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RawImage& picture = pictureRect.gameObject().AddComponent<RawImage>();
  picture.setRaycastTarget(false);

  // Anchored by its bottom edge: 40 + 560 / 2 puts its centre at 320, the same height as the
  // halo's. It has no sprite until ShowLevel gives it one.
  RectTransform& stillRect = Rect("CharacterCameraBg", area, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {560, 560});
  Image& still = AddImage(stillRect, nullptr, Color::White());
  still.setPreserveAspect(true);


  // The stage: the container turns towards the light with the camera on it, so the
  // creature is always seen from its lit side.
  GameObject& stage = scene.CreateObject("MergePreviewStage");
  stage.transform().setPosition(kStagePosition);
  GameObject& container = scene.CreateObject("CharacterContainer", &stage.transform());
  GameObject& pedestal = scene.CreateObject("Pedestal", &container.transform());
  // The scales count on a cylinder mesh 1 wide and 2 high: a y scale of 0.07 at y = -0.07 fills
  // -0.14 to 0. The pedestal's origin is thus the base's upper face, which lets ShowLevel move it
  // straight to the creature's height.
  MeshChild(pedestal.transform(), "Base", Meshes::Cylinder(), Color::Hex(0x5d4bd1), {0, -kPedestalHeight * 0.5f, 0},
            {2 * kPedestalRadius, kPedestalHeight * 0.5f, 2 * kPedestalRadius}, 0.35f);
  MeshChild(pedestal.transform(), "Top", Meshes::Cylinder(), Color::Hex(0x9d8cff), {0, -0.01f, 0},
            {2 * kPedestalRadius * 0.9f, 0.02f, 2 * kPedestalRadius * 0.9f}, 0.5f);
  GameObject& sparksObject = scene.CreateObject("Sparks", &container.transform());
  sparksObject.transform().setLocalPosition({0, 0.8f, 1.4f});  // in front of the creature, towards the camera
  ParticleBurst& sparks = sparksObject.AddComponent<ParticleBurst>(Sparks(), 96);
  // Covers the pedestal and sparks made so far. The camera object is created afterwards and needs
  // no layer, since it has nothing to draw.
  SetLayerDeep(container.transform(), layer);

  GameObject& cameraObject = scene.CreateObject("CharacterCamera", &container.transform());
  // The camera is raised along its own pitch so that it still aims at kLookHeight: with 7 degrees
  // and distance 12 it sits at y = 0.72 + 1.46 = 2.18 and z = 11.91. Changing the angle moves the
  // position with it.
  const float pitch = glm::radians(kCameraPitchDegrees);
  cameraObject.transform().setLocalPosition(
      {0, kLookHeight + kCameraDistance * std::sin(pitch), kCameraDistance * std::cos(pitch)});
  // The pitch is applied first and tips the view down, then the half turn points it from +z back
  // at the creature. Swapping the factors would tip the view up instead.
  cameraObject.transform().setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) *
                                            glm::angleAxis(pitch, glm::vec3(1, 0, 0)));
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.setOrthographic(true);
  camera.setOrthographicSize(kDefaultCameraSize);
  camera.setCullingMask(1u << static_cast<unsigned>(layer));
  camera.setClearFlags(CameraClearFlags::SolidColor);
  // Cleared to zero alpha so that the spotlight and halo behind the picture show round the
  // creature.
  camera.setBackgroundColor(Color(0, 0, 0, 0));
  camera.setNearClipPlane(1);
  camera.setFarClipPlane(40);
  // Stays off until Show has given it a size and a target.
  camera.setEnabled(false);

  MergePreview& preview = previewArea.gameObject().AddComponent<MergePreview>();
  preview.previewArea = &previewArea;
  preview.characterCamera = &camera;
  preview.characterCameraBg = &stillRect.gameObject();
  preview.characterContainer = &container.transform();
  preview.upgradeFX = &fx.gameObject();
  preview.mainCamera = mainCamera;
  preview.picture = &picture;
  preview.still = &still;
  preview.pedestal = &pedestal.transform();
  preview.sparks = &sparks;
  preview.PlaceOnMainCameraMask();
  preview.FaceTheLight();
  scene.EndBuild();
  return preview;
}

// Remembers the authored size once. Show scales from this value and not from the camera's current
// size, so repeated calls do not multiply up.
void MergePreview::Awake() {
  if (characterCamera) cameraDefaultSize = characterCamera->orthographicSize();
}

void MergePreview::Update() {
  if (!character_) return;
  // A full turn takes 360 / 20 = 18 seconds. The remainder keeps the angle below 360, so it does
  // not lose float precision in a long session.
  turnDegrees_ = std::fmod(turnDegrees_ + kTurnDegreesPerSecond * Time::deltaTime(), 360.0f);
  character_->transform().setLocalRotation(glm::angleAxis(glm::radians(turnDegrees_), glm::vec3(0, 1, 0)));
}

// Hides the halo at once instead of leaving that to the end of the effect's coroutine, and stops
// both tweens where they are.
void MergePreview::OnDisable() {
  if (upgradeFX) upgradeFX->SetActive(false);
  flashTween_.Kill();
  hopTween_.Kill();
}

// Clears just this layer's bit and leaves the rest of the mask alone, so it can be repeated. Show
// calls it again, which also covers a main camera that was not there during Build.
void MergePreview::PlaceOnMainCameraMask() {
  if (!mainCamera) mainCamera = Camera::main();
  if (mainCamera) mainCamera->setCullingMask(mainCamera->cullingMask() & ~(1u << static_cast<unsigned>(Layer())));
}

void MergePreview::FaceTheLight() {
  if (!characterContainer) return;
  // The camera sits on the container's +z side, a little round from the light.
  const glm::vec3 side = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) * PortraitStudio::LitSide();
  // The yaw that carries +z onto the wanted side: a side of (1, 0, 0) gives atan2(1, 0), or 90
  // degrees. Height is ignored, so the container stays upright.
  characterContainer->setRotation(glm::angleAxis(std::atan2(side.x, side.z), glm::vec3(0, 1, 0)));
}

// Sizes the texture to the area's pixels on screen. Width is measured from corner 0 to 1 and
// height from corner 0 to 3. An area under 8 pixels either way, such as one not laid out yet,
// leaves the current texture in place.
void MergePreview::FitTexture() {
  if (!RendererPresent() || !previewArea || !characterCamera) return;
  glm::vec2 corners[4];
  previewArea->GetScreenCorners(corners);  // counter-clockwise from the bottom left
  const int width = std::min(static_cast<int>(std::lround(glm::length(corners[1] - corners[0]))), kMaxTextureSide);
  const int height = std::min(static_cast<int>(std::lround(glm::length(corners[3] - corners[0]))), kMaxTextureSide);
  if (width < 8 || height < 8) return;
  // A new texture is made only when the size differs, and it must go to both the camera and the
  // picture; otherwise one would draw into a texture the other does not show.
  if (!texture_ || texture_->width() != width || texture_->height() != height) {
    texture_ = RenderTexture::Create(width, height, kAntiAliasing);
    characterCamera->setTargetTexture(texture_);
    if (picture) picture->setTexture(texture_);
  }
}

void MergePreview::Show() {
  PlaceOnMainCameraMask();
  FaceTheLight();
  float canvasHeight = kReferenceCanvasHeight;
  if (previewArea)
    if (const Canvas* canvas = previewArea->canvas()) canvasHeight = canvas->size().y;
  if (characterCamera) {
    // Scales the view with the canvas so that a world unit keeps its size in canvas units: a
    // canvas 2400 high gives 2400 * 1.15 / 1920 = 1.4375.
    characterCamera->setOrthographicSize(canvasHeight * cameraDefaultSize / kReferenceCanvasHeight);
    // Comes before the camera is enabled, so that its first frame already goes to a texture of the
    // right size.
    FitTexture();
    characterCamera->setEnabled(true);
  }
  if (picture) picture->gameObject().SetActive(true);
  if (characterCameraBg) characterCameraBg->SetActive(false);
  if (mainCamera) mainCamera->setEnabled(false);
}

// Undoes the switches of Show. The texture and creature are kept, so the next Show can reuse them.
void MergePreview::Leave() {
  if (characterCamera) characterCamera->setEnabled(false);
  if (picture) picture->gameObject().SetActive(false);
  if (characterCameraBg) characterCameraBg->SetActive(true);
  if (mainCamera) mainCamera->setEnabled(true);
}

void MergePreview::ShowLevel(int level, bool showFX) {
  if (!characterContainer) return;
  if (character_) {
    // Gone from view now; the object goes at the end of the frame.
    character_->SetActive(false);
    platform::Destroy(*character_);
    character_ = nullptr;
  }
  level_ = level;
  // Matches the identity rotation set below, so Update carries on from there without a jump.
  turnDegrees_ = 0;

  const Gamification* game = Gamification::Instance();
  // A model is built here only when there is no Gamification to supply a template; position and
  // scale then fall back to the origin and 1.
  const Prefab made = game ? Prefab() : LevelModels::Make(level, "Creature", RendererPresent());
  const Prefab& model = game ? game->GetTemplate(level) : made;
  const glm::vec3 position = game ? game->CharacterBoxPos(level) : glm::vec3(0);
  const float scale = game ? game->CharacterBoxScale(level) : 1.0f;

  GameObject& creature = model.Instantiate(characterContainer);
  creature.transform().setLocalPosition(position);
  creature.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
  creature.transform().setLocalScale(glm::vec3(scale));
  SetLayerDeep(creature.transform(), Layer());
  // A picture, not a body: nothing of the arena's physics meets it.
  std::vector<Collider*> colliders;
  creature.GetComponentsInChildren(colliders, true);
  for (Collider* c : colliders) c->setEnabled(false);
  // World height of the creature's feet, which the shadow needs because the stage is far above the
  // arena floor: a position.y of 0.2 gives about 400.2.
  const float ground = characterContainer->TransformPoint(position).y;
  if (auto* shadow = creature.GetComponent<BlobShadow>()) shadow->setGroundHeight(ground);
  if (pedestal) pedestal->setLocalPosition({0, position.y, 0});
  character_ = &creature;

  // Set for each level even while the still is hidden, so Leave only has to show it.
  if (still) still->setSprite(CharacterPortrait::Sprite(level));
  // Without an active object and an enabled component the level changes silently. An earlier run
  // is stopped first: if it had started 0.3 seconds ago, its ending would hide the new halo after
  // 0.2 seconds.
  if (showFX && gameObject().activeInHierarchy() && enabled()) {
    StopCoroutine(effectRoutine_);
    effectRoutine_ = StartCoroutine(UpgradeEffect());
  }
}

Routine MergePreview::UpgradeEffect() {
  upgradeFX->SetActive(true);
  if (sparks) sparks->Play();
  Transform& flash = upgradeFX->transform();
  std::vector<Image*> glows;
  upgradeFX->GetComponentsInChildren(glows, true);
  flashTween_.Kill();
  // The halo swells fast and fades as it goes.
  flashTween_ = Tween::Value(0.0f, 1.0f, kUpgradeFxSeconds, [&flash, glows](float t) {
                  flash.setLocalScale(glm::vec3(0.5f + 0.9f * std::sqrt(t)));
                  for (Image* glow : glows) {
                    Color c = glow->color();
                    c.a = 1.0f - t * t;
                    glow->setColor(c);
                  }
                }).SetLink(*this);
  hopTween_.Kill();
  if (character_) {
    Transform& hop = character_->transform();
    // The rest height is safe to read here because ShowLevel has just placed a fresh creature, not
    // one in mid-hop.
    const float baseY = hop.localPosition().y;
    // Lasts 0.4 seconds and peaks 0.22 up at t = 0.5. The last step writes baseY itself, since the
    // sine of a rounded pi is not quite zero. Only y changes, so it does not disturb the turning
    // in Update. The link is to the creature, whose transform the closure holds.
    hopTween_ = Tween::Value(0.0f, 1.0f, kUpgradeFxSeconds * 0.8f, [&hop, baseY](float t) {
                  glm::vec3 p = hop.localPosition();
                  p.y = t < 1 ? baseY + kHopHeight * std::sin(t * 3.14159265f) : baseY;
                  hop.setLocalPosition(p);
                }).SetLink(*character_);
  }
  co_await WaitForSeconds(kUpgradeFxSeconds);
  upgradeFX->SetActive(false);
}

}  // namespace Quillon
