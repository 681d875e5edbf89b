#include <algorithm>

#include <gtest/gtest.h>

#include "game/arena/RingWarning.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

const platform::Color kRingRed = platform::Color::Hex(0xff2d55);

// A ring of radius 40 in a running match, a player placed by the test, and the warning
// wired to a line and an edge overlay as the arena builds it.
class Warning : public MatchFixture {
 protected:
  void SetUp() override {
    game = &Create();
    game->setArenaRadius(40);
    auto& scene = Loop().scene();
    player = &scene.CreateObject("Player").transform();
    line = &scene.CreateObject("Ring").AddComponent<platform::LineRenderer>();
    line->setColor(kRingRed);
    line->setWidthMultiplier(0.35f);
    warning = &scene.CreateObject("RingWarning").AddComponent<RingWarning>();
    warning->player = player;
    warning->ringLine = line;
    warning->edges = &scene.CreateObject("Edges").AddComponent<platform::CanvasGroup>();
    Loop().RunFrames(1);
    game->setMatchStartTime(platform::Time::time());
  }

  // The warning's lowest and highest flash over two seconds at a distance from the centre.
  std::pair<float, float> FlashRange(float distance) {
    player->setPosition({distance * 0.6f, 0.5f, distance * 0.8f});
    float low = 2, high = -1;
    for (int frame = 0; frame < 120; ++frame) {
      Loop().RunFrames(1);
      low = std::min(low, warning->flash());
      high = std::max(high, warning->flash());
      EXPECT_FLOAT_EQ(warning->edges->alpha(), warning->flash() * warning->edgeAlpha);
    }
    return {low, high};
  }

  Gamification* game = nullptr;
  platform::Transform* player = nullptr;
  platform::LineRenderer* line = nullptr;
  RingWarning* warning = nullptr;
};

TEST_F(Warning, PulsesHarderTheCloserThePlayerRunsToTheEdge) {
  struct Case {
    float distance;
    float level;
  };
  // Warned within 4 units of the edge; beyond it (about to be out) at full strength.
  for (const Case c : {Case{20, 0}, Case{35.9f, 0}, Case{37, 0.25f}, Case{39, 0.75f}, Case{43, 1}}) {
    const auto [low, high] = FlashRange(c.distance);
    EXPECT_NEAR(warning->level(), c.level, 1e-4) << c.distance;
    EXPECT_NEAR(high, c.level, 0.01) << c.distance;
    // It pulses, never fading out altogether while the warning lasts.
    EXPECT_NEAR(low, c.level * 0.35f, 0.01) << c.distance;
  }
}

TEST_F(Warning, TheLineBrightensWithThePulseAndIsItselfAgainWhenThePlayerTurnsBack) {
  player->setPosition({0, 0.5f, 39.5f});
  bool brighter = false, wider = false;
  for (int frame = 0; frame < 60; ++frame) {
    Loop().RunFrames(1);
    brighter |= line->startColor().g > kRingRed.g + 0.3f;
    wider |= line->widthMultiplier() > 0.35f * 1.5f;
  }
  EXPECT_TRUE(brighter);
  EXPECT_TRUE(wider);

  player->setPosition({0, 0.5f, 10});
  Loop().RunFrames(1);
  EXPECT_EQ(line->startColor(), kRingRed);
  EXPECT_FLOAT_EQ(line->widthMultiplier(), 0.35f);
  EXPECT_EQ(warning->edges->alpha(), 0);
}

TEST_F(Warning, StaysQuietOutsideAMatchAndWhileThePlayerIsGone) {
  player->setPosition({0, 0.5f, 39.5f});
  game->setMatchStartTime(0);
  Loop().RunFrames(10);
  EXPECT_EQ(warning->flash(), 0);

  game->setMatchStartTime(platform::Time::time());
  player->gameObject().SetActive(false);
  Loop().RunFrames(10);
  EXPECT_EQ(warning->flash(), 0);
  EXPECT_EQ(warning->edges->alpha(), 0);
}

}  // namespace
}  // namespace Quillon
