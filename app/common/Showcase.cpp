/*
 * Builds a self-running demo scene: an island with a wandering crowd, a player steered by
 * joystick, particle bursts and a sample screen laid over it. The builder functions create the
 * objects and hand pointers to a single ShowcaseDirector, which is made together with the arena
 * and therefore has to come before them. From then on the director does the animation: Update
 * moves the crowd, player, bonuses, ring and bursts, and LateUpdate places the name tag. Button
 * taps come back through a handler that uses the same director. The scene is registered under a
 * name and built by BuildShowcase.
 */
#include "app/common/Showcase.h"

#include <cmath>
#include <vector>

#include "game/arena/ArenaFloorShader.h"
#include "game/arena/ChickenModel.h"
#include "game/arena/CreatureModel.h"
#include "game/scene/ArenaModels.h"
#include "game/ui/GameSprites.h"
#include "game/ui/UiBuild.h"
#include "platform/ui/UiBuild.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FrameLoop.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace stompfest {

using namespace platform;
using namespace Quillon;
using platform::UiBuild::AddImage;
using platform::UiBuild::AddText;
using platform::UiBuild::Rect;

namespace {

// The turf is drawn 2 units wider than this, so its disc has a radius of 17. The ring's cutoff is
// worked out against that 17, and the player is held within 14.
constexpr float kArenaRadius = 15.0f;
constexpr float kTau = 6.2831853f;
// The main camera leaves this layer out and the preview camera draws nothing else, which keeps the
// portrait's creature and the arena out of each other's pictures.
constexpr int kPreviewLayer = 8;

// One member of the crowd, with either creature or chicken set and the other null. The angle is in
// radians from +z towards +x, a negative speed runs the loop backwards, and a speed of 0 means it
// stands where its builder put it.
struct Walker {
  Transform* transform;
  CreatureModel* creature;
  ChickenModel* chicken;
  float radius, speed, angle, bobPhase;
};

// Moves the crowd along circles and loops, closes and reopens the ring, and
// throws bursts now and then.
class ShowcaseDirector : public Component {
 public:
  // The pointers here refer to objects that live in the scene and are filled in by the builder
  // functions. Most are tested before use, so a director without a ring or a button still runs.
  std::vector<Walker> walkers;
  std::vector<ParticleBurst*> bursts;
  std::vector<Transform*> bonuses;
  LineRenderer* ring = nullptr;
  FloatingJoystick* joystick = nullptr;
  Transform* player = nullptr;
  CreatureModel* playerModel = nullptr;
  Transform* battleButton = nullptr;
  AudioSource* audio = nullptr;
  RectTransform* playerTag = nullptr;
  RenderTexturePtr preview;

  void LateUpdate() override {
    // The tag over the player's head follows it on screen.
    Camera* camera = Camera::main();
    // The head's position is read here, after Update has moved the player, so the tag does not
    // trail a frame behind.
    if (!playerTag || !camera || !playerModel || !playerModel->headTop()) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(playerModel->headTop()->position());
    playerTag->setPosition({screen.x, screen.y});
  }
  // A plain pointer that does not keep the material alive; the RingShape object has to go on
  // holding it for as long as Update writes the cutoff.
  Material* ringShade = nullptr;
  float nextBurst = 0.4f;
  int burstIndex = 0;

  void Start() override {
    // The first frames already show bursts in the air.
    for (ParticleBurst* b : bursts) b->Play();
  }

