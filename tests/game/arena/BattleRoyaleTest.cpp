#include <cmath>

#include <gtest/gtest.h>

#include "game/arena/ArenaFloorShader.h"
#include "game/arena/BattleRoyale.h"
#include "game/config/Config.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Pictures.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

// A ring with start radius 40, finish radius 10 and 120-second matches.
class Ring : public MatchFixture {
 protected:
  void SetUp() override {
    game = &Create();
    game->setMinRadius(0);
    game->setMaxRadius(100);
    SetLeague(*game, 40, 120);
    Tune(*game, [](GameSettings& s) { s.areaMinRadius = 10; });
  }

  // The ring alone, or with its line, shape and ground as the scene gives them.
  BattleRoyale& Make(bool drawn) {
    auto& scene = Loop().scene();
    platform::GameObject& object = scene.CreateObject("BattleRoyale");
    ring = &object.AddComponent<BattleRoyale>();
    if (drawn) {
      ring->lineRenderer = &scene.CreateObject("Line", &object.transform()).AddComponent<platform::LineRenderer>();
      platform::GameObject& shape = scene.CreateObject("Shape", &object.transform());
      shape.AddComponent<platform::MeshRenderer>(nullptr, sharedGround);
      ring->shape = &shape.transform();
      ring->ground = &scene.CreateObject("GroundMainCollider");
    }
    Loop().RunFrames(1);  // its start step
    return *ring;
  }

  void Send(GameEventType type) { EventManager::Instance()->SendEvent(type); }

  // What the scene driver and the player do when a match begins: the ring starts hidden.
  void StartMatch() {
    Send(GameEventType::PrepareForMatch);
    Send(GameEventType::HideBattleRoyale);
    game->setMatchStartTime(platform::Time::time());
    Send(GameEventType::ShallStartMatch);
  }

  float Cutoff() const { return ring->material->GetFloat(kBackgroundCutoff, -1); }

  Gamification* game = nullptr;
  BattleRoyale* ring = nullptr;
  platform::MaterialPtr sharedGround = platform::Material::Create(ArenaFloorShader::Kind(), platform::Color::White());
};

TEST_F(Ring, ShrinksLinearlyOverTheMatchAndCompletesOnce) {
  Make(false);  // no line, shape or ground: it still closes, shown or not
  EXPECT_FLOAT_EQ(ring->radius(), 40);
  EXPECT_FLOAT_EQ(game->arenaRadius(), 40);
  StartMatch();
  Send(GameEventType::ShowBattleRoyale);

  Loop().RunSeconds(60);
  EXPECT_NEAR(ring->radius(), 25, 0.01);
  EXPECT_FLOAT_EQ(game->arenaRadius(), ring->radius());
  EXPECT_EQ(Count(GameEventType::DidCompleteShrink), 0);

  Loop().RunSeconds(60.1);
  EXPECT_FLOAT_EQ(ring->radius(), 10);
  EXPECT_FLOAT_EQ(game->arenaRadius(), 10);
  EXPECT_EQ(ring->shrinkStartTime, 0);
  Loop().RunSeconds(10);
  EXPECT_FLOAT_EQ(ring->radius(), 10);
  EXPECT_EQ(Count(GameEventType::DidCompleteShrink), 1);
}

TEST_F(Ring, ThePublishedRadiusStartsTheDeathMatchWhereTheRingReachesItsRadius) {
  game->setDeathMatchSqrRadius(15 * 15);  // 40 − t / 4 reaches 15 at t = 100
  Make(false);
  StartMatch();
  const float start = platform::Time::time();
  Loop().RunSeconds(99);
  EXPECT_EQ(game->deathMatchStartTime(), 0);
  Loop().RunSeconds(2);
  EXPECT_NEAR(game->deathMatchStartTime() - start, 100, 0.05);
}

TEST_F(Ring, TheGuidedFirstMatchKeepsTheRingWhereItIs) {
  Make(true);
  Config::matchTutorialActive = true;
  game->setDeathMatchSqrRadius(15 * 15);
  StartMatch();
  Send(GameEventType::ShowBattleRoyale);
  Loop().RunSeconds(130);
  // Even once the guided match is over, its ring starts closing only a day later.
  Config::matchTutorialActive = false;
  Loop().RunSeconds(10);
  EXPECT_FLOAT_EQ(ring->radius(), 40);
  EXPECT_FLOAT_EQ(game->arenaRadius(), 40);
  EXPECT_EQ(game->deathMatchStartTime(), 0);
  EXPECT_EQ(Count(GameEventType::DidCompleteShrink), 0);
}

struct SegmentCase {
  float radius;
  int segments;
};

