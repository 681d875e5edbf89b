// One fixed physics step under an arena's load: 30 creatures with trigger volumes,
// 600 collectibles of which about 150 run while the rest rest, 60 static obstacles.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include <box2d/b2_world.h>

#include "platform/core/FrameLoop.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Random.h"

namespace {

using namespace platform;

// Builds a populated arena in a physics world and times two things on it: a plain step, and a
// batch of collectibles switched off and on. Each benchmark constructs its own Arena, which seeds
// the random generator, lays out the objects and runs 100 steps (2 s of simulated time) before
// timing begins. Step() steers the runners by velocity and then advances the world by hand, since
// automatic simulation is off.
constexpr int kCreatures = 30;
constexpr int kCollectibles = 600;
constexpr int kRunningCollectibles = 150;
constexpr int kObstacles = 60;
constexpr float kArenaRadius = 45.0f;
constexpr float kStep = 0.02f;
constexpr int kCreatureLayer = 8;
constexpr int kCollectibleLayer = 9;
constexpr int kEnvironmentLayer = 10;

glm::vec3 RandomPoint(float radius) {
  // The square root spreads points evenly over the disc's area; without it they would crowd the
  // centre. A value of 0.25 gives half the radius, and that inner disc holds a quarter of the
  // area.
  const float r = radius * std::sqrt(Random::value());
  return Vector3::RotateAroundVertical({0, 0, r}, {0, 0, 0}, Random::Range(0.0f, 360.0f));
}

// Counts what reaches a creature, as the game's handlers would look at it.
struct Senses : Component {
  int heard = 0;
  void OnTriggerEnter(Collider&) override { ++heard; }
  void OnTriggerExit(Collider&) override { ++heard; }
  void OnCollisionEnter(const Collision&) override { ++heard; }
};

struct Runner {
  Rigidbody* body;
  // Null for collectibles, which Step() then moves without turning.
  Transform* visual;  // turned towards the target every step, as opponents do
  glm::vec3 target;
  float speed;
};

class Arena {
 public:
  Arena() {
    // The fixed seed repeats the same layout and targets in each Arena. An extra random draw
    // anywhere below shifts all later positions, so timings would no longer compare.
    Random::InitState(7);
    world_ = &PhysicsWorld::Install(engine_);
    Physics::setAutoSimulation(false);
    Scene& scene = engine_.scene();
    for (int i = 0; i < kObstacles; ++i) {
      GameObject& go = scene.CreateObject("Obstacle");
      go.setLayer(kEnvironmentLayer);
      go.transform().setPosition(RandomPoint(kArenaRadius));
      go.transform().setEulerAngles({0, Random::Range(0.0f, 90.0f), 0});
      go.AddComponent<BoxCollider>().setSize({2, 2, 2});
    }
    for (int i = 0; i < kCreatures; ++i) {
      GameObject& root = scene.CreateObject("Enemy");
      root.setLayer(kCreatureLayer);
      root.transform().setPosition(RandomPoint(kArenaRadius));
      auto& body = root.AddComponent<Rigidbody>();
      // Leaves the body free to slide on the ground plane and to turn about the vertical axis.
      body.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationZ);
      auto& volume = root.AddComponent<SphereCollider>();
      volume.setRadius(5);
      volume.setIsTrigger(true);
      root.AddComponent<Senses>();
      GameObject& visual = scene.CreateObject("body", &root.transform());
      GameObject& model = scene.CreateObject("model", &visual.transform());
      model.setLayer(kCreatureLayer);
      model.AddComponent<CapsuleCollider>().setRadius(1);
      runners_.push_back({&body, &visual.transform(), RandomPoint(kArenaRadius), 8.0f});
    }
    for (int i = 0; i < kCollectibles; ++i) {
      GameObject& go = scene.CreateObject("Collectible");
      go.setLayer(kCollectibleLayer);
      go.transform().setPosition(RandomPoint(kArenaRadius));
      auto& body = go.AddComponent<Rigidbody>();
      body.setConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
      body.setDrag(4);  // pushed ones settle and fall asleep again
      go.AddComponent<SphereCollider>().setRadius(0.4f);
      // The first 150 become runners; the other 450 get no velocity from Step(), so they can rest
      // until something pushes them.
      if (i < kRunningCollectibles) runners_.push_back({&body, nullptr, RandomPoint(kArenaRadius), 6.0f});
    }
    // Let the resting collectibles fall asleep.
    for (int i = 0; i < 100; ++i) Step();
  }

  void Step() {
    for (Runner& r : runners_) {
      const glm::vec3 at = r.body->position();
      glm::vec3 way = r.target - at;
      way.y = 0;
      // Compares squared lengths, so arrival means within 1 unit. The new target counts from the
      // next step: this one still heads along the old way.
      if (glm::dot(way, way) < 1.0f) r.target = RandomPoint(kArenaRadius);
      const glm::vec3 direction = Vector3::Normalize(way);
      r.body->setVelocity(direction * r.speed);
      // Clears any spin picked up from contacts; a creature's heading is carried by its visual
      // child instead.
      r.body->setAngularVelocity({0, 0, 0});
      // The factor is 10 * 0.02 = 0.2, a fifth of the remaining turn per step: 90 degrees off
      // becomes 72, then 57.6.
      if (r.visual)
        r.visual->setRotation(Quaternion::Slerp(r.visual->rotation(), Quaternion::LookRotation(direction), 10 * kStep));
    }
    world_->Simulate(kStep);
  }

  // A grid cell turning live and then idle: its collectibles are activated and
  // deactivated together.
  void ToggleCollectibles(int count) {
    int done = 0;
    for (Transform* root : engine_.scene().roots()) {
      GameObject& go = root->gameObject();
      // Reaching the count skips the rest but doesn't end the walk, so the timed cost includes
      // passing over all the arena's roots.
      if (go.name() != "Collectible" || done == count) continue;
      go.SetActive(false);
      go.SetActive(true);
      ++done;
    }
  }

  // Box2D counts pairs whose bounding boxes overlap, including those not actually touching.
  int ContactCount() { return world_->world().GetContactCount(); }

  int AwakeCount() {
    int awake = 0;
    for (Transform* root : engine_.scene().roots())
      if (auto* body = root->gameObject().GetComponent<Rigidbody>(); body && !body->IsSleeping()) ++awake;
    return awake;
  }

 private:
  FrameLoop engine_;
  PhysicsWorld* world_ = nullptr;
  std::vector<Runner> runners_;
};

void BM_PhysicsStep(benchmark::State& state) {
  Arena arena;
  for (auto _ : state) arena.Step();
  // Both counters are snapshots taken after the last step, not averages over the run.
  state.counters["awake_bodies"] = arena.AwakeCount();
  state.counters["contacts"] = arena.ContactCount();
  Physics::ResetSettings();
}

// Pooled objects are switched on and off during play; 24 is one grid cell's worth,
// between two steps (which is when Box2D settles what moved).
void BM_CollectibleReactivation(benchmark::State& state) {
  Arena arena;
  for (auto _ : state) {
    arena.ToggleCollectibles(24);
    state.PauseTiming();
    arena.Step();
    state.ResumeTiming();
  }
  Physics::ResetSettings();
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);
// One iteration covers 24 off-and-on pairs, not a single object.
BENCHMARK(BM_CollectibleReactivation)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
