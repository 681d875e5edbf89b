/*
 * Assembles the arena's creatures, pickups, effects, camera and sun in code from engine
 * components. The functions that return a Prefab wrap a recipe that is handed a root object: it
 * puts on the parts that play depends on, and adds meshes, shadows and bursts only if `look`
 * allows. Child objects that a Bonus, Enemy or Character points to are created either way, so
 * those pointers are set without a renderer too. Hidden effects play through BurstOnEnable once
 * they are activated.
 */
#include "game/scene/ArenaModels.h"

#include <cmath>

#include "game/arena/Bonus.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/ChickenModel.h"
#include "game/arena/Enemy.h"
#include "game/arena/FieldLayers.h"
#include "platform/anim/Animator.h"
#include "platform/core/FrameLoop.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Quillon::ArenaModels {

using namespace platform;

namespace {

// Plays its burst each time its object is shown.
class BurstOnEnable : public Component {
 public:
  // Hiding the object and showing it again is what replays the burst; with no ParticleBurst beside
  // it, nothing happens.
  void OnEnable() override {
    if (auto* burst = GetComponent<ParticleBurst>()) burst->Play();
  }
};

// Position and scale are local to the parent, so the part moves and grows with it. The child is
// returned for further changes, such as the tilt BonusToken gives its discs.
GameObject& MeshChild(GameObject& parent, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                      const glm::vec3& position, const glm::vec3& scale) {
  GameObject& child = GameObject::Create(name, &parent.transform());
  child.AddComponent<MeshRenderer>(mesh, material);
  child.transform().setLocalPosition(position);
  child.transform().setLocalScale(scale);
  return child;
}

// The glow strength travels in the emissive colour's alpha, apart from `alpha`, which is the
// surface's own opacity. Transparency is switched on only below 1: the shield bubble at 0.32 gets
// it, the gem at the default does not.
MaterialPtr Glowing(std::uint32_t hex, float glow, float alpha = 1.0f) {
  auto material = Material::Create(ShaderKind::Lit, Color::Hex(hex, alpha));
  material->setEmissive(Color::Hex(hex, glow));
  material->setGlossiness(0.8f);
  if (alpha < 1.0f) material->setTransparent(true);
  return material;
}

std::shared_ptr<const AnimatorController> ChickenController() {
  // Built by the first call and shared by every chicken after that; it is const, so no body can
  // alter the states for the others.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto made = std::make_shared<AnimatorController>();
    made->AddState({"Idle", 1.4f, true});
    made->AddState({"Idle-2", 1.9f, true});
    made->AddState({"Run", 0.4f, true});
    made->AddState({"Victory", 0.8f, true});
    made->SetDefaultState("Idle");
    return made;
  }();
  return controller;
}

// Keeps a ground marker flat on the floor under its parent and a little wider than the
// parent's body, which grows with each level; it breathes gently so the eye catches it.
class GroundMarker : public Component {
 public:
  static constexpr float kMargin = 1.35f;  // the ring's radius per body radius
  static constexpr float kHeight = 0.05f;  // over the ground, under the blob shadows' lean

  void LateUpdate() override {
    const Transform* parent = transform().parent();
    if (!parent) return;
    float body = 0.6f;
    // Looked up again each frame, because the capsule changes with the level; 0.6 serves while
    // there is none. That fallback gives 0.6 * 1.35 = 0.81, which the breath moves between about
    // 0.76 and 0.86.
    if (const auto* capsule = parent->gameObject().GetComponentInChildren<CapsuleCollider>()) body = capsule->radius();
    const float breath = 1.0f + 0.06f * std::sin(Time::time() * 3.0f);
    const float radius = body * kMargin * breath;
    const glm::vec3 p = parent->position();
    // Set in world space, so the marker stays at floor height however high the parent stands; only
    // x and z follow it.
    transform().setPosition({p.x, kHeight, p.z});
    transform().setLocalScale({radius, 1.0f, radius});
  }
};

ParticleBurstSettings Sparkle(std::uint32_t from, std::uint32_t to, int count) {
  ParticleBurstSettings burst;
  burst.count = count;
  burst.speed = 6.0f;
  burst.size = 0.45f;
  burst.lifetime = 0.8f;
  burst.gravity = 3.0f;
  burst.additive = true;
  burst.startColor = Color::Hex(from);
  // Zero alpha at the end makes the sparks fade out while they change colour, instead of vanishing
  // at full strength.
  burst.endColor = Color::Hex(to, 0.0f);
  return burst;
}

}  // namespace