TEST_F(Ring, IsDrawnAsAClosedPolylineOfSixtyToOneHundredEightySegments) {
  Make(true);
  const SegmentCase cases[] = {
      {15, 60},     // 45 is raised to the least
      {70, 180},    // 210 is cut to the most
      {30.5f, 92},  // 91.5 rounds to the even 92
      {33.5f, 100}, // 100.5 rounds to the even 100
      {40, 120},
  };
  for (const SegmentCase& c : cases) {
    // A ring that starts and finishes at the radius is drawn there from its first frame.
    SetLeague(*game, c.radius, 120);
    Tune(*game, [&](GameSettings& s) { s.areaMinRadius = c.radius; });
    StartMatch();
    Send(GameEventType::ShowBattleRoyale);
    Loop().RunFrames(1);
    ASSERT_FLOAT_EQ(ring->radius(), c.radius);
    EXPECT_EQ(ring->segments, c.segments) << "radius " << c.radius;
    const platform::LineRenderer& line = *ring->lineRenderer;
    ASSERT_EQ(line.positionCount(), c.segments + 1) << "radius " << c.radius;
    const float reach = c.radius + 0.5f;
    for (int i = 0; i < c.segments; ++i) {
      const glm::vec3 p = line.GetPosition(i);
      EXPECT_NEAR(std::hypot(p.x, p.z), reach, 1e-3) << "point " << i;
      EXPECT_EQ(p.y, 0);
    }
    EXPECT_EQ(line.GetPosition(c.segments), line.GetPosition(0));  // the last closes the circle
    EXPECT_NEAR(line.GetPosition(0).z, reach, 1e-4);                // a = 0 lies ahead (+z)
    EXPECT_NEAR(line.GetPosition(c.segments / 4).x, reach, 1e-3);   // a quarter turn on is to the right
  }
}

TEST_F(Ring, RedrawingReusesTheLineBuffer) {
  Make(true);
  StartMatch();
  Send(GameEventType::ShowBattleRoyale);
  Loop().RunFrames(1);
  const glm::vec3* buffer = ring->lineRenderer->positions().data();
  Loop().RunSeconds(121);  // every segment count from 120 down to 60
  EXPECT_EQ(ring->segments, 60);
  EXPECT_EQ(ring->lineRenderer->positions().data(), buffer);

  SetLeague(*game, 70, 120);  // a wider arena next: the finest ring there is
  StartMatch();
  Send(GameEventType::ShowBattleRoyale);
  Loop().RunFrames(1);
  EXPECT_EQ(ring->segments, 180);
  EXPECT_EQ(ring->lineRenderer->positions().data(), buffer);
}

TEST_F(Ring, TheCutoffFollowsTheRadiusOnlyWhileShown) {
  Make(true);
  // The shape draws with a copy of its own; the shared ground material is left alone.
  ASSERT_NE(ring->material, nullptr);
  EXPECT_NE(ring->material, sharedGround);
  StartMatch();
  Loop().RunSeconds(20);
  EXPECT_FALSE(ring->material->HasProperty(kBackgroundCutoff));
  EXPECT_FALSE(ring->shape->gameObject().activeSelf());
  EXPECT_FALSE(ring->lineRenderer->gameObject().activeSelf());

  Send(GameEventType::ShowBattleRoyale);
  EXPECT_TRUE(ring->shape->gameObject().activeSelf());
  EXPECT_TRUE(ring->lineRenderer->gameObject().activeSelf());
  EXPECT_FALSE(ring->material->HasProperty(kBackgroundCutoff));  // until the next change
  Loop().RunFrames(1);
  // The shape spans the start ring plus half the margin: 40 + 20 / 2.
  EXPECT_FLOAT_EQ(Cutoff(), ring->radius() / 50);

  Send(GameEventType::HideBattleRoyale);
  const float shown = Cutoff();
  Loop().RunSeconds(20);
  EXPECT_FLOAT_EQ(Cutoff(), shown);
  EXPECT_FALSE(sharedGround->HasProperty(kBackgroundCutoff));
}

