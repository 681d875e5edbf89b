/*
 * Builds the arena's environments from two tables: Styles gives colours and obstacle looks, kProps
 * gives the places all styles share. Template turns one style into a prefab whose build step
 * creates the ground and the obstacles and records each obstacle's share and angle in an
 * ObstacleLayout. That component turns the shares into positions when it starts and again before
 * each match, since the radius depends on the game state. Pictures draws the same places with the
 * same turn in two dimensions, so a change to kProps or a style shows in both the scene and the
 * pictures.
 */
#include "game/scene/ArenaEnvironment.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include <glm/trigonometric.hpp>

#include "game/arena/ArenaFloorShader.h"
#include "game/arena/FieldLayers.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "platform/math/Vector3.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/VectorCanvas.h"

namespace Quillon {

using namespace platform;

// The obstacles are built at the origin, so the first Arrange is what spreads them out; later ones
// come through the event.
void ObstacleLayout::Start() {
  gameEvents_ = EventManager::gameEvent.Subscribe(this, &ObstacleLayout::GameEventHandler);
  Arrange();
}

// Ends the subscription with the component, because the handler is bound to this object.
void ObstacleLayout::OnDestroy() { gameEvents_.Reset(); }

void ObstacleLayout::GameEventHandler(GameEventType eventType) {
  // Before the player looks for a start point clear of obstacles.
  if (eventType == GameEventType::PrepareForMatch) Arrange();
}

// Works out each position afresh from share and angle, so repeated calls do not add up. With a
// radius of 50, a share of 0.22 puts the obstacle 11 units from the centre. Without a game state
// the radius is 0 and the obstacles gather at the centre.
void ObstacleLayout::Arrange() {
  const Gamification* game = Gamification::Instance();
  const float radius = game ? game->radius() : 0;
  for (const Placement& placement : placements) {
    if (!placement.obstacle) continue;
    const glm::vec3 at = Vector3::RotateAroundVertical({0, 0, placement.share * radius}, glm::vec3(0.0f), placement.angle);
    // Only x and z are replaced; the obstacle keeps the height it has.
    placement.obstacle->setPosition({at.x, placement.obstacle->position().y, at.z});
  }
}

// Needs a main camera at the moment of enabling; without one the colours are not applied later by
// this component.
void EnvironmentSky::OnEnable() {
  if (Camera* camera = Camera::main()) {
    camera->setBackgroundColor(Color::Hex(top));
    camera->setHorizonColor(Color::Hex(horizon));
  }
}

namespace ArenaEnvironments {

namespace {
// One place of the shared layout: share is a fraction of the start radius, angle is in degrees
// before the style's turn, and size scales the shapes and the collider. The low flag picks which
// of the style's two looks stands here and how wide the collider is.
struct Prop {
  float share, angle, size;
  bool low;
};
// Hand-placed so that no two crowd each other and the centre stays open.
constexpr Prop kProps[] = {
    {0.22f, 35, 1.5f, true},   {0.30f, 160, 1.2f, false}, {0.36f, 250, 1.7f, true},  {0.45f, 95, 1.3f, false},
    {0.48f, 320, 1.4f, true},  {0.55f, 205, 1.6f, false}, {0.62f, 20, 1.2f, true},   {0.66f, 140, 1.8f, true},
    {0.70f, 280, 1.3f, false}, {0.76f, 60, 1.5f, false},  {0.80f, 185, 1.4f, true},  {0.84f, 300, 1.7f, false},
    {0.88f, 110, 1.3f, true},  {0.92f, 230, 1.5f, false}, {0.40f, 0, 1.1f, false},   {0.58f, 345, 1.2f, true},
};

// Uses one colour for both the surface and its emission, the latter scaled by glow; at 0 the
// material is merely lit. Each call creates a new material, so parts that should share one must be
// handed the same pointer.
MaterialPtr Glowing(std::uint32_t hex, float glow, float gloss = 0.3f) {
  auto material = Material::Create(ShaderKind::Lit, Color::Hex(hex));
  material->setEmissive(Color::Hex(hex, glow));
  material->setGlossiness(gloss);
  return material;
}

// Adds a shape that is only seen: it gets a renderer and no collider, since the obstacle's own
// sphere does the colliding. Position, scale and angles are relative to the obstacle, so the parts
// move along when Arrange places it.
GameObject& Part(GameObject& prop, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                 glm::vec3 position, glm::vec3 scale, glm::vec3 euler = glm::vec3(0.0f)) {
  GameObject& part = GameObject::Create(name, &prop.transform());
  part.AddComponent<MeshRenderer>(mesh, material);
  part.transform().setLocalScale(scale);
  part.transform().setLocalPosition(position);
  part.transform().setLocalEulerAngles(euler);
  return part;
}

// Every offset and scale is multiplied by size, which keeps an obstacle's proportions. A look
// added to PropLook needs a case here and another in DrawProp, or it would show nothing but its
// shadow.
void AddLook(GameObject& prop, PropLook look, float size) {
  const float s = size;
  switch (look) {
    case PropLook::Rock:
      Part(prop, "Stone", Meshes::Sphere(), SharedColorMaterial(Color::Hex(0xb7b2c9), 0.2f), {0, 0.35f * s, 0},
           {1.8f * s, 1.0f * s, 1.5f * s});
      break;
    case PropLook::Tree:
      Part(prop, "Trunk", Meshes::Cylinder(), SharedColorMaterial(Color::Hex(0x8d5a3b), 0.1f), {0, 0.2f * s, 0},
           {0.45f * s, 1.4f * s, 0.45f * s});
      Part(prop, "Crown", Meshes::Cone(), SharedColorMaterial(Color::Hex(0x2f9e4f), 0.25f), {0, 1.4f * s, 0},
           {1.6f * s, 2.2f * s, 1.6f * s});
      break;
    case PropLook::Cactus: {
      const MaterialPtr green = SharedColorMaterial(Color::Hex(0x3fae5a), 0.3f);
      Part(prop, "Stem", Meshes::Capsule(), green, {0, 1.2f * s, 0}, {0.7f * s, 1.2f * s, 0.7f * s});
      Part(prop, "ArmLeft", Meshes::Capsule(), green, {-0.55f * s, 1.3f * s, 0}, {0.38f * s, 0.55f * s, 0.38f * s});
      Part(prop, "ArmRight", Meshes::Capsule(), green, {0.55f * s, 1.7f * s, 0}, {0.34f * s, 0.45f * s, 0.34f * s});
      Part(prop, "Flower", Meshes::Sphere(), SharedColorMaterial(Color::Hex(0xff5d8f), 0.4f), {0, 2.45f * s, 0},
           glm::vec3(0.35f * s));
      break;
    }
    case PropLook::Sandstone:
      Part(prop, "Block", Meshes::Box(), SharedColorMaterial(Color::Hex(0xe0894a), 0.1f), {0, 0.2f * s, 0},
           {1.6f * s, 1.1f * s, 1.3f * s}, {0, 25, 0});
      Part(prop, "Cap", Meshes::Box(), SharedColorMaterial(Color::Hex(0xf4b37a), 0.1f), {0, 0.9f * s, 0},
           {1.1f * s, 0.5f * s, 0.9f * s}, {0, -10, 0});
      break;
    case PropLook::Pine: {
      const MaterialPtr needles = SharedColorMaterial(Color::Hex(0x1f6e5c), 0.2f);
      const MaterialPtr snow = SharedColorMaterial(Color::Hex(0xf4fbff), 0.5f);
      Part(prop, "Trunk", Meshes::Cylinder(), SharedColorMaterial(Color::Hex(0x6b4a3a), 0.1f), {0, 0.2f * s, 0},
           {0.4f * s, 0.8f * s, 0.4f * s});
      Part(prop, "Lower", Meshes::Cone(), needles, {0, 0.7f * s, 0}, {1.9f * s, 1.5f * s, 1.9f * s});
      Part(prop, "Upper", Meshes::Cone(), needles, {0, 1.6f * s, 0}, {1.35f * s, 1.3f * s, 1.35f * s});
      Part(prop, "Snow", Meshes::Cone(), snow, {0, 2.35f * s, 0}, {0.75f * s, 0.7f * s, 0.75f * s});
      break;
    }
    case PropLook::Crystal: {
      // Created once and given to all three shards, because Glowing would make a separate material
      // for each.
      const MaterialPtr ice = Glowing(0x8fe3ff, 0.25f, 0.9f);
      Part(prop, "Shard", Meshes::Cone(), ice, {0, 0, 0}, {0.9f * s, 2.6f * s, 0.9f * s});
      Part(prop, "ShardLeft", Meshes::Cone(), ice, {-0.5f * s, 0, 0.2f * s}, {0.6f * s, 1.6f * s, 0.6f * s},
           {0, 0, 18});
      Part(prop, "ShardRight", Meshes::Cone(), ice, {0.45f * s, 0, -0.25f * s}, {0.55f * s, 1.3f * s, 0.55f * s},
           {0, 0, -20});
      break;
    }
    case PropLook::Basalt:
      Part(prop, "Column", Meshes::Cylinder(), SharedColorMaterial(Color::Hex(0x3a3042), 0.15f), {0, 0.5f * s, 0},
           {1.3f * s, 1.0f * s, 1.3f * s});
      Part(prop, "Top", Meshes::Cylinder(), SharedColorMaterial(Color::Hex(0x54465e), 0.15f),
           {0.2f * s, 1.2f * s, 0.1f * s}, {0.8f * s, 0.6f * s, 0.8f * s});
      break;
    case PropLook::LavaStone:
      Part(prop, "Stone", Meshes::Sphere(), SharedColorMaterial(Color::Hex(0x2b2330), 0.2f), {0, 0.35f * s, 0},
           {1.7f * s, 1.1f * s, 1.5f * s});
      Part(prop, "Glow", Meshes::Sphere(), Glowing(0xff8a1f, 0.9f), {0, 0.8f * s, 0}, {0.9f * s, 0.5f * s, 0.8f * s});
      break;
  }
  prop.AddComponent<BlobShadow>(0.95f * size);
}

// Serves only to name the object, and goes by the look, not by the place. Basalt fills the
// Volcano's tall places and still counts as low here, while Crystal fills the Glacier's low places
// and does not. Collider sizes therefore use the low flag of the place instead.
bool IsLow(PropLook look) {
  return look == PropLook::Rock || look == PropLook::Sandstone || look == PropLook::LavaStone ||
         look == PropLook::Basalt;
}

void BuildGround(GameObject& root, const Style& style) {
  GameObject& ground = GameObject::Create("GroundMainCollider", &root.transform());
  auto floor = Material::Create(ArenaFloorShader::Kind(), Color::Hex(style.ground));
  floor->setSecondaryColor(Color::Hex(style.groundOutside));
  floor->SetFloat(kBackgroundCutoff, 1.0f);
  ground.AddComponent<MeshRenderer>(Meshes::Disc(), floor);
  // As a child of the ground the cliff takes on whatever scale the ground is given, so it keeps to
  // the arena's edge without being resized itself.
  GameObject& cliff = GameObject::Create("Cliff", &ground.transform());
  cliff.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(0.5f, 1.0f, 96), Glowing(style.cliff, style.cliffGlow, 0.1f));
  cliff.transform().setLocalScale({1.03f, 1.6f, 1.03f});
  cliff.transform().setLocalPosition({0, -0.82f, 0});
}
}  // namespace

// The order is an index shared by Template, Templates and Pictures, so inserting a style in the
// middle shifts the later ones in all of them. The list is built on first use and lives as long as
// the process, which keeps the returned reference valid.
const std::vector<Style>& Styles() {
  static const std::vector<Style> styles = {
      {"Meadow", 0x84d93f, 0x84d93f, 0xc98b57, 0.0f, PropLook::Rock, PropLook::Tree, 0, 0x2f8fe0, 0x79d0ff, 0x2f6fb0},
      {"Desert", 0xf4cf7a, 0xf4cf7a, 0xd9894a, 0.0f, PropLook::Sandstone, PropLook::Cactus, 40, 0xff8a4c, 0xffd9a0,
       0xb8692f},
      {"Glacier", 0xe6f4ff, 0xe6f4ff, 0x7fb8e6, 0.1f, PropLook::Crystal, PropLook::Pine, 95, 0x3f6fd0, 0xd4ecff,
       0x3c6aa8},
      {"Volcano", 0x5b4a5e, 0x5b4a5e, 0xff5a1f, 0.85f, PropLook::LavaStone, PropLook::Basalt, 150, 0x2c1431,
       0xff7a45, 0x5a1e24},
  };
  return styles;
}

Prefab Template(std::size_t index, bool look) {
  // An index past the end falls back to the first style. The style is copied, and the build step
  // below captures that copy, so the prefab does not depend on the table.
  const Style style = Styles()[index < Styles().size() ? index : 0];
  return Prefab(std::string("Environment-") + style.name, [look, style](GameObject& root) {
    if (look) {
      BuildGround(root, style);
      auto& sky = root.AddComponent<EnvironmentSky>();
      sky.top = style.skyTop;
      sky.horizon = style.skyHorizon;
    } else {
      // Without looks the ground is an empty object under the same name, so code that finds and
      // scales the child works either way.
      GameObject::Create("GroundMainCollider", &root.transform());
    }
    auto& layout = root.AddComponent<ObstacleLayout>();
    const int environment = FieldLayers::Environment();
    for (const Prop& p : kProps) {
      const PropLook kind = p.low ? style.low : style.tall;
      GameObject& prop = GameObject::Create(IsLow(kind) ? "Rock" : "Tree", &root.transform());
      prop.setTag("Obstacle");
      prop.setLayer(environment);
      prop.transform().setPosition(glm::vec3(0.0f));
      // The radius follows the place and its size, never the style: a low place of size 1.5 gets
      // 1.275, a tall one of size 1.2 gets 0.6. Building without looks gives the same colliders.
      prop.AddComponent<SphereCollider>().setRadius(p.low ? 0.85f * p.size : 0.5f * p.size);
      if (look) AddLook(prop, kind, p.size);
      // The sum may exceed a full turn, as 320 + 150 = 470 does for the Volcano; it is the same
      // direction as 110, so no wrapping is needed. The pointer refers to a child of the root that
      // also carries the layout.
      layout.placements.push_back({&prop.transform(), p.share, p.angle + style.turn});
    }
  });
}

std::vector<Prefab> Templates(bool look) {
  std::vector<Prefab> templates;
  for (std::size_t i = 0; i < Styles().size(); ++i) templates.push_back(Template(i, look));
  return templates;
}

namespace {
// Pixels of the pictures, and the shapes an obstacle of each look is drawn as from above.
constexpr int kPictureSize = 256;

// The shapes of every obstacle, gathered by colour and filled once a colour: a fill
// composites the whole picture, so a few large ones cost far less than many small ones.
class PropLayers {
 public:
  // Colours are layered in the order they first arrive, and that is the order they are painted in.
  // An obstacle must therefore add its base before its highlights. The search is linear, which is
  // enough for the handful of colours a style uses.
  void Add(std::uint32_t hex, Path path) {
    for (auto& [colour, paths] : layers_)
      if (colour == hex) {
        paths.push_back(std::move(path));
        return;
      }
    layers_.push_back({hex, {std::move(path)}});
  }
  void Shadow(Path path) { shadows_.push_back(std::move(path)); }
  void DrawOn(VectorCanvas& c) const {
    // Shadows go down before any colour, so one obstacle's shadow cannot darken its neighbour.
    if (!shadows_.empty()) c.Fill(shadows_, Color(0.05f, 0.03f, 0.1f, 0.28f));
    for (const auto& [colour, paths] : layers_) c.Fill(paths, Color::Hex(colour));
  }