  void Update() override {
    const float t = Time::time();
    const float dt = Time::deltaTime();
    for (Walker& w : walkers) {
      // Dividing by the radius turns a ground speed into an angular one: speed 3.2 on a radius of
      // 4 gives 0.8 radians a second, so wide loops are not run faster than tight ones. The lower
      // bound of 1 keeps a tiny radius from spinning its walker.
      w.angle += w.speed * dt / std::max(1.0f, w.radius);
      // A gentle wobble off the circle keeps the paths from looking drawn.
      const float r = w.radius + 1.2f * std::sin(w.angle * 2.0f + w.bobPhase);
      const glm::vec3 p(std::sin(w.angle) * r, 0, std::cos(w.angle) * r);
      // A standing walker keeps the place and facing from its builder. Without this skip the
      // wobble would shift it off its radius and the heading would turn it along the circle.
      if (w.speed == 0) continue;
      w.transform->setPosition(p);
      // This is the direction in which (sin, cos) grows, so at angle 0 the walker stands on +z and
      // faces +x, or -x when its speed is negative. The wobble is left out of the heading.
      const glm::vec3 heading = glm::vec3(std::cos(w.angle), 0, -std::sin(w.angle)) * (w.speed > 0 ? 1.0f : -1.0f);
      w.transform->LookAt(p + heading);
    }
    // AddPlayer sets playerModel together with player, so the test of player stands for both.
    if (player && joystick) {
      const glm::vec2 in = joystick->Direction();
      // The threshold ignores a resting or trembling thumb, and it also keeps dir from being zero
      // when LookAt needs a direction.
      if (glm::length(in) > 0.05f) {
        // Screen up is away from the camera, which looks along +z.
        const glm::vec3 dir(in.x, 0, in.y);
        glm::vec3 p = player->position() + dir * 7.0f * dt;
        // Past 14 units from the centre the point is pulled back along its own radius, so a player
        // pushing outwards at an angle slides along the edge instead of stopping. At the centre
        // normalize is not reached, as the length is far below the limit.
        if (glm::length(p) > kArenaRadius - 1.0f) p = glm::normalize(p) * (kArenaRadius - 1.0f);
        player->setPosition(p);
        player->LookAt(p + dir);
        playerModel->Play("Run");
      } else {
        playerModel->Play("Idle");
      }
    }
    if (battleButton) {
      // The call to action breathes.
      const float k = 1.0f + 0.035f * std::sin(t * 4.0f);
      // The scale swings between 0.965 and 1.035 about once in 1.6 seconds. The button's pivot is
      // its middle, so it grows evenly to all sides and takes its label and icon along.
      battleButton->setLocalScale({k, k, 1});
    }
    for (std::size_t i = 0; i < bonuses.size(); ++i) {
      Transform* b = bonuses[i];
      const glm::vec3 p = b->position();
      // Height swings between 0.72 and 1.08 while x and z are kept. Adding the index shifts each
      // token by one radian, so they do not bob in step.
      b->setPosition({p.x, 0.9f + 0.18f * std::sin(t * 2.2f + static_cast<float>(i)), p.z});
      b->setLocalEulerAngles({0, 25.0f * std::sin(t * 1.5f + static_cast<float>(i)), 0});
    }
    if (ring) {
      // The share runs from 0.90 down to 0.66 and back in about 18 seconds, which moves the radius
      // between 13.5 and 9.9.
      const float share = 0.78f + 0.12f * std::cos(t * 0.35f);
      const float radius = kArenaRadius * share;
      const int segments = 90;
      // Ninety segments need 91 points. For the last one i % 90 is 0, so it falls exactly on the
      // first and the circle closes without a rounding gap.
      ring->setPositionCount(segments + 1);
      for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i % segments) / static_cast<float>(segments);
        ring->SetPosition(i, {std::sin(a) * (radius + 0.5f), 0.04f, std::cos(a) * (radius + 0.5f)});
      }
      // The cutoff is a share of the disc's radius, not a length: at time 0 it is 14 / 17, about
      // 0.82. The same extra 0.5 is used for the line, so the red wash begins right under it.
      if (ringShade) ringShade->SetFloat(kBackgroundCutoff, (radius + 0.5f) / (kArenaRadius + 2.0f));
    }
    nextBurst -= dt;
    if (nextBurst <= 0 && !bursts.empty()) {
      nextBurst = 0.9f;
      // The bursts take turns, and the index has already moved on when the walker is picked: the
      // first time it is burst 0 over walker 7. Steps of 7 through the 43 walkers visit them all
      // before one repeats. There must be walkers whenever there are bursts, since the modulo
      // needs a size above 0.
      ParticleBurst* b = bursts[static_cast<std::size_t>(burstIndex++) % bursts.size()];
      const Walker& w = walkers[static_cast<std::size_t>(burstIndex * 7) % walkers.size()];
      b->transform().setPosition(w.transform->position() + glm::vec3(0, 1.0f, 0));
      b->Play();
    }
  }
};

GameObject& MeshObject(Scene& scene, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                       Transform* parent = nullptr) {
  GameObject& go = scene.CreateObject(name, parent);
  go.AddComponent<MeshRenderer>(mesh, material);
  return go;
}

