/*
 * Checks how the mini map and the render detector follow the state of a match. The map fixture
 * wires a MiniMap by hand to a picture, a ring marker and a background, then runs one frame; its
 * tests change the shared game object, send an event or step frames, and read back position,
 * scale, sprite or colour. The detection fixture sets up a physics world with a trigger box around
 * the origin, and its tests move opponents out of that box and read their state. Frames have to
 * run between a move and its check, because the reaction comes from the loop.
 */
#include <memory>

#include <gtest/gtest.h>

#include "game/arena/Character.h"
#include "game/arena/MiniMap.h"
#include "game/arena/RenderDetector.h"
#include "game/config/Config.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

// A 600-unit map picture for arenas of up to radius 50: 6 canvas units per metre.
class MiniMapFixture : public MatchFixture {
 protected:
  void SetUp() override {
    game = &Create();
    // The radius is tuned before the MiniMap exists and before the closing frame, so the map's
    // scale is worked out from 50: a picture 600 wide over a diameter of 100 gives 6 per unit.
    Tune(*game, [](GameSettings& s) { s.areaMaxStartRadius = 50; });
    auto& scene = Loop().scene();
    platform::GameObject& object = scene.CreateObject("MiniMap");
    minimap = &object.AddComponent<MiniMap>();
    platform::GameObject& picture = scene.CreateObject("Map", &object.transform());
    minimap->map = &platform::RectOf(picture);
    minimap->map->setSizeDelta({600, 600});
    minimap->mapImage = &picture.AddComponent<platform::Image>();
    platform::GameObject& marker = scene.CreateObject("BattleRoyale", &object.transform());
    minimap->battleRoyale = &platform::RectOf(marker);
    // A z scale unlike x and y lets the ring test show that z is left alone when the marker grows.
    minimap->battleRoyale->setLocalScale({1, 1, 0.5f});
    minimap->mapBackground = &object.AddComponent<platform::Image>();
    // Each sprite is a separate object and each colour is different, so a wrong index shows up as
    // a failed comparison.
    for (int i = 0; i < 3; ++i) minimap->mapSprites.push_back(std::make_shared<platform::Sprite>());
    minimap->mapBackgroundColors = {platform::Color(1, 0, 0), platform::Color(0, 1, 0), platform::Color(0, 0, 1)};
    Loop().RunFrames(1);
  }

  glm::vec2 MapPos() const { return minimap->map->anchoredPosition(); }

  Gamification* game = nullptr;
  MiniMap* minimap = nullptr;
};

TEST_F(MiniMapFixture, TheMapSlidesOppositeToThePlayerWhileTheJoystickIsHeld) {
  EXPECT_FLOAT_EQ(minimap->posMultiplier, -6);
  game->setPlayerPos({10, 3, -5});
  // The event moves the map without a frame, a running match or a held joystick. Height is ignored
  // and z drives the map's y: (10, -5) × -6 = (-60, 30).
  EventManager::Instance()->SendEvent(GameEventType::UpdateMiniMap);
  EXPECT_EQ(MapPos(), glm::vec2(-60, 30));

  game->setMatchStartTime(platform::Time::time());
  game->setPlayerPos({1, 0, 2});
  Loop().RunFrames(1);
  EXPECT_EQ(MapPos(), glm::vec2(-60, 30));  // the joystick is not held
  Config::isPointerDown = true;
  Loop().RunFrames(1);
  EXPECT_EQ(MapPos(), glm::vec2(-6, -12));

  game->setMatchStartTime(0);  // no match: the map rests
  // If the map still followed, it would now be at (-24, -24).
  game->setPlayerPos({4, 0, 4});
  Loop().RunFrames(1);
  EXPECT_EQ(MapPos(), glm::vec2(-6, -12));
}

TEST_F(MiniMapFixture, TheRingMarkerScalesWithTheArenaRadiusDuringAMatch) {
  game->setArenaRadius(25);
  Loop().RunFrames(1);
  EXPECT_EQ(minimap->battleRoyale->localScale(), glm::vec3(1, 1, 0.5f));  // no match yet
  game->setMatchStartTime(platform::Time::time());
  Loop().RunFrames(1);
  EXPECT_EQ(minimap->battleRoyale->localScale(), glm::vec3(3, 3, 0.5f));  // 25 / 50 × 6
  game->setArenaRadius(10);
  Loop().RunFrames(1);
  EXPECT_FLOAT_EQ(minimap->battleRoyale->localScale().x, 1.2f);
}

