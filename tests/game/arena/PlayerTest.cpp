/*
 * Drives a Player through steering, fights, start placement, match preparation and ring display,
 * and checks the effects on its body, the detector's body, the game object and the recorded events
 * and sounds. The fixture builds one player at the origin with the match running. Tests feed the
 * stick or send game events, run frames or seconds so that physics and delayed steps happen, then
 * read the results. The player's level is taken from the match in its first frame, so tests that
 * need another level set it after that frame or never run one.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/arena/GridCellDetector.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "platform/core/Log.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/math/FlatPlane.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {
namespace flat = platform::flat;

constexpr int kEnvironmentLayer = 8;

// A player with a body, a joystick read from the gamepad stick, a detector and a camera
// to steer by, on a physics world; the match counts as running.
class PlayerControl : public MatchFixture {
 protected:
  // The physics world and input module are installed before the components that depend on them,
  // and the joystick, camera and detector exist before MakePlayer hands out their pointers.
  void SetUp() override {
    platform::PhysicsWorld::Install(Loop());
    Loop().AddModule(std::make_unique<platform::InputModule>());
    platform::LayerMask::SetLayerName(kEnvironmentLayer, "Environment");
    game = &Create();
    SetLeague(*game, 40);
    // A start time of 1 makes the match count as running; tests write 0 to put the player outside
    // a match.
    game->setMatchStartTime(1);
    EventManager::soundEvent.Add([this](SoundEventType type) { sounds.push_back(type); });

    auto& scene = Loop().scene();
    camera = &scene.CreateObject("Camera").transform();
    joystick = &scene.CreateObject("Joystick").AddComponent<platform::FloatingJoystick>();

    platform::GameObject& detectorObject = scene.CreateObject("Detector");
    detectorObject.setTag("Detector");
    detectorBody = &detectorObject.AddComponent<platform::Rigidbody>();
    auto& box = detectorObject.AddComponent<platform::BoxCollider>();
    box.setIsTrigger(true);
    box.setSize({20, 2, 20});
    detector = &detectorObject.AddComponent<GridCellDetector>();
    // The detector starts switched off so that the preparation test can see when it is turned on.
    detector->setIsEnabled(false);

    player = &MakePlayer();
  }

  // Every player made here shares the fixture's joystick, camera, detector and detector body. The
  // capsuleCollider field is given a sphere, which is enough for the contacts tested here.
  Player& MakePlayer() {
    platform::GameObject& object = Loop().scene().CreateObject("Player");
    object.setTag("Player");
    auto& body = object.AddComponent<platform::Rigidbody>();
    auto& collider = object.AddComponent<platform::SphereCollider>();
    collider.setRadius(0.5f);
    Player& made = object.AddComponent<Player>();
    made.rigidBody = &body;
    made.capsuleCollider = &collider;
    made.floatingJoystick = joystick;
    made.cameraTransform = camera;
    made.detector = detector;
    made.gridCellDetector = detectorBody;
    made.nickname = "You";
    return made;
  }

  // The enemy gets neither body nor collider, so it cannot touch anything by itself. Tests either
  // call Fight directly or add the physics parts themselves.
  Character& MakeEnemy(int level, int points, const glm::vec3& at) {
    auto& scene = Loop().scene();
    platform::GameObject& object = scene.CreateObject("Enemy");
    object.transform().setPosition(at);
    Character& enemy = object.AddComponent<Character>();
    enemy.side = CharacterSide::Enemy;
    enemy.nickname = "Rival";
    enemy.setLevel(level);
    enemy.setCollectedCount(points);
    return enemy;
  }

  // Both the pointer flag and the stick are needed for steering, and both stay set until a test
  // clears them.
  void Steer(glm::vec2 stick) {
    Config::isPointerDown = true;
    platform::Input::SetGamepadStick(stick);
  }

  static glm::vec3 Unit(const glm::vec3& v) { return glm::normalize(v); }

  Gamification* game = nullptr;
  platform::Transform* camera = nullptr;
  platform::FloatingJoystick* joystick = nullptr;
  platform::Rigidbody* detectorBody = nullptr;
  GridCellDetector* detector = nullptr;
  Player* player = nullptr;
  std::vector<SoundEventType> sounds;
};

// Yaw is in degrees, the stick's x is right and y is forward, and heading is the expected unit
// direction on the ground.
struct SteerCase {
  float cameraYaw;
  glm::vec2 stick;
  glm::vec3 heading;
};

TEST_F(PlayerControl, SteersRelativeToTheCameraAndStopsAtOnceOnRelease) {
  // A camera pitched down still steers flat on the ground.
  const SteerCase cases[] = {
      {0, {0, 1}, {0, 0, 1}},
      {90, {0, 1}, {1, 0, 0}},
      {90, {1, 0}, {0, 0, -1}},
      {180, {1, 1}, Unit({-1, 0, -1})},
  };
  // The expected speed is scaled by the fixed step relative to a 60 Hz frame: with a step of 0.02
  // s it would be 1.2 times characterVelocity.
  const float speed = game->gameSettings().character().characterVelocity * platform::Time::fixedDeltaTime() * 60;
  ASSERT_GT(speed, 0);
  for (const SteerCase& c : cases) {
    // The 40 degree pitch must not leak into the heading. With yaw 90, stick forward becomes +x
    // and stick right becomes -z. The diagonal (1, 1) still has to give full speed, not 1.41 times
    // as much.
    camera->setRotation(platform::Quaternion::Euler(40, c.cameraYaw, 0));
    Steer(c.stick);
    Loop().RunFrames(60);
    SCOPED_TRACE(c.cameraYaw);
    EXPECT_NEAR(glm::distance(player->velocity, c.heading * speed), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(player->rigidBody->velocity(), c.heading * speed), 0, 1e-3f);
    // The detector has its own body, so it must get the same velocity as the player to stay around
    // it.
    EXPECT_NEAR(glm::distance(detectorBody->velocity(), c.heading * speed), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(player->targetDir(), c.heading), 0, 1e-4f);
    // After a second of turning the body faces where it goes.
    EXPECT_GT(glm::dot(player->rigidBody->rotation() * glm::vec3(0, 0, 1), c.heading), 0.95f);
    EXPECT_EQ(player->state(), CharacterState::Run);
    // Stored in the physics step, before the body moved on by one step.
    EXPECT_NEAR(flat::Distance(game->playerPos(), player->rigidBody->position()),
                speed * platform::Time::fixedDeltaTime(), 1e-3f);

    Config::isPointerDown = false;
    platform::Input::SetGamepadStick({0, 0});
    Loop().RunFrames(2);  // a 60 Hz frame need not hold a physics step; two always do
    EXPECT_EQ(player->rigidBody->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(detectorBody->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(player->state(), CharacterState::Idle);
  }
}

TEST_F(PlayerControl, NoSteeringOutsideAMatch) {
  game->setMatchStartTime(0);
  // The stick is held fully forward, so a body at rest shows that the missing match is what blocks
  // it.
  Steer({0, 1});
  Loop().RunFrames(5);
  EXPECT_EQ(player->rigidBody->velocity(), glm::vec3(0.0f));
  EXPECT_EQ(player->state(), CharacterState::Idle);
}

// The steering vector is passed as it stands, not normalised, so zero and near-zero lengths can be
// tried.
struct FacingCase {
  glm::vec3 steering;
  bool facing;
};

TEST_F(PlayerControl, FacesAnEnemyOnlyWhenSteeringIntoIt) {
  // The enemy stands straight ahead, so the direction from it to the player is −z.
  Character& enemy = MakeEnemy(1, 0, {0, 0, 2});
  // Turns the enemy-to-player direction by the given angle: 0 steers straight away from the enemy
  // and 180 straight into it. The pairs at 125 and 115 place the limit between those angles, and
  // -125 checks the other side.
  const auto at = [](float degrees) { return platform::Vector3::RotateAroundVertical({0, 0, -1}, {}, degrees); };
  const FacingCase cases[] = {
      {{0, 0, 1}, true},         {at(125), true},       {at(-125), true}, {at(115), false},
      {{1, 0, 0}, false},        {{0, 0, -1}, false},   {{0, 0, 0}, false},
      {{0, 0, 5e-6f}, false},  // too short to have a direction
  };
  for (const FacingCase& c : cases) {
    player->desiredMoveDirection = c.steering;
    EXPECT_EQ(player->IsFacingEnemy(enemy), c.facing) << c.steering.x << "," << c.steering.z;
  }
  // Standing on the same spot gives no direction to the player either.
  player->desiredMoveDirection = {0, 0, 1};
  enemy.transform().setPosition(player->transform().position());
  EXPECT_FALSE(player->IsFacingEnemy(enemy));
}

// Both outcome flags false means that a shield stopped the fight and nobody falls.
struct FightCase {
  const char* name;
  int playerLevel, playerPoints, enemyLevel, enemyPoints;
  glm::vec3 steering;
  BonusType playerBonus, enemyBonus;
  bool enemyFalls, playerFalls;
};

TEST_F(PlayerControl, FightsAreDecidedByStrengthThenByFacingAndShieldsBlockThem) {
  // The enemy is placed at z = 1.5, so +z steers into it. This matters just for the tie: at level
  // 3 with 4 points each, the player wins when steering in and loses when standing.
  const glm::vec3 into{0, 0, 1}, still{0, 0, 0};
  const FightCase cases[] = {
      {"higher level", 4, 0, 3, 7, still, BonusType::None, BonusType::None, true, false},
      {"more points", 3, 5, 3, 4, still, BonusType::None, BonusType::None, true, false},
      {"fewer points", 3, 4, 3, 5, into, BonusType::None, BonusType::None, false, true},
      {"equal, steering in", 3, 4, 3, 4, into, BonusType::None, BonusType::None, true, false},
      {"equal, standing", 3, 4, 3, 4, still, BonusType::None, BonusType::None, false, true},
      {"shielded enemy", 5, 0, 3, 0, into, BonusType::None, BonusType::Shield, false, false},
      {"shielded player", 2, 0, 3, 0, still, BonusType::Shield, BonusType::None, false, false},
      {"shield of the winner", 5, 0, 3, 0, into, BonusType::Shield, BonusType::None, true, false},
  };
  // The largest point count in the table is 7, at level 3. The guard stops the test early if that
  // level's target is no longer above it.
  ASSERT_GT(game->TargetPoint(3), 7);
  for (const FightCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fighter and a new enemy for each case keep a death in one row from affecting the next.
    Player& fighter = MakePlayer();
    fighter.setLevel(c.playerLevel);
    // The player's points live in the game object, while the enemy carries its own in the
    // character.
    game->setCurrentCollection(c.playerPoints);
    fighter.setActiveBonus(c.playerBonus);
    fighter.desiredMoveDirection = c.steering;
    Character& enemy = MakeEnemy(c.enemyLevel, c.enemyPoints, {0, 0, 1.5f});
    enemy.setActiveBonus(c.enemyBonus);
    // The statistics are changed in a local copy and written back. Zeroing the counter, like
    // clearing the events and sounds below, makes each row's expected count 0 or 1.
    MatchStat stats = game->matchStats();
    stats.eliminateCount = 0;
    game->setMatchStats(stats);
    events.clear();
    sounds.clear();

    fighter.Fight(enemy);
    EXPECT_EQ(enemy.state() == CharacterState::Die, c.enemyFalls);
    EXPECT_EQ(enemy.gameObject().activeSelf(), !c.enemyFalls);
    EXPECT_EQ(fighter.state() == CharacterState::Die, c.playerFalls);
    EXPECT_EQ(game->matchStats().eliminateCount, c.enemyFalls ? 1 : 0);
    EXPECT_EQ(Count(GameEventType::ShowEliminationGemEarning), c.enemyFalls ? 1 : 0);
    EXPECT_EQ(Count(GameEventType::PlayerDidGetEliminated), c.playerFalls ? 1 : 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundEventType::EliminateEnemy), c.enemyFalls ? 1 : 0);

    // A settled fight is not fought again when the other side reports the contact.
    fighter.Fight(enemy);
    EXPECT_EQ(game->matchStats().eliminateCount, c.enemyFalls ? 1 : 0);
    EXPECT_EQ(Count(GameEventType::PlayerDidGetEliminated), c.playerFalls ? 1 : 0);
    // The old fighter is switched off before the next case creates another one with the same
    // joystick and detector.
    fighter.gameObject().SetActive(false);
  }
}

TEST_F(PlayerControl, AContactWithAnEnemyModelStartsTheFight) {
  Loop().RunFrames(1);  // the player takes the match level at start
  // The player is set to the enemy's height, 3 units away. With two spheres of radius 0.5, running
  // along +z brings them into contact after about 2 units.
  player->rigidBody->setPosition({0, 0.5f, 0});
  // This has to follow the first frame, which would otherwise overwrite the level with the match's
  // own.
  player->setLevel(4);
  Character& enemy = MakeEnemy(2, 0, {0, 0.5f, 3});
  // The collider sits on the model under the opponent, tagged by the model pool.
  platform::GameObject& model = Loop().scene().CreateObject("Model");
  // Passing false keeps the model's local offset of zero, so it lands on the enemy instead of
  // staying at the world origin.
  model.transform().SetParent(&enemy.transform(), false);
  model.setTag("Enemy");
  enemy.gameObject().AddComponent<platform::Rigidbody>();
  model.AddComponent<platform::SphereCollider>().setRadius(0.5f);

  camera->setRotation(glm::quat(1, 0, 0, 0));
  Steer({0, 1});
  Loop().RunSeconds(2);
  EXPECT_EQ(enemy.state(), CharacterState::Die);
  EXPECT_EQ(game->matchStats().eliminateCount, 1);
  // The stick is still held, so winning must leave the player running.
  EXPECT_EQ(player->state(), CharacterState::Run);
}

// The candidates the player draws for its start, replayed from the same seed.
std::vector<glm::vec3> Candidates(std::uint32_t seed, int count, float radius) {
  // This resets the shared random state, so a caller must seed again before the player draws. The
  // replay matches only if each pass draws distance first and angle second. With an arena radius
  // of 40, the distances lie between 10 and 20.
  platform::Random::InitState(seed);
  std::vector<glm::vec3> drawn;
  for (int i = 0; i < count; ++i) {
    const float r = platform::Random::Range(0.25f, 0.5f) * radius;
    const float angle = platform::Random::Range(0.0f, 360.0f);
    const glm::vec3 at = platform::Vector3::RotateAroundVertical({0, 0, r}, {}, angle);
    drawn.push_back({at.x, 0.5f, at.z});
  }
  return drawn;
}

// Redraws are recognised by their log text, so rewording that message makes the count drop to 0.
int Redraws(const platform::LogCapture& log) {
  int count = 0;
  for (const platform::LogRecord& record : log.records())
    count += record.message.find("another position for Player") != std::string::npos;
  return count;
}

TEST_F(PlayerControl, AStartOnAnObstacleIsRedrawnAndTheRedrawsAreBounded) {
  const std::vector<glm::vec3> drawn = Candidates(77, Player::kMaxStartPositionAttempts + 1, game->radius());
  // The first two candidates must be far apart, or the rock of radius 1 on the first could also
  // block the second.
  ASSERT_GT(glm::distance(drawn[0], drawn[1]), 4.0f);
  auto& scene = Loop().scene();
  platform::GameObject& rock = scene.CreateObject("Rock");
  rock.setTag("Obstacle");
  rock.setLayer(kEnvironmentLayer);
  rock.transform().setPosition(drawn[0]);
  rock.AddComponent<platform::SphereCollider>().setRadius(1.0f);
  // Something else on the layer does not count as an obstacle.
  platform::GameObject& grass = scene.CreateObject("Grass");
  grass.setLayer(kEnvironmentLayer);
  grass.transform().setPosition(drawn[1]);
  grass.AddComponent<platform::SphereCollider>().setRadius(1.0f);
  Loop().RunFrames(1);

  platform::LogCapture log;
  // The same seed again makes the player draw the precomputed list: the rock rejects the first
  // candidate, and the second is accepted although the grass lies on it, after one redraw.
  platform::Random::InitState(77);
  EXPECT_EQ(player->CalculateInitialPosition(), drawn[1]);
  EXPECT_EQ(Redraws(log), 1);

  // An arena covered by obstacles still yields a start: the last candidate drawn.
  grass.SetActive(false);
  platform::GameObject& wall = scene.CreateObject("Wall");
  wall.setTag("Obstacle");
  wall.setLayer(kEnvironmentLayer);
  // Reaching 250 units each way from the centre, the wall is meant to cover every candidate.
  wall.AddComponent<platform::BoxCollider>().setSize({500, 1, 500});
  Loop().RunFrames(1);
  log.Clear();
  platform::Random::InitState(77);
  // Draws 0 to kMaxStartPositionAttempts - 1 are all rejected and logged once each. The last of
  // them is then used, so the search ends even when no free spot exists.
  EXPECT_EQ(player->CalculateInitialPosition(), drawn[Player::kMaxStartPositionAttempts - 1]);
  EXPECT_EQ(Redraws(log), Player::kMaxStartPositionAttempts);

  Config::matchTutorialActive = true;
  // The guided match uses the centre without a search, even though the wall covers it.
  EXPECT_EQ(player->CalculateInitialPosition(), glm::vec3(0, 0.5f, 0));
}

TEST_F(PlayerControl, PreparationRunsInThreeStepsAPointOneSecondApart) {
  game->setPlayerStartLevel(3);
  Loop().RunFrames(1);
  // Bonus, frozen state and points are set to leftovers of an earlier match, so the checks below
  // show that preparation clears the bonus and the points.
  player->setActiveBonus(BonusType::SpeedBooster);
  player->setIsFrozen(true);
  game->setCurrentCollection(4);
  game->setMatchStartTime(0);
  events.clear();

  EventManager::Instance()->SendEvent(GameEventType::PrepareForMatch);
  // These checks run before any frame, so the first step must finish inside the SendEvent call
  // itself.
  EXPECT_EQ(player->level(), 3);
  EXPECT_EQ(game->playerLevel(), 3);
  EXPECT_EQ(game->currentCollection(), 0);
  EXPECT_EQ(player->activeBonus(), BonusType::None);
  EXPECT_EQ(player->targetDir(), glm::vec3(0, 0, 1));
  EXPECT_EQ(detectorBody->constraints(), player->rigidBody->constraints());
  EXPECT_EQ(Count(GameEventType::UpdateMiniMap), 0);

  // Stepping 0.12 s passes the second step at 0.1 s but not the third at 0.2 s. The position is
  // now set, while the detector is still off and the player not yet marked alive.
  Loop().RunSeconds(0.12);
  EXPECT_EQ(Count(GameEventType::UpdateMiniMap), 1);
  const glm::vec3 start = player->rigidBody->position();
  EXPECT_NEAR(flat::Distance(game->playerPos(), start), 0, 1e-4f);
  EXPECT_EQ(game->playerPos().y, 0.5f);
  EXPECT_NEAR(flat::Distance(detectorBody->position(), start), 0, 1e-4f);
  // The start is random, so just its range is checked, with a small margin for rounding: a quarter
  // to half of the arena radius from the centre.
  const float distance = glm::length(glm::vec2(start.x, start.z));
  EXPECT_GE(distance, 0.25f * game->radius() - 1e-3f);
  EXPECT_LE(distance, 0.5f * game->radius() + 1e-3f);
  EXPECT_FALSE(detector->isEnabled());
  EXPECT_FALSE(Config::isPlayerAlive);

  // The total is now 0.22 s, just past the third step.
  Loop().RunSeconds(0.1);
  EXPECT_TRUE(detector->isEnabled());
  EXPECT_TRUE(Config::isPlayerAlive);
  EXPECT_EQ(Count(GameEventType::HideBattleRoyale), 1);
  EXPECT_EQ(player->state(), CharacterState::Idle);

  EventManager::Instance()->SendEvent(GameEventType::PlayerDidWin);
  EXPECT_FALSE(detector->isEnabled());
  EXPECT_EQ(detectorBody->constraints(), player->rigidBody->constraints());
}

TEST_F(PlayerControl, AnEliminatedPlayerCanFightAgainInTheNextMatch) {
  Loop().RunFrames(1);
  // Level 1 against level 5 makes the loss certain. Dying switches the collider off, and
  // preparation has to undo that before another contact can happen.
  player->setLevel(1);
  Character& enemy = MakeEnemy(5, 0, {0, 0, 1});
  player->Fight(enemy);
  ASSERT_EQ(player->state(), CharacterState::Die);
  ASSERT_FALSE(player->capsuleCollider->enabled());

  EventManager::Instance()->SendEvent(GameEventType::PrepareForMatch);
  // Long enough for both delayed steps of the preparation to finish.
  Loop().RunSeconds(0.3);
  EXPECT_TRUE(player->gameObject().activeSelf());
  EXPECT_EQ(player->state(), CharacterState::Idle);
  EXPECT_TRUE(player->capsuleCollider->enabled());
}

TEST_F(PlayerControl, TheRingDisplayIsAskedOncePerChange) {
  game->setArenaRadius(40);
  // The game keeps this limit squared, hence the root. The guards below keep the tested spot
  // inside the ring of 40, and keep that ring too large for the small-ring rule.
  const float visible = std::sqrt(game->battleRoyaleCheckSqrRadius());
  ASSERT_LT(visible + 1, 40);
  ASSERT_GT(40, 2 * game->gameSettings().areaMinRadius);
  Loop().RunFrames(10);
  EXPECT_EQ(Count(GameEventType::ShowBattleRoyale), 0);

  player->rigidBody->setPosition({0, 0.5f, visible + 1});
  Loop().RunFrames(10);
  // The player stays past the limit for ten frames, yet one event is expected: it marks the
  // change, not each frame.
  EXPECT_EQ(Count(GameEventType::ShowBattleRoyale), 1);
  EXPECT_TRUE(player->shallShowBattleRoyale);
  player->rigidBody->setPosition({0, 0.5f, 0});
  Loop().RunFrames(10);
  EXPECT_EQ(Count(GameEventType::HideBattleRoyale), 1);
  EXPECT_EQ(player->state(), CharacterState::Idle);  // inside the ring all along

  // A ring this small is in view from anywhere, but never during the guided match.
  game->setArenaRadius(2 * game->gameSettings().areaMinRadius - 1);
  Config::matchTutorialActive = true;
  Loop().RunFrames(10);
  EXPECT_EQ(Count(GameEventType::ShowBattleRoyale), 1);
  Config::matchTutorialActive = false;
  Loop().RunFrames(10);
  // Counts add up over the whole test. The second request comes once the guided match ends, and no
  // further hide was sent in between.
  EXPECT_EQ(Count(GameEventType::ShowBattleRoyale), 2);
  EXPECT_EQ(Count(GameEventType::HideBattleRoyale), 1);
}

TEST_F(PlayerControl, MatchEventsFreezeTheBodiesAndUpgradesTakeTheMatchLevel) {
  Loop().RunFrames(1);
  // No preparation runs in this test, so the detector is switched on by hand to make its later
  // switch-off visible.
  detector->setIsEnabled(true);
  // Changing the game's level does not by itself reach the player; the upgrade event carries it
  // over. The upgrade count is measured from the start level, not from the previous level.
  game->setPlayerLevel(4);
  EventManager::Instance()->SendEvent(GameEventType::PlayerShallUpgrade);
  EXPECT_EQ(player->level(), 4);
  EXPECT_EQ(player->upgradeCount(), 4 - game->playerStartLevel());

  EventManager::Instance()->SendEvent(GameEventType::DeathMatchOver);
  EXPECT_EQ(player->rigidBody->constraints(), platform::RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(detectorBody->constraints(), platform::RigidbodyConstraints::FreezeAll);
  EXPECT_FALSE(detector->isEnabled());

  // The end of an attack leaves the player running only while the stick is held.
  player->AnimationEvent("DidCompleteAttack");
  EXPECT_EQ(player->state(), CharacterState::Idle);
  Config::isPointerDown = true;
  player->AnimationEvent("DidCompleteAttack");
  EXPECT_EQ(player->state(), CharacterState::Run);
}

}  // namespace
}  // namespace Quillon