void BuildCameraAndLight(Scene& scene) {
  Camera& camera = ArenaModels::MainCameraAndSun(scene, 52);
  // Clears bit 8 and leaves the other layers visible.
  camera.setCullingMask(~(1u << kPreviewLayer));
  camera.transform().setPosition({0, 33, -28});
  // The camera aims 9 units in front of the arena's centre, so the centre appears above the middle
  // of the screen and the lower part is left to the panel.
  camera.transform().LookAt({0, 0, -9.0f});
}

ShowcaseDirector& BuildArena(Scene& scene) {
  GameObject& arena = scene.CreateObject("Arena");
  ShowcaseDirector& director = arena.AddComponent<ShowcaseDirector>();

  // A low cliff under the turf gives the island its edge.
  GameObject& cliff = MeshObject(scene, "Cliff", MeshBuilder::Cylinder(0.5f, 1.0f, 96),
                                 SharedColorMaterial(Color::Hex(0xc98b57), 0.1f), &arena.transform());
  // At 34.6 across against the turf's 34, the cliff shows as a narrow rim. Half its height is 0.8,
  // so the offset of -0.82 keeps its top just below the turf and the two surfaces do not flicker.
  cliff.transform().setLocalScale({2 * kArenaRadius + 4.6f, 1.6f, 2 * kArenaRadius + 4.6f});
  cliff.transform().setLocalPosition({0, -0.82f, 0});

  auto groundMaterial = Material::Create(ArenaFloorShader::Kind(), Color::Hex(0x84d93f));
  groundMaterial->setSecondaryColor(Color::Hex(0x84d93f));
  groundMaterial->SetFloat(kBackgroundCutoff, 1.0f);
  GameObject& ground = MeshObject(scene, "Ground", Meshes::Disc(), groundMaterial, &arena.transform());
  ground.transform().setLocalScale({2 * kArenaRadius + 4.0f, 1, 2 * kArenaRadius + 4.0f});

  // The ring's shape: clear inside, a red wash outside the closing circle.
  auto shadeMaterial = Material::Create(ArenaFloorShader::Kind(), Color::Hex(0xffffff, 0.0f));
  shadeMaterial->setSecondaryColor(Color::Hex(0x7a1030, 0.45f));
  shadeMaterial->SetFloat(kFloorPattern, 0.0f);
  shadeMaterial->setTransparent(true);
  GameObject& shade = MeshObject(scene, "RingShape", Meshes::Disc(), shadeMaterial, &arena.transform());
  // The scale must equal the ground's, because Update computes the cutoff for a disc of this size.
  shade.transform().setLocalScale({2 * kArenaRadius + 4.0f, 1, 2 * kArenaRadius + 4.0f});
  // The layers are stacked by small heights, ground at 0, wash at 0.02 and line at 0.04, so that
  // they do not fight over the same depth.
  shade.transform().setLocalPosition({0, 0.02f, 0});
  director.ringShade = shadeMaterial.get();

  GameObject& ringObject = scene.CreateObject("Ring", &arena.transform());
  LineRenderer& ring = ringObject.AddComponent<LineRenderer>();
  ring.setAlignment(LineAlignment::Flat);
  ring.setWidthMultiplier(0.32f);
  ring.setColor(Color::Hex(0xff2d55));
  director.ring = &ring;

  // A few rocks and bushes make it a place.
  const glm::vec3 props[] = {{-8, 0, 6}, {9, 0, 3}, {-5, 0, -9}, {6, 0, -7}, {-11, 0, -2}, {2, 0, 11}};
  int k = 0;
  for (const glm::vec3& p : props) {
    // Even entries become rocks and odd ones bushes, three of each from the six places.
    const bool rock = (k++ % 2) == 0;
    GameObject& prop = MeshObject(scene, rock ? "Rock" : "Bush", Meshes::Sphere(),
                                  SharedColorMaterial(rock ? Color::Hex(0xb7b2c9) : Color::Hex(0x3fae4f), 0.2f),
                                  &arena.transform());
    prop.transform().setPosition(p + glm::vec3(0, rock ? 0.35f : 0.5f, 0));
    prop.transform().setLocalScale(rock ? glm::vec3(1.8f, 1.0f, 1.5f) : glm::vec3(1.6f, 1.4f, 1.6f));
    prop.AddComponent<BlobShadow>(0.75f);
  }
  return director;
}