void AddCharacterEffects(GameObject& root, Character& character, bool look) {
  GameObject& shield = GameObject::Create("Shield", &root.transform());
  if (look) {
    MeshChild(shield, "Bubble", Meshes::Sphere(), Glowing(0x5ab8ff, 0.35f, 0.32f), {0, 1.1f, 0}, glm::vec3(2.9f));
  }
  // The bubble is a child, so switching this one object shows or hides the whole effect.
  shield.SetActive(false);
  character.shield = &shield;

  GameObject& upgrade = GameObject::Create("UpgradeFx", &root.transform());
  upgrade.transform().setLocalPosition({0, 1.2f, 0});
  if (look) {
    upgrade.AddComponent<ParticleBurst>(Sparkle(0xfff27a, 0x7dff6a, 56), 96);
    upgrade.AddComponent<BurstOnEnable>();
  }
  upgrade.SetActive(false);
  character.upgradeFx = &upgrade;
}

void AddPlayerMarker(GameObject& root, bool look) {
  // No pointer to the marker is stored, so unlike the character effects it can be left out
  // entirely.
  if (!look) return;
  GameObject& marker = GameObject::Create("PlayerMarker", &root.transform());
  // A unit ring in the marker's space; the marker's scale sizes it, the width stays fixed.
  constexpr int kPoints = 48;
  LineRenderer& ring = marker.AddComponent<LineRenderer>();
  ring.setUseWorldSpace(false);
  ring.setLoop(true);
  ring.setAlignment(LineAlignment::Flat);
  ring.setWidthMultiplier(0.22f);
  ring.setColor(Color::Hex(0xc8feff));
  ring.setPositionCount(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    // The cast keeps the division in floats; in integers every i below 48 would give 0. Point 12
    // lands a quarter turn round, at (1, 0, 0), and the loop setting joins point 47 to point 0, so
    // the first point is not repeated.
    const float a = static_cast<float>(i) / kPoints * 6.2831853f;
    ring.SetPosition(i, {std::sin(a), 0.0f, std::cos(a)});
  }
  // A soft glow inside the ring.
  auto glow = Material::Create(ShaderKind::Unlit, Color::Hex(0x7df3ff, 0.35f));
  glow->setTransparent(true);
  // The unit disc has a radius of 0.5, so a scale of 2 brings its rim to the ring's radius of 1.
  // It sits slightly lower to stay under the line.
  MeshChild(marker, "Glow", Meshes::Disc(), glow, {0, -0.01f, 0}, {2.0f, 1.0f, 2.0f});
  marker.AddComponent<GroundMarker>();
}

