#include "game/ui/PortraitStudio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/arena/CreatureModel.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace Quillon::PortraitStudio {

namespace {

using namespace platform;

// Drawn at twice the picture's size with four samples a pixel, then halved: the
// outline of a small creature stays smooth on a card.
constexpr int kSupersample = 2;
constexpr int kSamples = 4;
constexpr float kMargin = 1.1f;        // room around the creature's outline
constexpr float kPitchDegrees = 14;    // the camera looks down on the creature a little
constexpr float kThreeQuarter = 32;    // the creature turns this far from facing the camera
constexpr float kSideOfLight = 24;     // the camera stands this far round from the light

void SetLayerDeep(Transform& t, int layer) {
  t.gameObject().setLayer(layer);
  for (Transform* child : t.children()) SetLayerDeep(*child, layer);
}

// A wide-open eye whatever moment of its blink the pose was built at.
void OpenEyes(Transform& t) {
  if (t.gameObject().name() == "Eyes") t.setLocalScale(glm::vec3(1.0f));
  for (Transform* child : t.children()) OpenEyes(*child);
}

glm::vec3 Rotate(const glm::vec3& v, float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * v;
}

std::vector<std::uint8_t> Halved(const std::vector<std::uint8_t>& src, int size) {
  const int half = size / 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(half) * static_cast<std::size_t>(half) * 4);
  auto at = [&](int x, int y, int c) {
    return static_cast<int>(src[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                 static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)]);
  };
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < half; ++x)
      for (int c = 0; c < 4; ++c) {
        const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                        at(2 * x + 1, 2 * y + 1, c);
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half) + static_cast<std::size_t>(x)) * 4 +
            static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

}  // namespace

int Layer() {
  constexpr int kFallback = 17;
  const int named = LayerMask::NameToLayer("Portrait");
  if (named >= 0) return named;
  LayerMask::SetLayerName(kFallback, "Portrait");
  return kFallback;
}

glm::vec3 LitSide() {
  glm::vec3 towardLight(-0.35f, 0.85f, -0.4f);
  for (Light* light : Light::All())
    if (light->enabled()) {
      towardLight = -light->transform().forward();
      break;
    }
  towardLight.y = 0;
  if (glm::length(towardLight) < 1e-3f) return {0, 0, 1};
  return glm::normalize(towardLight);
}

bool Render(RenderModule& renderer, int level, std::vector<std::uint8_t>& rgba) {
  if (!renderer.hasContext()) return false;
  const int layer = Layer();
  RoutineScheduler routines;
  Scene stage("Portrait", routines);

  // The creature faces the camera, turned a little, in its resting pose.
  const glm::vec3 cameraSide = Rotate(LitSide(), kSideOfLight);
  GameObject& creature = stage.CreateObject("Creature-" + std::to_string(level));
  creature.setLayer(layer);
  const CreatureLook look = CreatureLooks::Variant(level);
  CreatureModel& model = creature.AddComponent<CreatureModel>(look);
  // A small shadow under the feet, inside the picture's frame.
  const float shadowRadius = 0.5f * look.size;
  creature.AddComponent<BlobShadow>(shadowRadius).setOpacity(0.8f);
  model.SetPose("Idle", 0);
  SetLayerDeep(creature.transform(), layer);
  OpenEyes(creature.transform());
  creature.transform().setForward(Rotate(cameraSide, kThreeQuarter));

  GameObject& cameraObject = stage.CreateObject("PortraitCamera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.setEnabled(false);  // drawn once, here, never with the frame
  camera.setOrthographic(true);
  camera.setCullingMask(1u << static_cast<unsigned>(layer));
  camera.setClearFlags(CameraClearFlags::SolidColor);
  camera.setBackgroundColor(Color(0, 0, 0, 0));
  const int size = kSize * kSupersample;
  camera.setTargetTexture(RenderTexture::Create(size, size, kSamples));

  // Frame the creature's outline as the camera sees it, centred, with a margin.
  const glm::vec3 lookDirection =
      glm::normalize(-cameraSide * std::cos(glm::radians(kPitchDegrees)) +
                     glm::vec3(0, -std::sin(glm::radians(kPitchDegrees)), 0));
  cameraObject.transform().setPosition(-lookDirection * 20.0f);
  cameraObject.transform().setForward(lookDirection);
  const glm::mat4 toView = camera.worldToCameraMatrix();
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  std::vector<MeshRenderer*> meshes;
  creature.GetComponentsInChildren(meshes);
  for (MeshRenderer* r : meshes) {
    if (!r->mesh()) continue;
    const glm::mat4 m = toView * r->transform().localToWorldMatrix();
    for (const MeshVertex& v : r->mesh()->vertices()) {
      const glm::vec3 p(m * glm::vec4(v.position, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  if (meshes.empty()) return false;
  // The shadow leans away from the light by up to a third of its radius.
  for (int k = 0; k < 16; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 16.0f;
    const float reach = shadowRadius * 1.3f;
    const glm::vec3 p(toView * glm::vec4(std::cos(a) * reach, 0, std::sin(a) * reach, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec3 centreInView = (lo + hi) * 0.5f;
  const float halfHeight = std::max(hi.y - lo.y, hi.x - lo.x) * 0.5f * kMargin;
  camera.setOrthographicSize(halfHeight);
  cameraObject.transform().setPosition(cameraObject.transform().TransformPoint(
      glm::vec3(centreInView.x, centreInView.y, 0)));  // the view looks down -z: x and y move it sideways

  // A softer light than the arena's: more of the sky in the shadows.
  const float ambient = RenderSettings::ambientIntensity;
  RenderSettings::ambientIntensity = std::max(ambient, 0.68f);
  std::vector<std::uint8_t> pixels;
  const bool drawn = renderer.RenderToTexture(camera) && renderer.ReadTexturePixels(*camera.targetTexture(), pixels);
  RenderSettings::ambientIntensity = ambient;
  if (!drawn) return false;
  rgba = Halved(pixels, size);
  return true;
}

}  // namespace Quillon::PortraitStudio
