#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_common.h>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace platform::physics_test {
namespace {

using testing::IsEmpty;
using testing::UnorderedElementsAre;

class TriggerPassTest : public PhysicsScene {
 protected:
  GameObject& Volume(const std::string& name, const glm::vec3& at, float radius, bool trigger, bool body) {
    GameObject& go = Object(name, at);
    if (body) go.AddComponent<Rigidbody>();
    auto& sphere = go.AddComponent<SphereCollider>();
    sphere.setRadius(radius);
    sphere.setIsTrigger(trigger);
    Listen(go, name);
    return go;
  }
};

struct MeetingCase {
  const char* name;
  bool moverIsTrigger;
  bool standerIsTrigger;
  bool standerHasBody;  // a resting dynamic body, asleep by the time the mover comes
};

class Meetings : public TriggerPassTest, public testing::WithParamInterface<MeetingCase> {};

// The mover runs through the stander and out again: one enter and one exit on each
// side, none while it stays inside or once it is out.
TEST_P(Meetings, EnterOnceWhileInsideAndExitOnceOnLeaving) {
  const MeetingCase& c = GetParam();
  GameObject& stander = Volume("stander", {0, 0, 0}, 1.0f, c.standerIsTrigger, c.standerHasBody);
  GameObject& mover = Volume("mover", {-5, 0, 0}, 0.5f, c.moverIsTrigger, true);
  auto& body = *mover.GetComponent<Rigidbody>();
  engine.RunFrames(60);  // a resting stander falls asleep
  if (c.standerHasBody) {
    ASSERT_TRUE(stander.GetComponent<Rigidbody>()->IsSleeping());
  }
  ASSERT_THAT(journal, IsEmpty());

  body.setVelocity({5, 0, 0});  // 0.1 per step: touches from x = -1.5 to 1.5
  engine.RunFrames(40);         // to x = -1
  EXPECT_THAT(journal, UnorderedElementsAre("mover:enter:stander", "stander:enter:mover"));
  journal.clear();
  engine.RunFrames(20);  // to x = 1, still inside
  EXPECT_THAT(journal, IsEmpty());
  engine.RunFrames(20);  // to x = 3
  EXPECT_THAT(journal, UnorderedElementsAre("mover:exit:stander", "stander:exit:mover"));
  journal.clear();
  engine.RunFrames(20);
  EXPECT_THAT(journal, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Meetings,
    testing::Values(MeetingCase{"MovingSolidThroughStaticTrigger", false, true, false},
                    MeetingCase{"MovingTriggerThroughStaticSolid", true, false, false},
                    MeetingCase{"MovingTriggerThroughStaticTrigger", true, true, false},
                    MeetingCase{"MovingTriggerThroughSleepingSolid", true, false, true},
                    MeetingCase{"MovingSolidThroughSleepingTrigger", false, true, true}),
    [](const testing::TestParamInfo<MeetingCase>& info) { return info.param.name; });

TEST_F(TriggerPassTest, CollidersOfOneBodyNeverMeetEachOther) {
  GameObject& root = Volume("root", {0, 0, 0}, 1.0f, true, true);
  GameObject& inner = Object("inner", {0, 0, 0}, &root.transform());
  auto& second = inner.AddComponent<BoxCollider>();
  second.setIsTrigger(true);
  Listen(inner, "inner");
  GameObject& shell = Object("shell", {0, 0, 0}, &root.transform());
  shell.AddComponent<SphereCollider>().setRadius(0.5f);
  Listen(shell, "shell");
  root.GetComponent<Rigidbody>()->setVelocity({1, 0, 0});
  engine.RunFrames(10);
  EXPECT_THAT(journal, IsEmpty());
  // Scenery does not meet scenery either.
  Volume("cell", {20, 0, 0}, 1.0f, true, false);
  Volume("rock", {20, 0, 0.5f}, 1.0f, false, false);
  engine.RunFrames(2);
  EXPECT_THAT(journal, IsEmpty());
}

// The resting side is asleep and the switched side static: only the switch itself
// can bring the pair back.
TEST_F(TriggerPassTest, SwitchingTheTriggerOffInsideSendsNoExitAndOnAgainAFreshEnter) {
  GameObject& cell = Volume("cell", {0, 0, 0}, 2.0f, true, false);
  Volume("ball", {1.0f, 0, 0}, 0.5f, false, true);
  engine.RunFrames(60);
  EXPECT_THAT(journal, UnorderedElementsAre("cell:enter:ball", "ball:enter:cell"));
  journal.clear();

  auto& volume = *cell.GetComponent<SphereCollider>();
  volume.setEnabled(false);
  engine.RunFrames(3);
  EXPECT_THAT(journal, IsEmpty());
  volume.setEnabled(true);
  engine.RunFrames(1);
  EXPECT_THAT(journal, UnorderedElementsAre("cell:enter:ball", "ball:enter:cell"));
  journal.clear();

  // Shrunk away from the ball, standing still.
  volume.setRadius(0.2f);
  engine.RunFrames(1);
  EXPECT_THAT(journal, UnorderedElementsAre("cell:exit:ball", "ball:exit:cell"));
}

TEST_F(TriggerPassTest, ChangingTheLayerMatrixSettlesPairsOfThingsStandingStill) {
  constexpr int kCells = 11;
  constexpr int kBalls = 12;
  GameObject& cell = Volume("cell", {0, 0, 0}, 2.0f, true, false);
  cell.setLayer(kCells);
  GameObject& ball = Volume("ball", {0.5f, 0, 0}, 0.5f, false, true);
  ball.setLayer(kBalls);
  engine.RunFrames(60);
  ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
  journal.clear();

  Physics::IgnoreLayerCollision(kCells, kBalls);
  engine.RunFrames(1);
  EXPECT_THAT(journal, UnorderedElementsAre("cell:exit:ball", "ball:exit:cell"));
  journal.clear();
  Physics::IgnoreLayerCollision(kCells, kBalls, false);
  engine.RunFrames(1);
  EXPECT_THAT(journal, UnorderedElementsAre("cell:enter:ball", "ball:enter:cell"));
}

TEST_F(TriggerPassTest, QueriesSeeTriggersOnlyWhenAsked) {
  Volume("cell", {0, 0, 0}, 2.0f, true, false);
  GameObject& sense = Volume("sense", {10, 0, 0}, 1.0f, true, true);
  engine.RunFrames(1);
  Collider* found[4] = {};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.5f, 0, 0}, 0.6f, found, Physics::AllLayers,
                                           QueryTriggerInteraction::Collide),
            1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.5f, 0, 0}, 0.6f, found, Physics::AllLayers,
                                           QueryTriggerInteraction::Ignore),
            0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit, 20, Physics::AllLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider(), sense.GetComponent<Collider>());
  EXPECT_NEAR(hit.distance(), 4.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, 20, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  ASSERT_TRUE(Physics::SphereCast({5, 0, 0}, 0.5f, {-1, 0, 0}, hit, 20, Physics::AllLayers,
                                  QueryTriggerInteraction::Collide));
  EXPECT_NEAR(hit.distance(), 2.5f, 0.02f);  // the cast stops within Box2D's slop
}