Camera& MainCameraAndSun(Scene& scene, float fieldOfView) {
  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.setTag("MainCamera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.setFieldOfView(fieldOfView);
  camera.setClearFlags(CameraClearFlags::Gradient);
  camera.setBackgroundColor(Color::Hex(0x2f8fe0));
  camera.setHorizonColor(Color::Hex(0x79d0ff));

  GameObject& sun = scene.CreateObject("Directional Light");
  sun.AddComponent<Light>().setIntensity(1.0f);
  sun.transform().setEulerAngles({52, -35, 0});
  RenderSettings::Reset();
  return camera;
}

// Unlike Sparkle, this leaves gravity and blending at the defaults of ParticleBurstSettings.
ParticleBurstSettings Confetti() {
  ParticleBurstSettings confetti;
  confetti.count = 48;
  confetti.speed = 8.0f;
  confetti.size = 0.6f;
  confetti.lifetime = 1.1f;
  confetti.startColor = Color::Hex(0xffe14d);
  confetti.endColor = Color::Hex(0xff5da2, 0.0f);
  return confetti;
}

bool RendererPresent() {
  // The order matters: Current() is reached only when a loop exists. A loop without a RenderModule
  // counts as not drawing.
  return platform::FrameLoop::HasCurrent() && platform::FrameLoop::Current().FindModule<RenderModule>() != nullptr;
}

Prefab ChickenBody(bool look) {
  return Prefab("Chicken", [look](GameObject& root) {
    // Goes on before the early return, so a body without looks still has its animation states.
    root.AddComponent<Animator>().setRuntimeAnimatorController(ChickenController());
    if (!look) return;
    auto& chicken = root.AddComponent<ChickenModel>(Color::Hex(0xfffaf0));
    chicken.setExternallyDriven(false);
    root.transform().setLocalScale(glm::vec3(0.9f));
    root.AddComponent<BlobShadow>(0.42f);
  });
}

Prefab BonusToken(BonusType type, bool look) {
  // Every type other than SpeedBooster takes the shield's name and colours, so a new type needs a
  // case of its own here.
  const bool speed = type == BonusType::SpeedBooster;
  return Prefab(speed ? "SpeedBooster" : "Shield", [look, speed](GameObject& root) {
    root.setTag("Bonus");
    auto& capsule = root.AddComponent<CapsuleCollider>();
    capsule.setRadius(0.8f);
    Bonus& bonus = root.AddComponent<Bonus>();
    GameObject& body = GameObject::Create("Body", &root.transform());
    GameObject& fx = GameObject::Create("Fx", &root.transform());
    fx.transform().setLocalPosition({0, 1.0f, 0});
    bonus.body = &body;
    bonus.fx = &fx;
    if (look) {
      // Tilted to face the camera, which looks down at about 55 degrees.
      const std::uint32_t outer = speed ? 0xff9f1a : 0x3d8bff, inner = speed ? 0xfff0b3 : 0xbfe0ff;
      MeshChild(body, "Token", Meshes::Cylinder(), Glowing(outer, 0.35f), {0, 0.9f, 0}, {1.1f, 0.08f, 1.1f})
          .transform()
          .setLocalEulerAngles({-40, 0, 0});
      // Narrower than the token but thicker, 0.1 against 0.08, so the pale face stands out from
      // its flat sides. Both share one centre and one tilt; changing either on one disc alone
      // would pull them apart.
      MeshChild(body, "Face", Meshes::Cylinder(), Glowing(inner, 0.3f), {0, 0.9f, 0}, {0.75f, 0.1f, 0.75f})
          .transform()
          .setLocalEulerAngles({-40, 0, 0});
      body.AddComponent<BlobShadow>(0.55f);
      fx.AddComponent<ParticleBurst>(Sparkle(outer, inner, 40), 64);
      fx.AddComponent<BurstOnEnable>();
    }
    fx.SetActive(false);
  });
}

Prefab CharacterPiece(bool look) {
  return Prefab("CharacterPiece", [look](GameObject& root) {
    root.setTag("CharacterPiece");
    auto& body = root.AddComponent<Rigidbody>();
    body.setDrag(2.5f);
    body.setAngularDrag(2.0f);
    // With its height frozen a pushed piece slides over the ground without sinking or lifting, and
    // the two drags bring its slide and spin to rest.
    body.setConstraints(RigidbodyConstraints::FreezePositionY);
    root.AddComponent<SphereCollider>().setRadius(0.45f);
    if (!look) return;
    MeshChild(root, "Gem", Meshes::Sphere(), Glowing(0xff5da2, 0.45f), {0, 0.45f, 0}, {0.7f, 0.9f, 0.7f});
    root.AddComponent<BlobShadow>(0.35f);
  });
}

Prefab EliminateFx(bool look) {
  return Prefab("EliminateFx", [look](GameObject& root) {
    // Without looks the template is a bare object, so code that spawns it needs no separate case.
    if (!look) return;
    root.AddComponent<ParticleBurst>(Confetti(), 96);
    root.AddComponent<BurstOnEnable>();
  });
}

Prefab EnemyRig(bool look) {
  return Prefab("Enemy", [look](GameObject& root) {
    root.setLayer(FieldLayers::Character());
    // The enemy has to exist before the steps below, which store the bar's transform and the
    // effect objects in it.
    Enemy& enemy = CharacterManager::BuildPlainEnemy(root, kSenseRadius);
    GameObject& bar = GameObject::Create("PowerBarLocation", &root.transform());
    bar.transform().setLocalPosition({0, 3.2f, 0});
    enemy.powerBarLocation = &bar.transform();
    AddCharacterEffects(root, enemy, look);
  });
}

}  // namespace Quillon::ArenaModels
