#include "game/scene/ArenaScene.h"

#include "game/arena/ArenaFloorShader.h"
#include "game/arena/BattleRoyale.h"
#include "game/arena/CameraFollow.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/FieldLayers.h"
#include "game/arena/GridCellDetector.h"
#include "game/arena/LevelModels.h"
#include "game/arena/Player.h"
#include "game/arena/RingWarning.h"
#include "game/arena/RenderDetector.h"
#include "game/arena/SenseVolume.h"
#include "game/config/TuningData.h"
#include "game/core/Engine.h"
#include "game/core/Gamification.h"
#include "game/scene/ArenaEnvironment.h"
#include "game/scene/ScreenScene.h"
#include "game/scene/ArenaModels.h"
#include "game/scene/ArenaRingWash.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace Quillon {

using namespace platform;

namespace {
// The camera looks down at the player from behind and above.
const glm::vec3 kCameraOffset{0, 23, -17};
constexpr float kCameraSmoothing = 0.12f;
// The detector covers what the camera shows of the ground, a little more ahead.
const glm::vec3 kDetectorSize{30, 2, 42};
// Opponents outside this stop running: well beyond the screen and the entry range,
// wherever the volume lags behind the player within its step.
const glm::vec3 kRenderVolumeSize{90, 4, 110};
constexpr float kRenderVolumeStep = 10;

// Moves its object onto the target once the target is a step away, rather than every
// frame: a volume this large is then re-sorted by the physics only now and then.
class StepFollower : public Component {
 public:
  Transform* target = nullptr;
  float step = 1;

  void LateUpdate() override {
    if (!target) return;
    const glm::vec3 here = transform().position(), there = target->position();
    const float dx = there.x - here.x, dz = there.z - here.z;
    if (dx * dx + dz * dz >= step * step) transform().setPosition({there.x, here.y, there.z});
  }
};

void BuildRenderVolume(Scene& scene, Player& player) {
  GameObject& render = scene.CreateObject("RenderDetector");
  render.setLayer(FieldLayers::RenderDetector());
  // A body of its own that nothing pushes (a trigger has no mass to push): it rests,
  // asleep, between the follower's steps, and the physics pairs it with creatures only.
  render.AddComponent<Rigidbody>();
  auto& volume = render.AddComponent<BoxCollider>();
  volume.setIsTrigger(true);
  volume.setSize(kRenderVolumeSize);
  render.AddComponent<RenderDetector>();
  auto& follower = render.AddComponent<StepFollower>();
  follower.target = &player.transform();
  follower.step = kRenderVolumeStep;
}

Camera& BuildCamera(Scene& scene) {
  Camera& camera = ArenaModels::MainCameraAndSun(scene, 50);
  camera.transform().setPosition(kCameraOffset);
  camera.transform().LookAt({0, 0, 0});
  return camera;
}

GridCellDetector& BuildDetector(Scene& scene, Rigidbody*& body) {
  GameObject& object = scene.CreateObject("Detector");
  object.setTag("Detector");
  object.setLayer(FieldLayers::Detector());
  body = &object.AddComponent<Rigidbody>();
  body->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  auto& box = object.AddComponent<BoxCollider>();
  box.setIsTrigger(true);
  box.setSize(kDetectorSize);
  box.setCenter({0, 0, 6});
  GridCellDetector& detector = object.AddComponent<GridCellDetector>();
  detector.boxCollider = &box;
  box.setEnabled(false);
  return detector;
}

Player& BuildPlayer(Scene& scene, bool look) {
  GameObject& root = scene.CreateObject("Player");
  root.setLayer(FieldLayers::Character());
  auto& body = root.AddComponent<Rigidbody>();
  GameObject& model = GameObject::Create("Body", &root.transform());
  AddSenseVolume(root, ArenaModels::kSenseRadius);
  Player& player = root.AddComponent<Player>();
  player.rigidBody = &body;
  player.body = &model.transform();
  player.nickname = "You";
  ArenaModels::AddCharacterEffects(root, player, look);
  ArenaModels::AddPlayerMarker(root, look);
  root.transform().setPosition({0, 0.5f, 0});
  return player;
}

CollectibleManager& BuildField(Scene& scene, bool look) {
  CollectibleManager& field = scene.CreateObject("CollectibleManager").AddComponent<CollectibleManager>();
  field.bodyTemplates["Chicken"] = ArenaModels::ChickenBody(look);
  field.bonusTemplates[0] = ArenaModels::BonusToken(BonusType::SpeedBooster, look);
  field.bonusTemplates[1] = ArenaModels::BonusToken(BonusType::Shield, look);
  field.eliminateFxTemplate = ArenaModels::EliminateFx(look);
  return field;
}

BattleRoyale& BuildRing(Scene& scene, bool look) {
  GameObject& object = scene.CreateObject("BattleRoyale");
  BattleRoyale& ring = object.AddComponent<BattleRoyale>();
  GameObject& line = GameObject::Create("Ring", &object.transform());
  // The ring's points lie on the ground; drawn in the line's own space, just above it.
  line.transform().setPosition({0, 0.08f, 0});
  LineRenderer& drawer = line.AddComponent<LineRenderer>();
  drawer.setUseWorldSpace(false);
  drawer.setAlignment(LineAlignment::Flat);
  drawer.setWidthMultiplier(0.35f);
  drawer.setColor(Color::Hex(0xff2d55));
  ring.lineRenderer = &drawer;
  // Clear inside the ring, a red wash outside it.
  GameObject& shape = GameObject::Create("RingShape", &object.transform());
  shape.transform().setPosition({0, 0.03f, 0});
  if (look) {
    auto wash = Material::Create(ArenaFloorShader::Kind(), Color::Hex(0xffffff, 0.0f));
    wash->setSecondaryColor(Color::Hex(0x7a1030, 0.5f));
    wash->SetFloat(kFloorPattern, 0.0f);
    wash->setTransparent(true);
    // The ring scales the shape as a ten-unit plane; the disc inside spans those ten.
    GameObject& disc = GameObject::Create("Wash", &shape.transform());
    disc.AddComponent<MeshRenderer>(Meshes::Disc(), wash);
    disc.AddComponent<ArenaRingWash>();
    disc.transform().setLocalScale({10, 1, 10});
  }
  ring.shape = &shape.transform();
  return ring;
}

void RegisterLevelModels(Gamification& game, bool look) {
  // Every progression's creatures, so a cohort switched during play finds its models.
  for (const GameSettings& settings : TuningData::Current().gameSettingsLib)
    for (const Progression& progression : settings.progressions)
      for (std::size_t i = 0; i < progression.data.size(); ++i) {
        const std::string& name = progression.data[i].templateName;
        if (!game.characterTemplates.contains(name))
          game.characterTemplates[name] = LevelModels::Make(static_cast<int>(i) + 1, name, look);
      }
}
}  // namespace

