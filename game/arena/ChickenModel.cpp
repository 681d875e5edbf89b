/*
 * Builds a chicken out of spheres and cones and animates it by code, with two poses: idle and
 * running. Awake makes the parts under one pivot, so that turning or lifting the pivot moves the
 * whole bird while head, wings and legs turn within it. Play and SetPose just store the state and
 * its time; LateUpdate turns these into positions and angles every frame. Awake must have run
 * before LateUpdate, which uses the stored transforms without testing them.
 */
#include "game/arena/ChickenModel.h"

#include <cmath>

#include "game/arena/ModelParts.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Quillon {

using namespace platform;
using ModelParts::Group;
using ModelParts::kTau;
using ModelParts::Part;

namespace {

// Chickens come by the hundred: few vertices each.
MeshPtr ChickenSphere() {
  // Built on the first call and then shared, so a further chicken adds no mesh of its own.
  static const MeshPtr mesh = MeshBuilder::Sphere(12, 8);
  return mesh;
}
MeshPtr TinySphere() {
  static const MeshPtr mesh = MeshBuilder::Sphere(8, 5);
  return mesh;
}
MeshPtr TinyCone() {
  static const MeshPtr mesh = MeshBuilder::Cone(0.5f, 1.0f, 8);
  return mesh;
}
}  // namespace

void ChickenModel::Awake() {
  // Both poses add this offset to their clock, so chickens with different ids do not hop or peck
  // in step.
  phase_ = ModelParts::Hash01(GetInstanceID() + 17) * 10.0f;
  const Color comb = Color::Hex(0xff3b3b);
  const Color beak = Color::Hex(0xffa21f);
  const Color eye = Color::Hex(0x1d1a2b);
  Transform& pivot = Group(transform(), "Pivot");
  pivot_ = &pivot;
  Part(pivot, "Body", ChickenSphere(), bodyColor_, {0, 0.34f, 0}, {0.52f, 0.46f, 0.62f}, {}, 0.3f);
  Part(pivot, "Tail", TinyCone(), bodyColor_, {0, 0.44f, -0.28f}, {0.22f, 0.26f, 0.16f}, {-50, 0, 0});
  Transform& head = Group(pivot, "Head", {0, 0.58f, 0.2f});
  head_ = &head;
  Part(head, "Skull", ChickenSphere(), bodyColor_, {}, glm::vec3(0.32f), {}, 0.3f);
  Part(head, "Comb", TinySphere(), comb, {0, 0.17f, 0.0f}, {0.07f, 0.12f, 0.14f});
  Part(head, "Comb2", TinySphere(), comb, {0, 0.15f, -0.07f}, {0.06f, 0.1f, 0.1f});
  Part(head, "Beak", TinyCone(), beak, {0, -0.02f, 0.14f}, {0.11f, 0.14f, 0.09f}, {90, 0, 0}, 0.5f);
  Part(head, "Wattle", TinySphere(), comb, {0, -0.1f, 0.13f}, {0.05f, 0.08f, 0.05f});
  Part(head, "EyeL", TinySphere(), eye, {-0.1f, 0.04f, 0.1f}, glm::vec3(0.06f), {}, 0.9f);
  Part(head, "EyeR", TinySphere(), eye, {0.1f, 0.04f, 0.1f}, glm::vec3(0.06f), {}, 0.9f);
  for (int side = 0; side < 2; ++side) {
    // Mirrors the x offset of wing and leg: index 0 lies on the negative side, index 1 on the
    // positive.
    const float s = side == 0 ? -1.0f : 1.0f;
    Transform& wing = Group(pivot, "Wing", {0.25f * s, 0.4f, -0.02f});
    Part(wing, "Feathers", ChickenSphere(), Lerp(bodyColor_, Color::Hex(0xe8d8c0), 0.5f), {0, -0.06f, 0},
         {0.1f, 0.26f, 0.36f});
    wings_[side] = &wing;
    Transform& leg = Group(pivot, "Leg", {0.09f * s, 0.14f, 0.02f});
    Part(leg, "Shin", TinyCone(), beak, {0, -0.11f, 0}, {0.06f, 0.13f, 0.06f});
    Part(leg, "Toes", TinySphere(), beak, {0, -0.11f, 0.04f}, {0.1f, 0.03f, 0.12f});
    legs_[side] = &leg;
  }
}

void ChickenModel::Play(std::string_view state) {
  const bool run = state == "Run";
  // Asking again for the state already playing leaves the clock alone, so the movement does not
  // restart.
  if (run != running_) {
    running_ = run;
    stateTime_ = 0;
  }
}

void ChickenModel::SetPose(std::string_view state, float stateTime) {
  // Unlike Play, this sets the time even when the state stays the same.
  running_ = state == "Run";
  stateTime_ = stateTime;
}

void ChickenModel::LateUpdate() {
  std::string state = running_ ? "Run" : "Idle";
  // A pose from the animator comes first and replaces state and time. Without one the own clock
  // advances, unless the model is driven from outside, where the time last set is kept.
  if (ModelParts::PoseFromAnimator(*this, state, stateTime_)) {
    running_ = state == "Run";
  } else if (!external_) {
    stateTime_ += Time::deltaTime();
  }
  const float t = stateTime_ + phase_;
  if (running_) {
    // At 5.5 turns a second the wings beat once per turn. The legs use half the angle, so a full
    // swing takes two turns, about 0.36 s, and the absolute sine gives one hop for each half
    // swing.
    const float cycle = t * 5.5f * kTau;
    const float hop = std::abs(std::sin(cycle * 0.5f));
    pivot_->setLocalPosition({0, 0.07f * hop, 0});
    pivot_->setLocalEulerAngles({12.0f, 0, 5.0f * std::sin(cycle * 0.5f)});
    head_->setLocalEulerAngles({-8.0f, 0, 0});
    // Swings between 5 and 65 degrees, so the wings stay lifted throughout the run.
    const float flap = 35.0f + 30.0f * std::sin(cycle);
    wings_[0]->setLocalEulerAngles({0, 0, flap});
    wings_[1]->setLocalEulerAngles({0, 0, -flap});
    legs_[0]->setLocalEulerAngles({40.0f * std::sin(cycle * 0.5f), 0, 0});
    legs_[1]->setLocalEulerAngles({-40.0f * std::sin(cycle * 0.5f), 0, 0});
  } else {
    // Peck now and then, otherwise look about.
    const float p = std::fmod(t, 2.6f);
    // Half a sine wave in the first 0.45 s of each 2.6 s: at p = 0.225 it reaches 1, and from 0.45
    // on it is 0. The body's sway is scaled by 1 - peck, so it fades out while the beak goes down.
    const float peck = p < 0.45f ? std::sin(p / 0.45f * 3.14159f) : 0.0f;
    pivot_->setLocalPosition({0, 0, 0});
    pivot_->setLocalEulerAngles({28.0f * peck, 18.0f * std::sin(t * 0.7f) * (1.0f - peck), 0});
    head_->setLocalEulerAngles({35.0f * peck, 25.0f * std::sin(t * 1.3f), 0});
    const float ruffle = 4.0f * std::sin(t * 3.0f);
    wings_[0]->setLocalEulerAngles({0, 0, ruffle});
    wings_[1]->setLocalEulerAngles({0, 0, -ruffle});
    // Running leaves the legs swung, so they have to be put straight here.
    legs_[0]->setLocalEulerAngles({0, 0, 0});
    legs_[1]->setLocalEulerAngles({0, 0, 0});
  }
}

}  // namespace Quillon