void AddCreatures(Scene& scene, ShowcaseDirector& director) {
  // Levels 5, 7 and 10 have speed 0 and stay where they are placed below; levels 3 and 6 run the
  // other way round.
  const struct {
    int level;
    float radius, speed, angle;
    const char* state;
  } crowd[] = {
      {1, 4.0f, 3.2f, 0.3f, "Run"},   {2, 6.5f, 3.0f, 1.6f, "Run"},  {3, 9.0f, -2.6f, 2.4f, "Run"},
      {4, 11.0f, 2.4f, 4.0f, "Run"},  {5, 3.0f, 0.0f, 3.6f, "Idle"}, {6, 7.5f, -2.2f, 5.3f, "Run"},
      {7, 10.5f, 0.0f, 0.9f, "Victory"}, {8, 5.5f, 2.0f, 5.9f, "Run"}, {10, 8.0f, 0.0f, 3.0f, "Idle"},
  };
  for (const auto& c : crowd) {
    GameObject& go = scene.CreateObject("Creature");
    CreatureModel& model = go.AddComponent<CreatureModel>(CreatureLooks::Variant(c.level));
    model.Play(c.state);
    go.AddComponent<BlobShadow>(0.78f * model.look().size);
    // The wobble's phase is taken from the start angle, so neighbours do not swing in and out
    // together.
    director.walkers.push_back({&go.transform(), &model, nullptr, c.radius, c.speed, c.angle, c.angle * 3.0f});
    go.transform().setPosition({std::sin(c.angle) * c.radius, 0, std::cos(c.angle) * c.radius});
    // Facing a point on the camera's side matters for the standing ones, which keep it; the
    // runners are turned by the director's first Update.
    go.transform().LookAt({0, 0, -17});
  }
}

void AddChickens(Scene& scene, ShowcaseDirector& director) {
  // A fixed seed gives the same flock on every run. The numbers are drawn in sequence, three for a
  // runner and four for a standing chicken, so adding or reordering a draw changes the layout of
  // those that follow.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    // The multiplication is meant to wrap, which is well defined for an unsigned 32-bit value.
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at least 0
    // and stays below 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 34; ++i) {
    GameObject& go = scene.CreateObject("Chicken");
    const bool brown = i % 5 == 0;
    ChickenModel& chicken = go.AddComponent<ChickenModel>(brown ? Color::Hex(0xe9b47a) : Color::Hex(0xfffaf0));
    // Every third chicken runs, 12 of the 34, and every fifth is brown, so chickens 0, 15 and 30
    // are both.
    const bool runs = i % 3 == 0;
    chicken.Play(runs ? "Run" : "Idle");
    go.transform().setLocalScale(glm::vec3(0.9f));
    go.AddComponent<BlobShadow>(0.42f);
    // Gives a radius from 2 to just under 14. The wobble can carry a runner 1.2 further, to about
    // 15.2, which is still on the 17-unit turf.
    const float radius = 2.0f + next() * (kArenaRadius - 3.0f);
    const float angle = next() * kTau;
    director.walkers.push_back({&go.transform(), nullptr, &chicken, radius, runs ? 4.5f : 0.0f, angle, next() * 6.0f});
    // Runners need no place here, as the director's first Update puts them on their loops.
    if (!runs) {
      go.transform().setPosition({std::sin(angle) * radius, 0, std::cos(angle) * radius});
      go.transform().setEulerAngles({0, next() * 360.0f, 0});
    }
  }
}