// Many circles of either kind running about: after every step the pairs the messages
// say are inside must be exactly those whose shapes overlap. Pairs within a hair of
// touching are left out of the comparison.
TEST_F(TriggerPassTest, MessagesFollowTheOverlapsOfACrowdStepByStep) {
  struct Thing {
    GameObject* go;
    float radius;
    bool trigger;
    bool body;
  };
  std::vector<Thing> things;
  std::uint32_t seed = 11;
  auto random = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  std::map<std::pair<std::string, std::string>, int> inside;  // by the messages: 1 while inside
  struct Tally : Component {
    std::map<std::pair<std::string, std::string>, int>& inside;
    int faults = 0;
    explicit Tally(std::map<std::pair<std::string, std::string>, int>& i) : inside(i) {}
    void OnTriggerEnter(Collider& other) override { faults += ++inside[{name(), other.name()}] != 1; }
    void OnTriggerExit(Collider& other) override { faults += --inside[{name(), other.name()}] != 0; }
  };
  std::vector<Tally*> tallies;
  for (int i = 0; i < 40; ++i) {
    const bool body = i % 4 != 0;
    const bool trigger = i % 3 == 0 || i % 4 == 0;
    const float radius = i % 10 == 0 ? 4.0f : 0.3f + random();
    GameObject& go = Object("t" + std::to_string(i), {random() * 24 - 12, 0, random() * 24 - 12});
    if (!trigger) go.setLayer(1);  // whose solids pass through one another, so nothing is pushed
    if (body) go.AddComponent<Rigidbody>();
    auto& sphere = go.AddComponent<SphereCollider>();
    sphere.setRadius(radius);
    sphere.setIsTrigger(trigger);
    tallies.push_back(&go.AddComponent<Tally>(inside));
    things.push_back({&go, radius, trigger, body});
  }
  Physics::IgnoreLayerCollision(1, 1);
  for (int frame = 0; frame < 300; ++frame) {
    for (Thing& t : things) {
      if (!t.body || frame % 25 != static_cast<int>(&t - things.data()) % 25) continue;
      t.go->GetComponent<Rigidbody>()->setVelocity({random() * 10 - 5, 0, random() * 10 - 5});
    }
    if (frame % 50 == 49) things[7].go->transform().setPosition({random() * 24 - 12, 0, random() * 24 - 12});
    engine.RunFrames(1);
    for (std::size_t i = 0; i < things.size(); ++i) {
      for (std::size_t j = 0; j < things.size(); ++j) {
        const Thing& a = things[i];
        const Thing& b = things[j];
        if (i == j || (!a.trigger && !b.trigger) || (!a.body && !b.body)) continue;
        const glm::vec3 d = a.go->transform().position() - b.go->transform().position();
        const float gap = std::sqrt(d.x * d.x + d.z * d.z) - a.radius - b.radius;
        if (std::abs(gap) < 1e-3f) continue;
        const int said = inside[{a.go->name(), b.go->name()}];
        ASSERT_EQ(said, gap < 0 ? 1 : 0) << a.go->name() << " and " << b.go->name() << " at frame " << frame;
      }
    }
  }
  for (Tally* tally : tallies) EXPECT_EQ(tally->faults, 0) << tally->name();
}

