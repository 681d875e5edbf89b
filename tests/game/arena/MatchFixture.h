#pragma once

#include <algorithm>
#include <vector>

#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "support/GameFixture.h"

namespace Quillon {

// The event bus and the game state as the main scene makes them, with the match events,
// refreshes and collection labels they raise recorded.
class MatchFixture : public testing_support::GameFixture {
 protected:
  // The scene goes before the records its handlers write into: screens that close as
  // the scene is cleared still raise their events.
  ~MatchFixture() override {
    if (engine) engine->Shutdown();
  }

  struct Collected {
    glm::vec3 pos;
    int point;
  };

  Gamification& Create() {
    auto& scene = Loop().scene();
    scene.CreateObject("EventManager").AddComponent<EventManager>();
    EventManager::gameEvent.Add([this](GameEventType type) { events.push_back(type); });
    EventManager::uiRefreshEvent.Add([this](UIRefreshType type) { refreshes.push_back(type); });
    EventManager::collectionEvent.Add([this](glm::vec3 pos, int point) { collected.push_back({pos, point}); });
    return scene.CreateObject("Gamification").AddComponent<Gamification>();
  }

  // The same change on every settings variant, whichever is in force.
  template <class F>
  static void Tune(Gamification& game, F&& change) {
    for (GameSettings& settings : game.gameSettingsLib) change(settings);
  }
  // Every league of every progression starts at that radius and lasts that long.
  static void SetLeague(Gamification& game, float areaStartRadius, float matchDuration = 100) {
    Tune(game, [&](GameSettings& settings) {
      for (Progression& progression : settings.progressions)
        for (LeagueData& league : progression.leagues) {
          league.areaStartRadius = areaStartRadius;
          league.matchDuration = matchDuration;
        }
    });
  }

  int Count(GameEventType type) const {
    int count = 0;
    for (GameEventType each : events) count += each == type;
    return count;
  }

  std::vector<GameEventType> events;
  std::vector<UIRefreshType> refreshes;
  std::vector<Collected> collected;
};

}  // namespace Quillon

namespace Quillon {

// The game state, a character manager and a player wearing the manager's models, with
// a round detector (radius kDetectorRadius) around the player, on a physics world.
// The ring stays open wide until a test closes it.
class ArenaFixture : public MatchFixture {
 protected:
  static constexpr int kEnvironmentLayer = 10;  // as the arena names them
  static constexpr int kDetectorLayer = 12;
  static constexpr float kDetectorRadius = 10;

  void BuildArena(float ringRadius = 100) {
    platform::PhysicsWorld::Install(Loop());
    platform::LayerMask::SetLayerName(kEnvironmentLayer, "Environment");
    platform::LayerMask::SetLayerName(kDetectorLayer, "Detector");
    game = &Create();
    game->setMinRadius(0);
    game->setMaxRadius(200);
    SetLeague(*game, 40);
    auto& scene = Loop().scene();
    manager = &scene.CreateObject("CharacterManager").AddComponent<CharacterManager>();

    platform::GameObject& detectorObject = scene.CreateObject("Detector");
    detectorObject.setTag("Detector");
    detectorObject.setLayer(kDetectorLayer);
    detectorBody = &detectorObject.AddComponent<platform::Rigidbody>();
    auto& sphere = detectorObject.AddComponent<platform::SphereCollider>();
    sphere.setRadius(kDetectorRadius);
    sphere.setIsTrigger(true);

    platform::GameObject& root = scene.CreateObject("Player");
    root.setTag("Player");
    root.transform().setPosition({0, 0.5f, 0});
    platform::GameObject& body = scene.CreateObject("Body", &root.transform());
    player = &root.AddComponent<Player>();
    player->rigidBody = &root.AddComponent<platform::Rigidbody>();
    player->body = &body.transform();
    player->gridCellDetector = detectorBody;
    player->nickname = "You";
    player->setTargetDir({0, 0, 1});
    player->setIsFrozen(false);
    manager->player = player;
    Loop().RunFrames(1);
    game->setArenaRadius(ringRadius);
  }

  void StartMatch() {
    game->setMatchStartTime(std::max(platform::Time::time(), 0.001f));
    Config::isPlayerAlive = true;
  }

  void SetPlayer(int level, int points = 0) {
    game->setPlayerLevel(level);
    player->setLevel(level);
    game->setCurrentCollection(points);
  }

  void PlacePlayer(const glm::vec3& at) {
    player->rigidBody->setPosition(at);
    detectorBody->setPosition(at);
    game->setPlayerPos(at);
    Loop().RunFrames(2);  // the queries see the detector where a step left it
  }

  // An opponent that stays where it is put unless a test lets it run.
  Enemy& Opponent(int level, int points, const glm::vec3& at, bool still = true) {
    Enemy& enemy = manager->CreateEnemy(level, points, at, at + glm::vec3(0, 0, 50), EnemyBehaviour::None);
    if (still) enemy.speedMultiplier = 0;
    return enemy;
  }

  static void SetDistribution(Gamification& game, const std::vector<BehaviourDistribution>& distribution) {
    Tune(game, [&](GameSettings& settings) {
      for (Progression& progression : settings.progressions) progression.behaviourDistribution = distribution;
    });
  }
  static void SetDifficulty(Gamification& game, float difficulty) {
    Tune(game, [&](GameSettings& settings) {
      for (Progression& progression : settings.progressions)
        for (LeagueData& league : progression.leagues) league.difficulty = difficulty;
    });
  }

  Gamification* game = nullptr;
  CharacterManager* manager = nullptr;
  Player* player = nullptr;
  platform::Rigidbody* detectorBody = nullptr;
};

}  // namespace Quillon