void AddBonuses(Scene& scene, ShowcaseDirector& director) {
  const struct {
    glm::vec3 position;
    std::uint32_t outer, inner;
  } tokens[] = {{{-4, 0, 3}, 0x3d8bff, 0xbfe0ff}, {{5, 0, 6}, 0xff9f1a, 0xfff0b3}};
  for (const auto& t : tokens) {
    GameObject& bonus = scene.CreateObject("Bonus");
    // The parts hang under this one object, so the director moves and turns a whole token through
    // a single transform. The height of 0.9 is the middle of its bobbing.
    bonus.transform().setPosition(t.position + glm::vec3(0, 0.9f, 0));
    auto outer = Material::Create(ShaderKind::Lit, Color::Hex(t.outer));
    outer->setEmissive(Color::Hex(t.outer, 0.35f));
    outer->setGlossiness(0.8f);
    GameObject& coin = MeshObject(scene, "Token", Meshes::Cylinder(), outer, &bonus.transform());
    coin.transform().setLocalScale({1.1f, 0.08f, 1.1f});
    coin.transform().setLocalEulerAngles({50, 0, 0});
    auto inner = Material::Create(ShaderKind::Lit, Color::Hex(t.inner));
    inner->setEmissive(Color::Hex(t.inner, 0.3f));
    GameObject& face = MeshObject(scene, "Face", Meshes::Cylinder(), inner, &bonus.transform());
    // Narrower than the token but thicker, 0.1 against 0.08, so the face stands out on both sides
    // instead of vanishing inside it.
    face.transform().setLocalScale({0.75f, 0.1f, 0.75f});
    face.transform().setLocalEulerAngles({50, 0, 0});
    // The gem shares the token's material; a change to it shows on both.
    GameObject& gem = MeshObject(scene, "Gem", Meshes::Sphere(), outer, &bonus.transform());
    gem.transform().setLocalScale({0.32f, 0.32f, 0.32f});
    bonus.AddComponent<BlobShadow>(0.55f);
    director.bonuses.push_back(&bonus.transform());
  }
}

void AddPlayer(Scene& scene, ShowcaseDirector& director) {
  GameObject& go = scene.CreateObject("Player");
  // The player is not added to the walkers, so just the joystick moves it. The variant matches the
  // 6 written on the name tag, which is fixed text and has to be changed along with it.
  CreatureModel& model = go.AddComponent<CreatureModel>(CreatureLooks::Variant(6));
  go.AddComponent<BlobShadow>(0.78f * model.look().size);
  go.transform().setPosition({0, 0, -2});
  go.transform().LookAt({0, 0, -10});
  director.player = &go.transform();
  director.playerModel = &model;
}