// A pair that overlapped deeply is not tested again while both sides have moved less
// than that depth in all; each case parts such a pair in a way one of those moves
// measures (each side's travel, a turn of a shape away from its body's centre, a circle
// leaving a box), and the messages must follow the shapes step by step.
struct PartingCase {
  const char* name;
  glm::vec3 moverAt;
  glm::vec3 moverVelocity;
  float moverTurn;        // radians per second about y
  glm::vec3 moverOffset;  // of its trigger from its body's centre
  float moverRadius;
  glm::vec3 standerAt;
  glm::vec3 standerVelocity;
  float standerRadius;    // a circle; a box of this half size when boxed
  bool standerIsBox;
};

class Parting : public TriggerPassTest, public testing::WithParamInterface<PartingCase> {};

TEST_P(Parting, PairKeptForItsDepthEndsInTheStepItsShapesPart) {
  const PartingCase& c = GetParam();
  GameObject& mover = Object("mover", c.moverAt);
  auto& moverBody = mover.AddComponent<Rigidbody>();
  moverBody.setAngularDrag(0.0f);
  GameObject& arm = Object("arm", c.moverAt + c.moverOffset, &mover.transform());
  auto& trigger = arm.AddComponent<SphereCollider>();
  trigger.setRadius(c.moverRadius);
  trigger.setIsTrigger(true);
  Listen(arm, "arm");

  GameObject& stander = Object("stander", c.standerAt);
  auto& standerBody = stander.AddComponent<Rigidbody>();
  if (c.standerIsBox) {
    stander.AddComponent<BoxCollider>().setSize(glm::vec3(2.0f * c.standerRadius));
  } else {
    stander.AddComponent<SphereCollider>().setRadius(c.standerRadius);
  }
  auto overlap = [&](float& gap) {
    const glm::vec3 a = arm.transform().position();
    const glm::vec3 b = stander.transform().position();
    glm::vec2 d{a.x - b.x, a.z - b.z};
    if (c.standerIsBox) d = glm::max(glm::abs(d) - glm::vec2(c.standerRadius), glm::vec2(0.0f));
    // A box's reach includes Box2D's skin around polygons.
    gap = std::sqrt(d.x * d.x + d.y * d.y) - c.moverRadius - (c.standerIsBox ? b2_polygonRadius : c.standerRadius);
    return gap < 0.0f;
  };
  engine.RunFrames(1);
  ASSERT_THAT(journal, UnorderedElementsAre("arm:enter:stander"));
  journal.clear();
  moverBody.setVelocity(c.moverVelocity);
  moverBody.setAngularVelocity({0, c.moverTurn, 0});
  standerBody.setVelocity(c.standerVelocity);
  bool inside = true;
  int exits = 0;
  for (int frame = 0; frame < 150; ++frame) {
    engine.RunFrames(1);
    for (const std::string& entry : journal) {
      if (entry == "arm:enter:stander") inside = true;
      if (entry == "arm:exit:stander") {
        inside = false;
        ++exits;
      }
    }
    journal.clear();
    float gap = 0.0f;
    const bool overlaps = overlap(gap);
    if (std::abs(gap) < 1e-3f) continue;
    ASSERT_EQ(inside, overlaps) << "frame " << frame << ", gap " << gap;
  }
  EXPECT_GE(exits, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Parting,
    testing::Values(
        // Either side alone moves less than the depth before the pair parts.
        PartingCase{"BothSidesMovingApart", {0, 0, 0}, {-2.5f, 0, 0}, 0.0f, {0, 0, 0}, 1.0f, {0.2f, 0, 0},
                    {2.5f, 0, 0.4f}, 2.0f, false},
        // The body's centre stays put; the trigger on its arm swings out and back in.
        PartingCase{"TurningArmSwingsOutAndBack", {0, 0, 0}, {0, 0, 0}, 3.0f, {2.5f, 0, 0}, 0.5f, {2.5f, 0, 0},
                    {0, 0, 0}, 0.8f, false},
        PartingCase{"CircleLeavingABoxAtItsCorner", {0.3f, 0, -0.2f}, {1.5f, 0, 1.2f}, 0.0f, {0, 0, 0}, 0.4f,
                    {0, 0, 0}, {0, 0, 0}, 1.5f, true}),
    [](const testing::TestParamInfo<PartingCase>& info) { return info.param.name; });

// A collider that comes into several volumes of one layer in one step hears of them in
// the order the layer's tree reports them, as a query over the same place lists them.
TEST_F(TriggerPassTest, EntersOfOneStepComeInTheOrderTheTreeReportsThem) {
  constexpr int kVolumes = 3;
  const glm::vec3 spots[] = {{1.2f, 0, 0.3f}, {-0.8f, 0, 1.1f}, {0.1f, 0, -1.3f}, {-1.0f, 0, -0.6f},
                             {0.7f, 0, 1.0f},  {1.1f, 0, -0.9f}, {-0.2f, 0, 0.2f}, {-1.3f, 0, 0.4f}};
  std::vector<std::string> made;
  for (const glm::vec3& spot : spots) {
    GameObject& volume = Volume("v" + std::to_string(made.size()), spot, 1.0f, true, false);
    volume.setLayer(kVolumes);
    made.push_back(volume.name());
  }
  GameObject& ball = Volume("ball", {30, 0, 0}, 0.5f, false, true);
  engine.RunFrames(1);
  ASSERT_THAT(journal, IsEmpty());

  ball.transform().setPosition({0, 0, 0});
  engine.RunFrames(1);
  std::vector<std::string> heard;
  for (const std::string& entry : journal)
    if (entry.rfind("ball:enter:", 0) == 0) heard.push_back(entry.substr(11));
  Collider* found[16] = {};
  const int count = Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.5f, found, 1u << kVolumes,
                                                   QueryTriggerInteraction::Collide);
  std::vector<std::string> listed;
  for (int i = 0; i < count; ++i) listed.push_back(found[i]->name());
  ASSERT_EQ(listed.size(), made.size());
  ASSERT_NE(listed, made);  // or the order would say nothing
  EXPECT_EQ(heard, listed);
}