TEST_F(Ring, PreparationRestoresTheStartRingAndActivatesIt) {
  Make(true);
  EXPECT_EQ(ring->ground->transform().localScale(), glm::vec3(100, 1, 100));  // 2 × 40 + 20 across
  EXPECT_EQ(ring->shape->localScale(), glm::vec3(10, 1, 10));
  StartMatch();
  Send(GameEventType::ShowBattleRoyale);
  Loop().RunSeconds(30);
  ASSERT_GT(ring->lineRenderer->positionCount(), 0);
  ring->gameObject().SetActive(false);

  Send(GameEventType::PrepareForMatch);
  EXPECT_TRUE(ring->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(ring->radius(), 40);
  EXPECT_FLOAT_EQ(game->arenaRadius(), 40);
  EXPECT_EQ(ring->lineRenderer->positionCount(), 0);
  EXPECT_FLOAT_EQ(Cutoff(), 40.0f / 50);
}

TEST_F(Ring, WithAViewItIsShownWhileItsEdgeCrossesTheViewUnasked) {
  platform::Screen::SetSize(540, 960);
  platform::Camera& camera = Loop().scene().CreateObject("Camera").AddComponent<platform::Camera>();
  camera.setFieldOfView(50);
  auto lookAt = [&](glm::vec3 player) {
    camera.transform().setPosition(player + glm::vec3(0, 23, -17));
    camera.transform().LookAt(player);
  };
  lookAt({0, 0, 0});
  Make(true);
  ring->view = &camera;
  StartMatch();
  Loop().RunFrames(2);
  EXPECT_FALSE(ring->lineRenderer->gameObject().activeSelf());  // the edge, 40 away, is off screen

  lookAt({0, 0, 30});  // the edge ahead, far beyond the player's own warning distance
  Loop().RunFrames(1);
  EXPECT_FALSE(ring->isVisible);
  EXPECT_TRUE(ring->lineRenderer->gameObject().activeSelf());
  EXPECT_TRUE(ring->shape->gameObject().activeSelf());
  EXPECT_GT(ring->lineRenderer->positionCount(), 0);
  EXPECT_FLOAT_EQ(Cutoff(), ring->radius() / 50);

  // Asked for, it stays shown out of view; no longer asked for, it goes with the view.
  Send(GameEventType::ShowBattleRoyale);
  lookAt({0, 0, 0});
  Loop().RunFrames(1);
  EXPECT_TRUE(ring->lineRenderer->gameObject().activeSelf());
  Send(GameEventType::HideBattleRoyale);
  EXPECT_FALSE(ring->lineRenderer->gameObject().activeSelf());
  platform::Screen::SetSize(1080, 1920);
}

TEST_F(Ring, WithoutPicturesItClosesAsItDoesOnScreenAndIsShownOnRequestOnly) {
  platform::Screen::SetSize(540, 960);
  platform::Camera& camera = Loop().scene().CreateObject("Camera").AddComponent<platform::Camera>();
  camera.setFieldOfView(50);
  camera.transform().setPosition({0, 23, 13});  // the edge ahead crosses the view
  camera.transform().LookAt({0, 0, 30});
  Make(true);
  ring->view = &camera;
  game->setDeathMatchSqrRadius(15 * 15);
  platform::Pictures::SetDrawn(false);
  StartMatch();
  const float start = platform::Time::time();
  Loop().RunSeconds(60);
  // Nobody sees the view: what the game reads goes on, the unasked showing does not.
  EXPECT_NEAR(ring->radius(), 25, 0.01);
  EXPECT_FLOAT_EQ(game->arenaRadius(), ring->radius());
  EXPECT_FALSE(ring->lineRenderer->gameObject().activeSelf());
  Send(GameEventType::ShowBattleRoyale);
  Loop().RunFrames(1);
  EXPECT_TRUE(ring->lineRenderer->gameObject().activeSelf());
  EXPECT_EQ(ring->segments, BattleRoyale::SegmentsFor(ring->radius()));
  Loop().RunSeconds(61);
  EXPECT_NEAR(game->deathMatchStartTime() - start, 100, 0.05);
  EXPECT_FLOAT_EQ(game->arenaRadius(), 10);
  EXPECT_EQ(Count(GameEventType::DidCompleteShrink), 1);
  platform::Screen::SetSize(1080, 1920);
}

// The player's camera as the arena places it: above and behind, looking down at the player.
TEST(RingView, TheEdgeCountsAsInViewWhereverItCrossesTheCamerasGround) {
  platform::FrameLoop engine;
  platform::Screen::SetSize(540, 960);
  platform::Camera& camera = engine.scene().CreateObject("Camera").AddComponent<platform::Camera>();
  camera.setFieldOfView(50);
  auto lookFrom = [&](glm::vec3 player) {
    camera.transform().setPosition(player + glm::vec3(0, 23, -17));
    camera.transform().LookAt(player);
  };
  struct Case {
    glm::vec3 player;
    float radius;
    bool inView;
  };
  const Case cases[] = {
      {{0, 0, 0}, 60, false},   // in the middle of a wide ring: the edge is far off
      {{0, 0, 0}, 8, true},     // a small ring around the player
      {{0, 0, 0}, 1, true},     // smaller than the screen, wholly inside it
      {{0, 0, 45}, 60, true},   // running at the edge ahead: the centre is far behind
      {{50, 0, 0}, 60, true},   // the edge beside the player
      {{0, 0, -40}, 60, false}, // the edge behind, below the screen's bottom
      {{0, 0, 65}, 60, true},   // just outside, looking further out: the edge at the bottom
      {{0, 0, 80}, 60, false},  // further out: the edge is behind the camera's view
      {{0, 0, 200}, 60, false}, // far outside: the ring is nowhere in the picture
  };
  for (const Case& c : cases) {
    lookFrom(c.player);
    EXPECT_EQ(BattleRoyale::EdgeInView(camera, {0, 0, 0}, c.radius), c.inView)
        << c.player.x << ", " << c.player.z << " radius " << c.radius;
  }
  platform::Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace Quillon