 private:
  std::vector<Path> shadows_;
  std::vector<std::pair<std::uint32_t, std::vector<Path>>> layers_;
};

// Queues the shapes of one obstacle; nothing is painted until DrawOn. The unit r is 7 pixels per
// size, so a place of size 1.5 is drawn around a radius of 10.5. The vertical axis points down,
// which puts the shadow to the lower right and the highlights to the upper left.
void DrawProp(PropLayers& layers, PropLook look, glm::vec2 at, float size) {
  const float r = 7.0f * size;
  layers.Shadow(VectorCanvas::Ellipse(at + glm::vec2(2, 3), {r * 1.1f, r * 0.9f}, 24));
  switch (look) {
    case PropLook::Rock:
      layers.Add(0xb7b2c9, VectorCanvas::Ellipse(at, {r * 1.2f, r * 0.95f}, 24));
      layers.Add(0xdcd8ea, VectorCanvas::Ellipse(at - glm::vec2(r * 0.3f, r * 0.3f), {r * 0.5f, r * 0.35f}, 16));
      break;
    case PropLook::Tree:
      layers.Add(0x23803d, VectorCanvas::Circle(at, r * 1.1f, 24));
      layers.Add(0x36b457, VectorCanvas::Circle(at - glm::vec2(r * 0.25f), r * 0.75f, 24));
      break;
    case PropLook::Cactus:
      layers.Add(0x3fae5a, VectorCanvas::RoundedRect(at.x - r * 0.4f, at.y - r, r * 0.8f, r * 2.0f, r * 0.4f, 4));
      // The same green as the stem joins its layer, so both bars are filled together as one cross.
      layers.Add(0x3fae5a,
                 VectorCanvas::RoundedRect(at.x - r * 1.1f, at.y - r * 0.2f, r * 2.2f, r * 0.55f, r * 0.27f, 4));
      layers.Add(0xff5d8f, VectorCanvas::Circle(at - glm::vec2(0, r), r * 0.3f, 12));
      break;
    case PropLook::Sandstone:
      layers.Add(0xe0894a, VectorCanvas::RegularPolygon(at, r * 1.2f, 4, 0.4f));
      layers.Add(0xf4b37a, VectorCanvas::RegularPolygon(at, r * 0.7f, 4, 0.2f));
      break;
    case PropLook::Pine:
      layers.Add(0x1f6e5c, VectorCanvas::Star(at, r * 1.2f, r * 0.75f, 8));
      layers.Add(0xf4fbff, VectorCanvas::Circle(at, r * 0.4f, 12));
      break;
    case PropLook::Crystal:
      layers.Add(0x6fd0ff, VectorCanvas::Star(at, r * 1.3f, r * 0.45f, 4, 0.3f));
      layers.Add(0xd9f6ff, VectorCanvas::Star(at, r * 0.7f, r * 0.25f, 4, 0.3f));
      break;
    case PropLook::Basalt:
      layers.Add(0x3a3042, VectorCanvas::RegularPolygon(at, r * 1.1f, 6));
      layers.Add(0x54465e, VectorCanvas::RegularPolygon(at, r * 0.6f, 6));
      break;
    case PropLook::LavaStone:
      layers.Add(0x2b2330, VectorCanvas::Circle(at, r * 1.1f, 24));
      layers.Add(0xff8a1f, VectorCanvas::Circle(at, r * 0.55f, 16));
      layers.Add(0xffe07a, VectorCanvas::Circle(at, r * 0.25f, 12));
      break;
  }
}

// Paints from the bottom up: drop shadow, cliff disc, ground disc, open middle, obstacles. With
// half at 128 the cliff has a radius of 122 and the ground 112, which leaves a rim of 10 pixels
// showing.
SpritePtr DrawPicture(std::size_t index, const Style& style) {
  const float half = kPictureSize * 0.5f;
  const glm::vec2 centre(half, half);
  VectorCanvas c(kPictureSize, kPictureSize);
  c.Shadow(VectorCanvas::Circle(centre, half - 6), {0, 4}, 5, Color(0.05f, 0.03f, 0.12f, 0.35f));
  const Color cliff = Color::Hex(style.cliff);
  c.Fill(VectorCanvas::Circle(centre, half - 6), Sprites::VerticalPaint(cliff, cliff.Scaled(0.75f), 0, kPictureSize));
  const Color ground = Color::Hex(style.ground);
  c.Fill(VectorCanvas::Circle(centre, half - 16),
         Sprites::VerticalPaint(Lerp(ground, Color::White(), 0.18f), ground.Scaled(0.88f), 16, kPictureSize - 16));
  // The open middle where the match begins.
  c.Fill(VectorCanvas::Circle(centre, half * 0.18f), Lerp(ground, Color::White(), 0.25f).WithAlpha(0.6f));
  // Gives 98 pixels, less than the ground's 112, to leave room for an obstacle's own width. The
  // outermost share of 0.92 lands about 90 pixels from the centre.
  const float reach = half - 30;
  PropLayers props;
  for (const Prop& p : kProps) {
    const float a = glm::radians(p.angle + style.turn);
    // Up in the picture is ahead (+z) in the arena, right is +x.
    const glm::vec2 at = centre + glm::vec2(std::sin(a), -std::cos(a)) * (p.share * reach);
    DrawProp(props, p.low ? style.low : style.tall, at, p.size);
  }
  // Has to follow the loop, since shapes of one colour are filled together only once all are
  // gathered.
  props.DrawOn(c);
  char name[48];
  // Index 0 gives "01-Meadow(Clone)"; snprintf cuts a longer name to fit the buffer.
  std::snprintf(name, sizeof name, "%02zu-%s(Clone)", index + 1, style.name);
  return Sprites::FromCanvas(name, c);
}
}  // namespace

std::vector<SpritePtr> Pictures() {
  // Drawn once for the process: the atlas keeps them.
  static std::vector<SpritePtr> pictures;
  // Filled on the first call only. Callers receive a copy of the list in the order of Styles, so
  // an environment's index also finds its picture.
  if (pictures.empty())
    for (std::size_t i = 0; i < Styles().size(); ++i) pictures.push_back(DrawPicture(i, Styles()[i]));
  return pictures;
}

}  // namespace ArenaEnvironments

}  // namespace Quillon