// A moving trigger remembers the solids around it between searches of the broad phase:
// a ball that runs in after the search is still met in the step it arrives, and one it
// remembered that leaves the world is passed over.
TEST_F(TriggerPassTest, MovingTriggerMeetsSolidsThatMovedSinceItSearched) {
  GameObject& runner = Volume("runner", {12, 0, 0}, 0.5f, false, true);
  GameObject& leaver = Volume("leaver", {4.2f, 0, 2}, 0.5f, false, true);
  GameObject& sense = Volume("sense", {0, 0, 0}, 3.0f, true, true);  // made last: it looks first
  sense.GetComponent<Rigidbody>()->setVelocity({0.5f, 0, 0});
  engine.RunFrames(50);  // the leaver rests where the sense will pass it, asleep
  ASSERT_THAT(journal, IsEmpty());
  runner.GetComponent<Rigidbody>()->setVelocity({-4, 0, 0});
  bool inside = false;
  for (int frame = 0; frame < 100; ++frame) {
    if (frame == 10) leaver.SetActive(false);
    engine.RunFrames(1);
    for (const std::string& entry : journal) {
      EXPECT_EQ(entry.find("leaver"), std::string::npos) << entry;
      if (entry == "sense:enter:runner") inside = true;
      if (entry == "sense:exit:runner") inside = false;
    }
    journal.clear();
    const glm::vec3 d = runner.transform().position() - sense.transform().position();
    const float gap = std::sqrt(d.x * d.x + d.z * d.z) - 3.5f;
    if (std::abs(gap) < 1e-3f) continue;
    ASSERT_EQ(inside, gap < 0.0f) << "frame " << frame;
  }
}