TEST_F(MiniMapFixture, AnEnvironmentChangeShowsItsPictureAndColour) {
  // Sprite and colour are expected at index 1, the first entry of the list. The three entries
  // differ, so using another one would show another picture.
  game->setEnvironments({1, 2, 0});
  EventManager::Instance()->SendEvent(GameEventType::UpdateEnvironment);
  EXPECT_EQ(minimap->mapImage->sprite(), minimap->mapSprites[1]);
  EXPECT_EQ(minimap->mapBackground->color(), platform::Color(0, 1, 0));

  game->setEnvironments({1, 1, 1, 2});  // a fourth environment without a picture
  EventManager::Instance()->SendEvent(GameEventType::UpdateEnvironment);
  EXPECT_EQ(minimap->mapImage->sprite(), minimap->mapSprites[1]);
}

// An opponent as the character manager builds it: the character, its body, and the
// level's model whose collider is tagged "Enemy".
class RenderDetection : public MatchFixture {
 protected:
  void SetUp() override {
    // The physics world goes in before any collider or body is created.
    platform::PhysicsWorld::Install(Loop());
    Create();
    platform::GameObject& volume = Loop().scene().CreateObject("RenderDetector");
    auto& box = volume.AddComponent<platform::BoxCollider>();
    // Centred on the origin, the box reaches 10 units each way on x and z, so opponents start
    // inside it and a move to x = 30 or -30 is well outside.
    box.setSize({20, 2, 20});
    box.setIsTrigger(true);
    volume.AddComponent<RenderDetector>();
  }

  // Depth counts the objects below the character: 2 puts the tagged collider on a grandchild, 0
  // puts it on the character itself.
  Character& Opponent(const std::string& tag = "Enemy", int depth = 2) {
    auto& scene = Loop().scene();
    platform::GameObject& object = scene.CreateObject("Enemy");
    object.AddComponent<platform::Rigidbody>();
    Character& character = object.AddComponent<Character>();
    platform::Transform* parent = &object.transform();
    for (int level = 0; level < depth; ++level) parent = &scene.CreateObject("Level", parent).transform();
    parent->gameObject().setTag(tag);
    parent->gameObject().AddComponent<platform::SphereCollider>().setRadius(0.5f);
    return character;
  }

  void MoveTo(Character& character, glm::vec3 pos) {
    character.transform().setPosition(pos);
    // Two frames are sure to contain a physics step, which is needed for the trigger to notice the
    // move.
    Loop().RunFrames(2);
  }
};

TEST_F(RenderDetection, ARunningOpponentStopsWhenItLeavesTheVolumeAndStaysStoppedOnReentry) {
  Character& runner = Opponent();
  Character& winner = Opponent();
  // The opponents must first be registered inside the box, or the later move would not count as
  // leaving it.
  Loop().RunFrames(2);
  runner.setState(CharacterState::Run);
  // The second opponent leaves in the same way, to show that an exit does not overwrite Victory
  // with Idle.
  winner.setState(CharacterState::Victory);

  MoveTo(runner, {30, 0, 0});
  MoveTo(winner, {30, 0, 0});
  EXPECT_EQ(runner.state(), CharacterState::Idle);
  EXPECT_EQ(winner.state(), CharacterState::Victory);

  MoveTo(runner, {0, 0, 0});
  EXPECT_EQ(runner.state(), CharacterState::Idle);
}

TEST_F(RenderDetection, OnlyATaggedModelTwoLevelsBelowTheOpponentCounts) {
  Character& untagged = Opponent("Untagged");
  Character& shallow = Opponent("Enemy", 1);
  Character& onTheCharacter = Opponent("Enemy", 0);
  Loop().RunFrames(2);
  // Each variant breaks one condition: the tag, then the depth by one level, then the depth by
  // two. A recognised model would have turned Run into Idle on the way out.
  for (Character* character : {&untagged, &shallow, &onTheCharacter}) {
    character->setState(CharacterState::Run);
    MoveTo(*character, {-30, 0, 0});
    EXPECT_EQ(character->state(), CharacterState::Run);
  }
}

}  // namespace
}  // namespace Quillon
