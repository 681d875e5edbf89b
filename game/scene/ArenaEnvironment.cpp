#include "game/scene/ArenaEnvironment.h"

#include "game/arena/ArenaFloorShader.h"
#include "game/arena/FieldLayers.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "platform/math/Vector3.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Quillon {

using namespace platform;

void ObstacleLayout::Start() {
  gameEvents_ = EventManager::gameEvent.Subscribe(this, &ObstacleLayout::GameEventHandler);
  Arrange();
}

void ObstacleLayout::OnDestroy() { gameEvents_.Reset(); }

void ObstacleLayout::GameEventHandler(GameEventType eventType) {
  // Before the player looks for a start point clear of obstacles.
  if (eventType == GameEventType::PrepareForMatch) Arrange();
}

void ObstacleLayout::Arrange() {
  const Gamification* game = Gamification::Instance();
  const float radius = game ? game->radius() : 0;
  for (const Placement& placement : placements) {
    if (!placement.obstacle) continue;
    const glm::vec3 at = Vector3::RotateAroundVertical({0, 0, placement.share * radius}, glm::vec3(0.0f), placement.angle);
    placement.obstacle->setPosition({at.x, placement.obstacle->position().y, at.z});
  }
}

namespace ArenaEnvironments {

namespace {
struct Prop {
  float share, angle, size;
  bool rock;
};
// Hand-placed so that no two crowd each other and the centre stays open.
constexpr Prop kProps[] = {
    {0.22f, 35, 1.5f, true},   {0.30f, 160, 1.2f, false}, {0.36f, 250, 1.7f, true},  {0.45f, 95, 1.3f, false},
    {0.48f, 320, 1.4f, true},  {0.55f, 205, 1.6f, false}, {0.62f, 20, 1.2f, true},   {0.66f, 140, 1.8f, true},
    {0.70f, 280, 1.3f, false}, {0.76f, 60, 1.5f, false},  {0.80f, 185, 1.4f, true},  {0.84f, 300, 1.7f, false},
    {0.88f, 110, 1.3f, true},  {0.92f, 230, 1.5f, false}, {0.40f, 0, 1.1f, false},   {0.58f, 345, 1.2f, true},
};

void AddRock(GameObject& prop, float size) {
  GameObject& stone = GameObject::Create("Stone", &prop.transform());
  stone.AddComponent<MeshRenderer>(Meshes::Sphere(), SharedColorMaterial(Color::Hex(0xb7b2c9), 0.2f));
  stone.transform().setLocalScale({1.8f * size, 1.0f * size, 1.5f * size});
  prop.AddComponent<BlobShadow>(0.9f * size);
}

void AddTree(GameObject& prop, float size) {
  GameObject& trunk = GameObject::Create("Trunk", &prop.transform());
  trunk.AddComponent<MeshRenderer>(Meshes::Cylinder(), SharedColorMaterial(Color::Hex(0x8d5a3b), 0.1f));
  trunk.transform().setLocalScale({0.45f * size, 1.4f * size, 0.45f * size});
  trunk.transform().setLocalPosition({0, 0.2f * size, 0});
  GameObject& crown = GameObject::Create("Crown", &prop.transform());
  crown.AddComponent<MeshRenderer>(Meshes::Cone(), SharedColorMaterial(Color::Hex(0x2f9e4f), 0.25f));
  crown.transform().setLocalScale({1.6f * size, 2.2f * size, 1.6f * size});
  crown.transform().setLocalPosition({0, 1.4f * size, 0});
  prop.AddComponent<BlobShadow>(1.0f * size);
}
}  // namespace

Prefab Meadow(bool look) {
  return Prefab("Environment-Meadow", [look](GameObject& root) {
    GameObject& ground = GameObject::Create("GroundMainCollider", &root.transform());
    if (look) {
      auto grass = Material::Create(ArenaFloorShader::Kind(), Color::Hex(0x84d93f));
      grass->setSecondaryColor(Color::Hex(0x84d93f));
      grass->SetFloat(kBackgroundCutoff, 1.0f);
      ground.AddComponent<MeshRenderer>(Meshes::Disc(), grass);
      GameObject& cliff = GameObject::Create("Cliff", &ground.transform());
      cliff.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(0.5f, 1.0f, 96),
                                       SharedColorMaterial(Color::Hex(0xc98b57), 0.1f));
      cliff.transform().setLocalScale({1.03f, 1.6f, 1.03f});
      cliff.transform().setLocalPosition({0, -0.82f, 0});
    }
    auto& layout = root.AddComponent<ObstacleLayout>();
    const int environment = FieldLayers::Environment();
    for (const Prop& p : kProps) {
      GameObject& prop = GameObject::Create(p.rock ? "Rock" : "Tree", &root.transform());
      prop.setTag("Obstacle");
      prop.setLayer(environment);
      prop.transform().setPosition({0, p.rock ? 0.35f * p.size : 0.0f, 0});
      prop.AddComponent<SphereCollider>().setRadius(p.rock ? 0.85f * p.size : 0.5f * p.size);
      if (look) p.rock ? AddRock(prop, p.size) : AddTree(prop, p.size);
      layout.placements.push_back({&prop.transform(), p.share, p.angle});
    }
  });
}

}  // namespace ArenaEnvironments

}  // namespace Quillon