void AddPreview(Scene& scene, ShowcaseDirector& director) {
  // A name the layer already has is kept, so building the scene again changes nothing here.
  if (LayerMask::LayerToName(kPreviewLayer).empty()) LayerMask::SetLayerName(kPreviewLayer, "Preview");
  director.preview = RenderTexture::Create(256, 256);
  const glm::vec3 stage(200, 0, 200);  // far from the arena; only its camera sees it
  GameObject& model = scene.CreateObject("PreviewCreature");
  model.setLayer(kPreviewLayer);
  model.transform().setPosition(stage);
  // The camera stands on the -z side, so 180 degrees would face it squarely; 160 shows the
  // creature slightly from the side.
  model.transform().setEulerAngles({0, 160, 0});
  model.AddComponent<CreatureModel>(CreatureLooks::Variant(10)).Play("Idle");
  GameObject& cam = scene.CreateObject("PreviewCamera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.setCullingMask(1u << kPreviewLayer);
  camera.setClearFlags(CameraClearFlags::Gradient);
  camera.setBackgroundColor(Color::Hex(0x8f6bff));
  camera.setHorizonColor(Color::Hex(0xffb3e6));
  camera.setFieldOfView(30);
  // With a target texture this camera draws into the portrait's picture instead of the screen.
  camera.setTargetTexture(director.preview);
  cam.transform().setPosition(stage + glm::vec3(0, 2.0f, -6.5f));
  cam.transform().LookAt(stage + glm::vec3(0, 1.0f, 0));
}

void AddBursts(Scene& scene, ShowcaseDirector& director) {
  const ParticleBurstSettings confetti = ArenaModels::Confetti();
  // Starts as a copy of the confetti, so settings not changed below stay the same for both.
  ParticleBurstSettings sparks = confetti;
  sparks.additive = true;
  sparks.startColor = Color::Hex(0x9ff3ff);
  sparks.endColor = Color::Hex(0x3d7bff, 0.0f);
  sparks.gravity = 4.0f;
  const ParticleBurstSettings kinds[] = {confetti, sparks, confetti};
  // These places serve the bursts that Start plays; later ones are moved to a walker or to the
  // player first. The loop's count has to match both arrays.
  const glm::vec3 starts[] = {{-3, 1.5f, 6}, {6, 1.5f, 2}, {0, 1.5f, -4}};
  for (int i = 0; i < 3; ++i) {
    GameObject& go = scene.CreateObject("Burst");
    go.transform().setPosition(starts[i]);
    ParticleBurst& burst = go.AddComponent<ParticleBurst>(kinds[i], 128);
    director.bursts.push_back(&burst);
  }
}


// ---- The screen ----

void Currency(Transform& parent, const char* name, Icon icon, const char* amount, float x) {
  // Rect takes the two anchors, the pivot, the position and the size. The pills hang from the top
  // left corner: gold spans 70 to 370 and gems 410 to 710. The gem icon sticks out to 371, so it
  // just clears the gold pill.
  RectTransform& pill = Rect(name, parent, {0, 1}, {0, 1}, {0, 1}, {x, -44}, {300, 96});
  AddImage(pill, Sprites::RoundedPanel(), Color::Hex(0x1c2352, 0.55f), ImageType::Sliced).setBorderScale(0.6f);
  RectTransform& iconRt = Rect("Icon", pill.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {20, 4}, {118, 118});
  AddImage(iconRt, GameSprites::IconSprite(icon), Color::White());
  // With anchors spanning the pill, the size is a difference from it: 300 - 90 leaves 210. Moved
  // right by 34, the text area runs from 79 to 289 and so begins where the icon ends.
  RectTransform& label = Rect("Amount", pill.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {34, 2}, {-90, 0});
  Text& t = AddText(label, amount, 48, Color::White(), TextAnchor::MiddleCenter);
  t.setShadow(Color(0.05f, 0.05f, 0.2f, 0.5f), {0, -4});
}

void BuildShowcaseUi(Scene& scene, ShowcaseDirector& director) {
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  GameObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Transform& root = canvasObject.transform();

  // The joystick's touch area covers the arena part of the screen.
  FloatingJoystick& joystick = Quillon::UiBuild::FloatingJoystick(root, {0, 200}, {0, -800});
  director.joystick = &joystick;

  Currency(root, "GoldCounter", Icon::GoldCoin, "12,450", 70);
  Currency(root, "GemCounter", Icon::Gem, "385", 410);
  RectTransform& settings = Rect("SettingsBtn", root, {1, 1}, {1, 1}, {1, 1}, {-36, -36}, {112, 112});
  // The image has to take raycasts for the button on the same object to be hit.
  AddImage(settings, GameSprites::IconSprite(Icon::Settings), Color::White()).setRaycastTarget(true);
  settings.gameObject().AddComponent<Button>();

  RectTransform& title = Rect("Title", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -170}, {1000, 200});
  Text& titleText = AddText(title, "<size=120>STOMP<color=#FFE14D>FEST</color></size>\n<size=44>arena showcase</size>", 60,
                            Color::White(), TextAnchor::MiddleCenter);
  titleText.setOutline(Color::Hex(0x2a1f6b), 7);
  titleText.setShadow(Color(0.1f, 0.05f, 0.3f, 0.45f), {0, -10});

  RectTransform& panel = Rect("Panel", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {1010, 800});
  AddImage(panel, Sprites::RoundedPanel(), Color::Hex(0xfdfcff), ImageType::Sliced).setRaycastTarget(true);
  RectTransform& heading = Rect("Heading", panel.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -34}, {-90, 130});
  AddText(heading,
          "<color=#7A46EC>LEAGUE 3</color>  <color=#FF4F6D>Lava Ring</color>\n"
          "<size=34><color=#5B6285>Eat chickens, grow, stomp the smaller ones!</color></size>",
          54, Color::Hex(0x2b2140), TextAnchor::UpperCenter);

  RectTransform& icons = Rect("Icons", panel.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -178}, {940, 170});
  for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
    // Ten icons go in the first row and the rest in the second, so more than 20 in total would run
    // past the sides of the 940-wide strip.
    const int row = i < 10 ? 0 : 1;
    const int col = row == 0 ? i : i - 10;
    const int inRow = row == 0 ? 10 : static_cast<int>(Icon::Count) - 10;
    // Centres a row on its own count: with ten icons, column 0 lies at -4.5 * 93 = -418.5 and
    // column 9 at +418.5.
    const float x = (static_cast<float>(col) - (static_cast<float>(inRow) - 1) * 0.5f) * 93.0f;
    RectTransform& icon = Rect(IconName(static_cast<Icon>(i)), icons.transform(), {0.5f, 1}, {0.5f, 1},
                                   {0.5f, 0.5f}, {x, -42.0f - 86.0f * static_cast<float>(row)}, {84, 84});
    AddImage(icon, GameSprites::IconSprite(static_cast<Icon>(i)), Color::White());
  }

  RectTransform& view = Rect("LeaderboardView", panel.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                 {0, -362}, {930, 250});
  AddImage(view, Sprites::RoundedPanel(), Color::Hex(0xeae6ff), ImageType::Sliced).setRaycastTarget(true);
  view.gameObject().AddComponent<Mask>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  // Eight rows of 96 plus 16 make 784, far more than the view's 250, so the list scrolls under the
  // mask. The last row ends at 772, leaving the same 12 below it as above the first. The row count
  // here, in the loop and in both arrays must agree.
  RectTransform& content = Rect("Content", view.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 8 * 96 + 16});
  scroll.setContent(&content);
  const char* names[] = {"Chompy", "xX_Stomp_Xx", "Nibbler", "(Gobbo)", "mr.munch", "Lava-Lou", "Pip#2", "Big Bert"};
  const Icon badges[] = {Icon::MedalGold, Icon::MedalSilver, Icon::MedalBronze, Icon::Star,
                         Icon::Star,      Icon::Shield,      Icon::Speed,       Icon::Card};
  for (int i = 0; i < 8; ++i) {
    RectTransform& row = Rect("Row", content.transform(), {0, 1}, {1, 1}, {0.5f, 1},
                                  {0, -12.0f - 96.0f * static_cast<float>(i)}, {-28, 88});
    AddImage(row, Sprites::RoundedPanel(), i == 3 ? Color::Hex(0xfff2b8) : Color::White(), ImageType::Sliced)
        .setBorderScale(0.45f);
    RectTransform& badge = Rect("Badge", row.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {56, 2}, {76, 76});
    AddImage(badge, GameSprites::IconSprite(badges[i]), Color::White());
    RectTransform& name = Rect("Name", row.transform(), {0, 0}, {1, 1}, {0, 0.5f}, {110, 0}, {-300, 0});
    // Names are shown letter by letter, so one that contains angle brackets is not read as markup.
    // The score beside it does rely on tags for its colour.
    AddText(name, std::to_string(i + 1) + ". " + names[i], 40, Color::Hex(0x2b2140), TextAnchor::MiddleLeft)
        .setSupportRichText(false);
    RectTransform& score = Rect("Score", row.transform(), {1, 0}, {1, 1}, {1, 0.5f}, {-30, 0}, {220, 0});
    // Scores fall by 95 a row, from 980 to 315.
    AddText(score, "<color=#7A46EC>" + std::to_string(980 - i * 95) + "</color>", 40, Color::White(),
            TextAnchor::MiddleRight);
  }

  RectTransform& battle = Rect("BattleBtn", panel.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                   {0, 118}, {560, 150});
  AddImage(battle, Sprites::Button(), Color::Hex(0x3fd16b), ImageType::Sliced).setRaycastTarget(true);
  battle.gameObject().AddComponent<Button>();
  RectTransform& battleLabel = Rect("Label", battle.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {44, 6}, {-88, 0});
  Text& label = AddText(battleLabel, "BATTLE!", 72, Color::White(), TextAnchor::MiddleCenter);
  label.setOutline(Color::Hex(0x1e7a3c), 6);
  RectTransform& battleIcon = Rect("Icon", battle.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {70, 10},
                                       {96, 96});
  AddImage(battleIcon, GameSprites::IconSprite(Icon::Video), Color::White());
  director.battleButton = &battle.transform();

  // The pivot is the middle of the lower edge, so the tag sits above the point that LateUpdate
  // gives it. The position set here lasts until then.
  RectTransform& tag = Rect("PlayerTag", root, {0, 0}, {0, 0}, {0.5f, 0}, {0, 0}, {230, 70});
  AddImage(tag, Sprites::RoundedPanel(), Color::Hex(0x1c2352, 0.6f), ImageType::Sliced).setBorderScale(0.45f);
  // Progress to the next level: a radial ring round the badge and a bar under the name.
  RectTransform& ring = Rect("LevelRing", tag.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {8, 0}, {100, 100});
  AddImage(ring, Sprites::Circle(), Color::Hex(0x1c2352, 0.7f));
  RectTransform& ringFill = Rect("Fill", ring.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& radial = AddImage(ringFill, Sprites::Circle(), Color::Hex(0x7dff6a), ImageType::Filled);
  radial.setFillMethod(FillMethod::Radial360);
  radial.setFillAmount(0.65f);
  RectTransform& bar = Rect("Bar", tag.transform(), {0, 0}, {1, 0}, {0, 0.5f}, {56, 2}, {-76, 12});
  AddImage(bar, Sprites::RoundedPanel(), Color::Hex(0x0d1233, 0.7f), ImageType::Sliced).setBorderScale(0.12f);
  RectTransform& barFill = Rect("Fill", bar.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& horizontal = AddImage(barFill, Sprites::White(), Color::Hex(0x7dff6a), ImageType::Filled);
  horizontal.setFillMethod(FillMethod::Horizontal);
  horizontal.setFillAmount(0.65f);
  RectTransform& level = Rect("Level", tag.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {8, 0}, {80, 80});
  // Added after the ring and smaller, 80 against 100, the badge covers the ring's middle and
  // leaves a 10-wide rim where the radial fill shows. The bar's fill uses the same 0.65 and has to
  // be changed with it.
  AddImage(level, Sprites::Circle(), Color::Hex(0xffc21a));
  AddText(Rect("Number", level.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}), "6", 46,
          Color::White(), TextAnchor::MiddleCenter)
      .setOutline(Color::Hex(0xb36b00), 4);
  AddText(Rect("Name", tag.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 2}, {-60, 0}), "YOU", 40,
          Color::White(), TextAnchor::MiddleCenter);
  director.playerTag = &tag;

  // A live portrait: a second camera draws a creature kept on its own layer into a
  // texture that the panel shows, as the merge board's preview does.
  RectTransform& portrait = Rect("Portrait", panel.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-70, -6},
                                     {190, 190});
  AddImage(portrait, Sprites::RoundedPanel(), Color::Hex(0xffc21a), ImageType::Sliced).setBorderScale(0.5f);
  // The frame's 190 less 34 gives a picture of 156 by 156, square like the 256 by 256 texture, so
  // the creature is not stretched.
  RectTransform& picture = Rect("Picture", portrait.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {-34, -34});
  RawImage& raw = picture.gameObject().AddComponent<RawImage>();
  raw.setTexture(director.preview);
  raw.setRaycastTarget(false);

  director.audio = &canvasObject.AddComponent<AudioSource>();
  // The handler runs long after this function has returned, so it holds a copy of the pointer to
  // the director, which lives on in the scene.
  ShowcaseDirector* d = &director;
  BindButtons(root.gameObject(), [d](GameObject& sender) {
    // Dispatch by name, as the game's screens do.
    if (sender.name() == "BattleBtn") {
      d->audio->PlayClip(SoundLibrary::Get(SynthSound::LevelUp));
      // A tap gathers all the bursts over the player at once. The director's timer is not touched,
      // so its next turn sends one of them back to the crowd.
      for (ParticleBurst* b : d->bursts) {
        b->transform().setPosition(d->player->position() + glm::vec3(0, 1.2f, 0));
        b->Play();
      }
    } else if (sender.name() == "SettingsBtn") {
      d->audio->PlayClip(SoundLibrary::Get(SynthSound::Click));
    }
  });
}

}  // namespace

// The order matters in places: the arena yields the director the other steps fill, and the preview
// must have made its texture before the screen shows it. Creatures come before chickens in the
// walker list, at 0 to 8 and 9 to 42.
void BuildShowcase(Scene& scene) {
  BuildCameraAndLight(scene);
  ShowcaseDirector& director = BuildArena(scene);
  AddCreatures(scene, director);
  AddChickens(scene, director);
  AddBonuses(scene, director);
  AddPlayer(scene, director);
  AddBursts(scene, director);
  AddPreview(scene, director);
  BuildShowcaseUi(scene, director);
}

// Hands over the builder without running it. It has to be called before the scene is asked for by
// this name.
void RegisterShowcaseScene() { FrameLoop::RegisterScene(kShowcaseSceneName, BuildShowcase); }

}  // namespace stompfest
