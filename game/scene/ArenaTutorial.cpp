#include <cmath>

#include "game/arena/Player.h"
#include "game/scene/ArenaModels.h"
#include "game/scene/ArenaScene.h"
#include "game/tutorial/TutorialGuide.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace Quillon {

using namespace platform;

namespace {
// A fresh mint reads as "safe in here", set apart from the closing ring's red and the
// player marker's ice blue.
constexpr std::uint32_t kCircleCore = 0xc9ffe4;
constexpr std::uint32_t kCircleGlow = 0x3ee89a;
constexpr std::uint32_t kArrowFace = 0xffe033;
constexpr std::uint32_t kArrowGlow = 0xffa000;
constexpr std::uint32_t kArrowRim = 0xd9570b;
constexpr int kCirclePoints = 120;
constexpr float kCircleHeight = 0.07f;  // over the floor, under the creatures' blob shadows
// One chevron: two rounded bars meeting at the tip, 45° back from it.
constexpr float kArmLength = 1.6f;
constexpr float kArmWidth = 0.5f;
constexpr float kArmThickness = 0.08f;
constexpr float kRimWidth = 0.2f;
constexpr float kChevronSpacing = 0.95f;

// A ring of radius `radius` (in the circle's unit space) drawn flat on the ground.
void Ring(GameObject& parent, const char* name, float radius, float width, Color color) {
  GameObject& object = GameObject::Create(name, &parent.transform());
  LineRenderer& line = object.AddComponent<LineRenderer>();
  line.setUseWorldSpace(false);
  line.setLoop(true);
  line.setAlignment(LineAlignment::Flat);
  line.setWidthMultiplier(width);
  line.setColor(color);
  line.setPositionCount(kCirclePoints);
  for (int i = 0; i < kCirclePoints; ++i) {
    const float a = static_cast<float>(i) / kCirclePoints * 6.2831853f;
    line.SetPosition(i, {std::sin(a) * radius, 0.0f, std::cos(a) * radius});
  }
}

void BuildCircleLook(GameObject& circle) {
  // A light wash over the ground the step allows, an inner haze along the edge, a wide
  // soft glow and a bright core line on it.
  auto wash = Material::Create(ShaderKind::Unlit, Color::Hex(kCircleGlow, 0.09f));
  wash->setTransparent(true);
  GameObject& disc = GameObject::Create("Wash", &circle.transform());
  disc.AddComponent<MeshRenderer>(Meshes::Disc(), wash);
  disc.transform().setLocalScale({2.0f, 1.0f, 2.0f});
  disc.transform().setLocalPosition({0.0f, -0.02f, 0.0f});
  Ring(circle, "Haze", 0.965f, 1.3f, Color::Hex(kCircleGlow, 0.14f));
  Ring(circle, "Glow", 1.0f, 0.85f, Color::Hex(kCircleGlow, 0.5f));
  Ring(circle, "Line", 1.0f, 0.32f, Color::Hex(kCircleCore, 0.95f));
}

void Arm(GameObject& chevron, const MaterialPtr& material, float tipZ, float side, float lift, float grow) {
  constexpr float kHalfAngle = 0.7853982f;  // 45°
  const float length = kArmLength + grow, half = length * 0.5f;
  GameObject& arm = GameObject::Create("Arm", &chevron.transform());
  arm.AddComponent<MeshRenderer>(Meshes::Capsule(), material);
  // The capsule's long axis is laid along the ground, then turned back from the tip.
  arm.transform().setLocalEulerAngles({90.0f, -side * 45.0f, 0.0f});
  arm.transform().setLocalScale({kArmWidth + grow, half, kArmThickness});
  arm.transform().setLocalPosition({side * half * std::sin(kHalfAngle), lift, tipZ - half * std::cos(kHalfAngle)});
}

void Chevron(GameObject& arrow, const char* name, float tipZ, const MaterialPtr& face, const MaterialPtr& shadow) {
  GameObject& chevron = GameObject::Create(name, &arrow.transform());
  for (const float side : {-1.0f, 1.0f}) {
    // A darker rim under the bright face keeps it readable on a light floor.
    Arm(chevron, shadow, tipZ + kRimWidth * 0.35f, side, -0.04f, kRimWidth);
    Arm(chevron, face, tipZ, side, 0.0f, 0.0f);
  }
}

void BuildArrowLook(GameObject& arrow) {
  auto face = Material::Create(ShaderKind::Lit, Color::Hex(kArrowFace));
  face->setEmissive(Color::Hex(kArrowGlow, 0.5f));
  face->setGlossiness(0.8f);
  auto faded = Material::Create(ShaderKind::Lit, Color::Hex(kArrowFace, 0.6f));
  faded->setEmissive(Color::Hex(kArrowGlow, 0.4f));
  faded->setTransparent(true);
  auto shadow = Material::Create(ShaderKind::Unlit, Color::Hex(kArrowRim));
  // Two in a row, the leading one brighter: ">>" says "this way" at a glance. The tip of
  // the leading one is the arrow's own point.
  Chevron(arrow, "Lead", 0.0f, face, shadow);
  Chevron(arrow, "Trail", -kChevronSpacing, faded, shadow);
}
}  // namespace

void BuildTutorialGuide(Scene& scene, Player& player, UIController& screen) {
  // Built with the scene, before the runtime flags are read: a returning player's guide
  // removes itself, parts and all, as it wakes.
  const bool look = ArenaModels::RendererPresent();
  GameObject& root = scene.CreateObject("TutorialGuide");
  GameObject& circle = GameObject::Create("StepCircle", &root.transform());
  circle.transform().setPosition({0.0f, kCircleHeight, 0.0f});
  GameObject& arrow = GameObject::Create("GuideArrow", &root.transform());
  if (look) {
    BuildCircleLook(circle);
    BuildArrowLook(arrow);
  }
  TutorialGuide& guide = root.AddComponent<TutorialGuide>();
  guide.player = &player;
  guide.screen = &screen;
  guide.circle = &circle.transform();
  guide.arrow = &arrow.transform();
  // Built hidden; the guide shows them from the first step.
  circle.SetActive(false);
  arrow.SetActive(false);
}

}  // namespace Quillon