// Solids a trigger comes onto together are heard of in the order Box2D's broad phase
// reports them, as a query over the same place lists them.
TEST_F(TriggerPassTest, SolidsATriggerComesOntoTogetherAreHeardInQueryOrder) {
  constexpr int kBalls = 3;
  for (const float z : {1.2f, -1.2f, 2.6f, -2.6f}) {
    GameObject& ball = Volume("b" + std::to_string(static_cast<int>(z)), {0, 0, z}, 0.5f, false, true);
    ball.setLayer(kBalls);
  }
  GameObject& sense = Volume("sense", {-6, 0, 0}, 3.0f, true, true);
  engine.RunFrames(60);
  ASSERT_THAT(journal, IsEmpty());
  auto& body = *sense.GetComponent<Rigidbody>();
  body.setVelocity({2, 0, 0});
  std::vector<std::string> heard;
  for (int frame = 0; frame < 300 && heard.size() < 4; ++frame) {
    engine.RunFrames(1);
    for (const std::string& entry : journal)
      if (entry.rfind("sense:enter:", 0) == 0) heard.push_back(entry.substr(12));
    if (heard.size() == 2) {
      // The pair nearest the path came in one step; so do the far pair later.
      Collider* found[8] = {};
      const glm::vec3 at = sense.transform().position();
      const int count = Physics::OverlapSphereNonAlloc(at, 3.0f, found, 1u << kBalls, QueryTriggerInteraction::Ignore);
      ASSERT_EQ(count, 2);
      EXPECT_EQ(heard, (std::vector<std::string>{found[0]->name(), found[1]->name()}));
    }
    journal.clear();
  }
  EXPECT_EQ(heard.size(), 4u);
}

// The same play gives the same messages in the same order wherever its objects lie in
// memory.
TEST(TriggerOrder, DoesNotDependOnAddresses) {
  auto play = [](std::size_t padding) {
    std::vector<std::unique_ptr<char[]>> spacers;
    std::vector<std::string> journal;
    Physics::ResetSettings();
    FrameLoop engine;
    PhysicsWorld::Install(engine);
    Time::setTargetFrameRate(50);
    for (int i = 0; i < 30; ++i) {
      spacers.push_back(std::make_unique<char[]>(padding * static_cast<std::size_t>(1 + i % 7)));
      GameObject& go = engine.scene().CreateObject("o" + std::to_string(i));
      go.transform().setPosition({static_cast<float>(i % 6) * 1.5f, 0, static_cast<float>(i / 6) * 1.5f});
      auto& body = go.AddComponent<Rigidbody>();
      auto& sphere = go.AddComponent<SphereCollider>();
      sphere.setRadius(i % 5 == 0 ? 3.0f : 0.4f);
      sphere.setIsTrigger(i % 2 == 0);
      go.AddComponent<Listener>(journal, go.name());
      body.setVelocity({static_cast<float>(i % 3) - 1.0f, 0, static_cast<float>(i % 4) - 1.5f});
    }
    engine.RunFrames(100);
    Physics::ResetSettings();
    return journal;
  };
  const std::vector<std::string> first = play(16);
  ASSERT_GT(first.size(), 50u);
  EXPECT_EQ(first, play(4000));
}

}  // namespace
}  // namespace platform::physics_test