void BuildArena(Scene& scene, Engine& driver, Gamification& game) {
  const bool look = ArenaModels::RendererPresent();
  FieldLayers::ConfigureArena();
  RegisterLevelModels(game, look);
  Camera& camera = BuildCamera(scene);

  // The default environment is part of the scene; the scene driver swaps it for another.
  driver.environmentTemplates = ArenaEnvironments::Templates(look);
  GameObject& environment = driver.environmentTemplates.front().InstantiateIn(scene, driver.transform().parent());
  driver.environment = Ref<GameObject>(&environment);

  Rigidbody* detectorBody = nullptr;
  GridCellDetector& detector = BuildDetector(scene, detectorBody);
  Player& player = BuildPlayer(scene, look);
  player.detector = &detector;
  player.gridCellDetector = detectorBody;
  player.cameraTransform = &camera.transform();
  BuildRenderVolume(scene, player);
  auto& follow = camera.gameObject().AddComponent<CameraFollow>();
  follow.characterTransform = &player.transform();
  // A light lag: a full second of smoothing lets a running player leave the screen.
  follow.smoothFactor = kCameraSmoothing;

  BuildField(scene, look);
  CharacterManager& manager = scene.CreateObject("CharacterManager").AddComponent<CharacterManager>();
  manager.player = &player;
  manager.enemyTemplate = ArenaModels::EnemyRig(look);
  manager.characterPieceTemplate = ArenaModels::CharacterPiece(look);

  BattleRoyale& ring = BuildRing(scene, look);
  ring.view = &camera;
  if (Transform* ground = environment.transform().Find("GroundMainCollider")) ring.ground = &ground->gameObject();
  BuildRingWarning(scene, ring, player.transform());

  UIController& screen = BuildScreen(scene, driver, manager, player, camera);
  BuildTutorialGuide(scene, player, screen);
}

}  // namespace Quillon
