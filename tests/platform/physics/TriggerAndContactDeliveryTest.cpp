/*
 * Plays small scenes and compares the messages that reach their objects with what should have been
 * sent. Listeners write entries of the form "receiver:kind:other" into one shared journal, so a
 * test usually sets up its scene, runs frames, clears the journal, makes one change, runs again
 * and reads what was added. The cases cover when in a frame messages arrive, which objects of a
 * body hear them, what switching things off and on does, how layers filter pairs, kinematic
 * bodies, and colliders that change their body by being parented elsewhere.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace platform::physics_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Notes where in the frame physics messages arrive.
struct FrameMarks : Component {
  // The same journal the listeners write to, so the marks and the messages fall into one sequence;
  // it has to outlive the component.
  std::vector<std::string>& journal;
  explicit FrameMarks(std::vector<std::string>& j) : journal(j) {}
  void FixedUpdate() override { journal.push_back("fixed"); }
  void Update() override { journal.push_back("update"); }
};

class Delivery : public PhysicsScene {};

TEST_F(Delivery, BodyTriggerMeetsStaticTriggerAfterTheFixedUpdatesAndReachesColliderAndBodyObjects) {
  // The player's detector meets a grid cell: a trigger on a child of a body, and a
  // static trigger.
  GameObject& player = Object("player", {-10, 0, 0});
  player.AddComponent<Rigidbody>();
  Listen(player, "body");
  GameObject& detector = Object("detector", {-10, 0, 0}, &player.transform());
  detector.AddComponent<BoxCollider>().setIsTrigger(true);
  Listen(detector, "detector");
  GameObject& cell = StaticBox("cell", {0, 0, 0}, {4, 1, 4}, true);
  Listen(cell, "cell");
  scene.CreateObject("marks").AddComponent<FrameMarks>(journal);
  engine.RunFrames(2);
  // Drops the marks of the two setup frames, so that the next frame's entries can be counted
  // exactly.
  journal.clear();

  player.transform().setPosition({0, 0, 0});
  engine.RunFrames(1);
  // One fixed mark, three messages and one update mark. The assertion stops the test here on a
  // shorter journal, since front(), back() and the trimmed range below need entries to work on.
  ASSERT_EQ(journal.size(), 5u);
  EXPECT_EQ(journal.front(), "fixed");
  EXPECT_EQ(journal.back(), "update");
  // The player has no collider of its own but hears the enter through its body, while the cell is
  // told of the detector, the object that carries the collider.
  EXPECT_THAT(std::vector<std::string>(journal.begin() + 1, journal.end() - 1),
              UnorderedElementsAre("detector:enter:cell", "body:enter:cell", "cell:enter:detector"));

  journal.clear();
  player.transform().setPosition({10, 0, 0});
  engine.RunFrames(1);
  // Contains is used because the frame's marks are in the journal as well.
  EXPECT_THAT(journal, Contains("body:exit:cell"));
  EXPECT_THAT(journal, Contains("cell:exit:detector"));
}

TEST_F(Delivery, AnOverlapIsReportedWithTheStepThatBroughtItAbout) {
  StaticBox("zone", {0, 0, 0}, {2, 1, 2}, true);
  // The zone's edge is at x = -1 and the ball's radius is 0.5, so they touch at x = -1.5. Starting
  // at -3.05 puts the steps 0.05 to either side of that point, clear of rounding: 15 steps give
  // -1.55 and 16 give -1.45.
  GameObject& ball = Ball("ball", {-3.05f, 0, 0});
  struct WhereOnEnter : Component {
    float x = 0;
    // Reads the position while the message is being delivered; an enter sent one step late would
    // record -1.35.
    void OnTriggerEnter(Collider&) override { x = transform().position().x; }
  };
  auto& seen = ball.AddComponent<WhereOnEnter>();
  ball.GetComponent<Rigidbody>()->setVelocity({5, 0, 0});  // 0.1 per step
  engine.RunFrames(30);
  // The shapes first overlap at the step that takes the ball from -1.55 to -1.45;
  // the message comes with that very step, not one later.
  EXPECT_NEAR(seen.x, -1.45f, 1e-3f);
}

struct LeaveCase {
  const char* name;
  // Plain function pointers are enough, as the lambdas given below capture nothing and get both
  // objects as arguments.
  void (*leave)(GameObject& creature, GameObject& chicken);
  void (*back)(GameObject& creature, GameObject& chicken);
};

class LeavingTheWorld : public PhysicsScene, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheWorld, SendsNoExitAndComingBackInsideSendsAFreshEnter) {
  GameObject& creature = Object("creature", {0, 0, 0});
  creature.AddComponent<Rigidbody>();
  auto& volume = creature.AddComponent<SphereCollider>();
  volume.setRadius(3);
  volume.setIsTrigger(true);
  Listen(creature, "creature");
  GameObject& chicken = Ball("chicken", {1, 0, 0});
  Listen(chicken, "chicken");
  engine.RunFrames(1);
  EXPECT_THAT(journal, UnorderedElementsAre("creature:enter:chicken", "chicken:enter:creature"));

  journal.clear();
  GetParam().leave(creature, chicken);
  engine.RunFrames(3);
  // The journal was cleared before the leave, so this covers the switch itself as well as the
  // three steps after it.
  EXPECT_THAT(journal, IsEmpty());

  GetParam().back(creature, chicken);
  engine.RunFrames(1);
  EXPECT_THAT(journal, UnorderedElementsAre("creature:enter:chicken", "chicken:enter:creature"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTheWorld,
    testing::Values(
        LeaveCase{"DeactivatingTheObject", [](GameObject&, GameObject& chicken) { chicken.SetActive(false); },
                  [](GameObject&, GameObject& chicken) { chicken.SetActive(true); }},
        LeaveCase{"DisablingTheCollider",
                  [](GameObject&, GameObject& chicken) { chicken.GetComponent<Collider>()->setEnabled(false); },
                  [](GameObject&, GameObject& chicken) { chicken.GetComponent<Collider>()->setEnabled(true); }},
        LeaveCase{"DeactivatingTheTriggersOwner", [](GameObject& creature, GameObject&) { creature.SetActive(false); },
                  [](GameObject& creature, GameObject&) { creature.SetActive(true); }}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

TEST_F(Delivery, AStaticTriggerAppearingOnARestingBodyIsNoticed) {
  GameObject& chicken = Ball("chicken", {0, 0, 0});
  Listen(chicken, "chicken");
  engine.RunFrames(60);
  // Makes sure the ball is really asleep, because an awake one could meet the cell in the ordinary
  // way and the test would show nothing about resting bodies.
  ASSERT_TRUE(chicken.GetComponent<Rigidbody>()->IsSleeping());
  GameObject& cell = StaticBox("cell", {0, 0, 0}, {4, 1, 4}, true);
  Listen(cell, "cell");
  engine.RunFrames(1);
  EXPECT_THAT(journal, UnorderedElementsAre("chicken:enter:cell", "cell:enter:chicken"));
}

TEST_F(Delivery, AChickenEatenByOneCreatureReachesNobodyElse) {
  struct Eater : Component {
    int meals = 0;
    void OnTriggerEnter(Collider& other) override {
      // The two creatures' volumes reach from -5 to 1 and from -1 to 5, so they overlap and the
      // creatures may hear of each other; those messages are no meals.
      if (other.name() != "chicken") return;
      ++meals;
      // Switches the chicken off in the middle of delivery, while the other creature's enter for
      // the same step may still be due.
      other.gameObject().SetActive(false);
    }
  };
  // The return type is spelled out because a deduced one would drop the reference, and meals has
  // to be read from the component in the scene.
  auto creature = [&](const char* name, float x) -> Eater& {
    GameObject& go = Object(name, {x, 0, 0});
    go.AddComponent<Rigidbody>();
    auto& volume = go.AddComponent<SphereCollider>();
    volume.setRadius(3);
    volume.setIsTrigger(true);
    return go.AddComponent<Eater>();
  };
  Eater& left = creature("left", -2);
  Eater& right = creature("right", 2);
  engine.RunFrames(1);
  GameObject& chicken = Ball("chicken", {0, 0, 10});
  chicken.transform().setPosition({0, 0, 0});  // inside both volumes at once
  engine.RunFrames(1);
  // The sum is compared because the test leaves open which of the two creatures is served first.
  EXPECT_EQ(left.meals + right.meals, 1);
  EXPECT_FALSE(chicken.activeSelf());
}

TEST_F(Delivery, AContactBeginsOnceForBothSidesWithTheOtherSidesDetails) {
  GameObject& ballRoot = Object("ball", {-3, 0, 0});
  auto& body = ballRoot.AddComponent<Rigidbody>();
  Listen(ballRoot, "ball");
  GameObject& shell = Object("shell", {-3, 0, 0}, &ballRoot.transform());
  shell.AddComponent<SphereCollider>().setRadius(0.5f);
  Listen(shell, "shell");
  GameObject& wall = StaticBox("wall", {0, 0, 0}, {2, 2, 2}, false);
  Listener& wallEar = Listen(wall, "wall");
  body.setVelocity({5, 0, 0});
  engine.RunFrames(40);  // runs into the wall and keeps pressing

  // The ball meets the wall's face after about 15 of the 40 steps and is held there for the rest,
  // so a count of one shows that lasting contact is not reported again.
  EXPECT_EQ(Count("ball:contact:wall"), 1);
  EXPECT_EQ(Count("shell:contact:wall"), 1);
  EXPECT_EQ(Count("wall:contact:shell"), 1);
  const Collision& seen = wallEar.last;
  EXPECT_EQ(seen.collider(), shell.GetComponent<Collider>());
  // The collision names the object with the collider as its gameObject, but its transform is that
  // of the body's object, the shell's parent.
  EXPECT_EQ(seen.gameObject(), &shell);
  EXPECT_EQ(seen.rigidbody(), &body);
  EXPECT_EQ(seen.transform(), &ballRoot.transform());
  ASSERT_GE(seen.contactCount(), 1);
  EXPECT_NEAR(seen.GetContact(0).normal.x, 1.0f, 1e-3f);  // away from the ball, into the wall's side
  // This is the speed of the approach, 5 against a wall at rest, and not what is left once the
  // wall has stopped the ball.
  EXPECT_NEAR(seen.relativeVelocity().x, 5.0f, 1e-3f);
  // Unhindered, 40 steps of 0.1 would have taken it from -3 to 1.
  EXPECT_LT(ballRoot.transform().position().x, -1.4f);  // the wall held it
}

TEST_F(Delivery, TheLayerMatrixKeepsIgnoredLayersApart) {
  constexpr int kCreatures = 8;
  constexpr int kPickups = 9;
  GameObject& creature = Object("creature", {0, 0, 0});
  creature.setLayer(kCreatures);
  creature.AddComponent<Rigidbody>();
  auto& volume = creature.AddComponent<SphereCollider>();
  volume.setRadius(2);
  volume.setIsTrigger(true);
  Listen(creature, "creature");
  GameObject& pickup = Ball("pickup", {0, 0, 10});
  pickup.setLayer(kPickups);
  GameObject& rock = Ball("rock", {-3, 0, 5});
  rock.setLayer(kPickups);
  GameObject& wall = StaticBox("wall", {0, 0, 5}, {1, 1, 1}, false);
  wall.setLayer(kCreatures);

  Physics::IgnoreLayerCollision(kCreatures, kPickups);
  // Asked with the layers swapped, since ignoring a pair must hold both ways round.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPickups, kCreatures));
  EXPECT_EQ(Physics::GetLayerCollisionMask(kCreatures) >> kPickups & 1u, 0u);
  pickup.transform().setPosition({0.5f, 0, 0});
  rock.GetComponent<Rigidbody>()->setVelocity({5, 0, 0});
  engine.RunFrames(60);
  EXPECT_THAT(journal, IsEmpty());
  // Past x = 1 the rock, of radius 0.5, is wholly beyond the wall's far face at 0.5; a free run of
  // 60 steps ends near 3.
  EXPECT_GT(rock.transform().position().x, 1.0f);  // passed through the wall

  // Allowing the pair again lets the overlap that is there be noticed.
  Physics::IgnoreLayerCollision(kCreatures, kPickups, false);
  pickup.transform().setPosition({0.5f, 0, 0});
  engine.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("creature:enter:pickup"));

  // A layer change is taken up at the next step.
  journal.clear();
  Physics::IgnoreLayerCollision(kCreatures, 10);
  // The pickup stays active and in place, so the pair ends with an exit, unlike the silent end
  // when an object is switched off.
  pickup.setLayer(10);
  engine.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("creature:exit:pickup"));
}

struct KinematicCase {
  const char* name;
  bool moverIsTrigger;
  bool otherIsTrigger;
  bool otherIsKinematicBody;
};

class KinematicMeetings : public PhysicsScene, public testing::WithParamInterface<KinematicCase> {};

// Box2D makes contacts only where at least one of the two bodies is dynamic, which none of these
// pairs offers, so the messages have to come about without them.
TEST_P(KinematicMeetings, ReportEnterAndExitWhereBox2DMakesNoContact) {
  const KinematicCase& c = GetParam();
  GameObject& mover = Object("mover", {-10, 0, 0});
  auto& body = mover.AddComponent<Rigidbody>();
  body.setIsKinematic(true);
  mover.AddComponent<SphereCollider>().setIsTrigger(c.moverIsTrigger);
  Listen(mover, "mover");
  GameObject& other = StaticBox("other", {0, 0, 0}, {2, 1, 2}, c.otherIsTrigger);
  if (c.otherIsKinematicBody) other.AddComponent<Rigidbody>().setIsKinematic(true);
  Listen(other, "other");
  engine.RunFrames(1);

  body.MovePosition({0.5f, 0, 0});
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(mover.transform().position().x, 0.5f);
  EXPECT_THAT(journal, UnorderedElementsAre("mover:enter:other", "other:enter:mover"));

  journal.clear();
  mover.SetActive(false);
  engine.RunFrames(2);
  mover.SetActive(true);
  engine.RunFrames(1);
  // The journal was not cleared after switching the mover off, so an exit sent at that point would
  // show up here beside the fresh enters.
  EXPECT_THAT(journal, UnorderedElementsAre("mover:enter:other", "other:enter:mover"));

  journal.clear();
  body.MovePosition({10, 0, 0});
  engine.RunFrames(1);
  EXPECT_THAT(journal, UnorderedElementsAre("mover:exit:other", "other:exit:mover"));
}

INSTANTIATE_TEST_SUITE_P(Pairs, KinematicMeetings,
                         testing::Values(KinematicCase{"TriggerMeetsStaticTrigger", true, true, false},
                                         KinematicCase{"SolidMeetsStaticTrigger", false, true, false},
                                         KinematicCase{"TriggerMeetsStaticSolid", true, false, false},
                                         KinematicCase{"TriggerMeetsKinematicSolid", true, false, true}),
                         [](const testing::TestParamInfo<KinematicCase>& info) { return info.param.name; });

TEST_F(Delivery, AColliderParentedUnderABodyBecomesPartOfIt) {
  // A level model taken from a pool and placed under a creature's body.
  GameObject& pool = Object("pool", {50, 0, 0});
  GameObject& model = Object("model", {50, 0, 0}, &pool.transform());
  auto& capsule = model.AddComponent<CapsuleCollider>();
  GameObject& creature = Object("creature", {0, 0, 0});
  auto& body = creature.AddComponent<Rigidbody>();
  Listen(creature, "creature");
  GameObject& visual = Object("body", {0, 0, 0}, &creature.transform());
  GameObject& wall = StaticBox("wall", {5, 0, 0}, {1, 1, 4}, false);
  Listen(wall, "wall");
  engine.RunFrames(1);
  EXPECT_EQ(capsule.attachedRigidbody(), nullptr);

  // The body is now two levels above the collider, with visual between them, so it has to be found
  // by looking further up than the direct parent.
  model.transform().SetParent(&visual.transform(), false);
  model.transform().setLocalPosition({0, 0, 0});
  body.setVelocity({5, 0, 0});
  engine.RunFrames(1);
  EXPECT_EQ(capsule.attachedRigidbody(), &body);
  engine.RunFrames(60);
  // The model has no listener; the creature hears the contact as the body's object, while the wall
  // is told of the model, which holds the capsule.
  EXPECT_THAT(journal, UnorderedElementsAre("creature:contact:wall", "wall:contact:model"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(creature.transform().position() + glm::vec3(0, 10, 0), {0, -1, 0}, hit, 20));
  EXPECT_EQ(hit.collider(), &capsule);
  EXPECT_EQ(hit.transform(), &creature.transform());

  // Back to the pool: static again, where the pool stands.
  model.transform().SetParent(&pool.transform(), false);
  engine.RunFrames(1);
  EXPECT_EQ(capsule.attachedRigidbody(), nullptr);
  EXPECT_TRUE(Physics::Raycast({50, 10, 0}, {0, -1, 0}, hit, 20));
  EXPECT_EQ(hit.collider(), &capsule);
}

}  // namespace
}  // namespace platform::physics_test
