/*
 * Builds a creature out of simple meshes from a CreatureLook, then poses it by arithmetic on time,
 * with no stored animation. Build makes a tree under one pivot and keeps pointers to the parts
 * that move; ApplyPose turns the state name and its elapsed time into transforms for those parts.
 * Play and SetPose only record state and time, and LateUpdate advances the time and applies the
 * pose. CreatureLooks supplies numbered looks, varying the gallery once its entries run out.
 * Several rest angles and offsets stand in both Build and ApplyPose and must be changed together.
 */
#include "game/arena/CreatureModel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/arena/ModelParts.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Quillon {

using namespace platform;
using ModelParts::Group;
using ModelParts::kTau;
using ModelParts::Part;

namespace {

// The static local is made on the first call and then shared, so further creatures add no new
// mesh.
MeshPtr LowSphere() {
  static const MeshPtr mesh = MeshBuilder::Sphere(14, 9);
  return mesh;
}
MeshPtr LowCone() {
  static const MeshPtr mesh = MeshBuilder::Cone(0.5f, 1.0f, 12);
  return mesh;
}
MeshPtr LowCylinder() {
  static const MeshPtr mesh = MeshBuilder::Cylinder(0.5f, 2.0f, 8);
  return mesh;
}

// turn is a fraction of a full circle, so 1/3 sends pure red to pure green. The three weights of
// each channel add up to 1, which leaves greys unchanged; 0.57735 is 1/sqrt(3), from the unit grey
// axis. Strong colours can land outside 0 to 1 and are clamped, and alpha passes through.
Color ShiftHue(const Color& c, float turn) {
  // Rotate the colour about the grey axis: a cheap hue turn that keeps brightness.
  const float a = turn * kTau;
  const float cs = std::cos(a), sn = std::sin(a), k = (1.0f - cs) / 3.0f, s3 = sn * 0.57735f;
  const float r = c.r * (cs + k) + c.g * (k - s3) + c.b * (k + s3);
  const float g = c.r * (k + s3) + c.g * (cs + k) + c.b * (k - s3);
  const float b = c.r * (k - s3) + c.g * (k + s3) + c.b * (cs + k);
  auto clamp01 = [](float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; };
  return {clamp01(r), clamp01(g), clamp01(b), c.a};
}

// Built once, on first use. The order matters: Variant picks by position, and sizes climb from
// 0.80 to 1.75, so inserting an entry renumbers the looks after it.
const std::vector<CreatureLook>& Gallery() {
  static const std::vector<CreatureLook> looks = [] {
    std::vector<CreatureLook> g;
    auto add = [&](std::uint32_t body, std::uint32_t belly, std::uint32_t accent, float size, float stretch,
                   EarStyle ears, int horns, int spikes, TailStyle tail, bool crown, bool fangs) {
      CreatureLook l;
      l.body = Color::Hex(body);
      l.belly = Color::Hex(belly);
      l.accent = Color::Hex(accent);
      l.size = size;
      l.stretch = stretch;
      l.ears = ears;
      l.horns = horns;
      l.spikes = spikes;
      l.tail = tail;
      l.crown = crown;
      l.fangs = fangs;
      g.push_back(l);
    };
    add(0x8be04e, 0xeaffd6, 0xff9e3d, 0.80f, 0.95f, EarStyle::None, 0, 0, TailStyle::None, false, false);
    add(0x4fc3f7, 0xe3f7ff, 0xffd54f, 0.90f, 1.00f, EarStyle::Round, 0, 0, TailStyle::Stub, false, false);
    add(0xff8a65, 0xfff0e6, 0x6d4c41, 1.00f, 0.95f, EarStyle::Pointy, 0, 0, TailStyle::Long, false, false);
    add(0xba68c8, 0xf6e6ff, 0xffee58, 1.10f, 1.05f, EarStyle::Long, 0, 0, TailStyle::Stub, false, false);
    add(0xffca28, 0xfff8e1, 0xe65100, 1.20f, 0.95f, EarStyle::Round, 1, 0, TailStyle::Long, false, false);
    add(0x26c6a6, 0xe0fff6, 0xff5277, 1.30f, 1.00f, EarStyle::Pointy, 2, 3, TailStyle::Spiky, false, false);
    add(0xef5350, 0xffe3e3, 0x263238, 1.40f, 1.05f, EarStyle::None, 2, 5, TailStyle::Spiky, false, true);
    add(0x5c6bc0, 0xe8eaff, 0x00e5ff, 1.50f, 1.10f, EarStyle::Long, 1, 5, TailStyle::Long, false, true);
    add(0x37474f, 0xcfd8dc, 0xff3d00, 1.60f, 1.00f, EarStyle::Pointy, 2, 7, TailStyle::Spiky, false, true);
    add(0xffd740, 0xfffde7, 0xd500f9, 1.75f, 1.05f, EarStyle::Round, 2, 7, TailStyle::Long, true, true);
    return g;
  }();
  return looks;
}

}  // namespace

namespace CreatureLooks {

int GalleryCount() { return static_cast<int>(Gallery().size()); }

CreatureLook Variant(int index) {
  const auto& g = Gallery();
  const int n = static_cast<int>(g.size());
  const int i = index < 1 ? 0 : (index - 1) % n;
  CreatureLook look = g[static_cast<std::size_t>(i)];
  const int cycle = index < 1 ? 0 : (index - 1) / n;
  if (cycle > 0) {
    // Past the gallery: bigger, with a crown, and a fresh colour so levels stay apart.
    const float turn = 0.17f * static_cast<float>(cycle) + 0.05f * static_cast<float>(i);
    look.body = ShiftHue(look.body, turn);
    look.accent = ShiftHue(look.accent, turn);
    look.size += 0.12f * static_cast<float>(cycle);
    look.crown = true;
  }
  return look;
}

}  // namespace CreatureLooks

void CreatureModel::Awake() {
  // Set before ApplyPose, which adds it to the clock; differing phases keep creatures from
  // breathing and blinking in step.
  phase_ = ModelParts::Hash01(GetInstanceID()) * 10.0f;
  Build();
  ApplyPose();
}

// Swaps the look while leaving state_ and stateTime_ alone, so the new body carries on in the
// middle of the current pose.
void CreatureModel::Rebuild(const CreatureLook& look) {
  look_ = look;
  if (pivot_) {
    Scene& scene = gameObject().scene();
    scene.Destroy(pivot_->gameObject());
    // The old pivot is still used after Destroy, so this relies on Destroy not freeing it at once.
    // Detaching and hiding it keeps the old body from showing beside the new one.
    pivot_->SetParent(nullptr, false);
    pivot_->gameObject().SetActive(false);
  }
  Build();
  ApplyPose();
}

void CreatureModel::Build() {
  // These pointers refer to parts under the previous pivot, so they are dropped before new ones
  // are added.
  feet_.clear();
  ears_.clear();
  tail_ = nullptr;
  const CreatureLook& L = look_;
  Transform& pivot = Group(transform(), "Pivot");
  // Size is applied once, here; the measures below are for a creature of size 1.
  pivot.setLocalScale(glm::vec3(L.size));
  pivot_ = &pivot;
  // Body height before scaling. Heights on the body are fractions of h, so a change of stretch
  // moves the face, ears and horns along with it.
  const float h = 0.95f * L.stretch;
  const Color dark = Color::Hex(0x2b2140);
  const Color ivory = Color::Hex(0xfff3d6);

  Transform& body = Group(pivot, "Body");
  body_ = &body;
  Part(body, "Torso", Meshes::Sphere(), L.body, {0, 0.5f * h, 0}, {1.0f, h, 1.0f}, {}, 0.45f);
  Part(body, "Belly", Meshes::Sphere(), L.belly, {0, 0.42f * h, 0.2f}, {0.72f, 0.62f * h, 0.62f}, {}, 0.3f);

  Transform& eyes = Group(body, "Eyes", {0, 0.68f * h, 0.36f});
  eyes_ = &eyes;
  const float eye = L.bigEyes ? 0.3f : 0.22f;
  for (int side = -1; side <= 1; side += 2) {
    const float x = 0.17f * static_cast<float>(side);
    Part(eyes, "Eye", LowSphere(), Color::White(), {x, 0, 0}, glm::vec3(eye, eye * 1.1f, eye * 0.7f), {}, 0.9f);
    Part(eyes, "Pupil", LowSphere(), dark, {x * 1.04f, -0.01f, eye * 0.3f}, glm::vec3(eye * 0.52f), {}, 0.95f);
    // The glint shifts the same way on both eyes, while the pupils mirror each other.
    Part(eyes, "Glint", LowSphere(), Color::White(), {x - 0.035f, 0.04f, eye * 0.45f}, glm::vec3(eye * 0.17f), {}, 0.2f);
  }
  Part(body, "Mouth", LowSphere(), dark, {0, 0.44f * h, 0.49f}, {0.2f, 0.07f, 0.06f});
  Part(body, "CheekL", LowSphere(), Color::Hex(0xff7aa2, 1.0f), {-0.3f, 0.5f * h, 0.4f}, {0.12f, 0.07f, 0.05f},
       {0, -35, 0}, 0.1f);
  Part(body, "CheekR", LowSphere(), Color::Hex(0xff7aa2, 1.0f), {0.3f, 0.5f * h, 0.4f}, {0.12f, 0.07f, 0.05f},
       {0, 35, 0}, 0.1f);
  if (L.fangs) {
    // The negative y scale turns the cone upside down, so the fang hangs from the mouth.
    Part(body, "FangL", LowCone(), Color::White(), {-0.06f, 0.43f * h, 0.5f}, {0.05f, -0.08f, 0.05f});
    Part(body, "FangR", LowCone(), Color::White(), {0.06f, 0.43f * h, 0.5f}, {0.05f, -0.08f, 0.05f});
  }

  for (int side = -1; side <= 1; side += 2) {
    Transform& foot = Part(pivot, "Foot", LowSphere(), L.accent, {0.24f * static_cast<float>(side), 0.06f, 0.1f},
                           {0.3f, 0.16f, 0.38f});
    // Order counts: the foot at negative x goes in first, and ApplyPose takes its swing direction
    // from the index.
    feet_.push_back(&foot);
  }

  // Each ear is a group whose origin is the point it turns about. The negative side is stored
  // first, as ApplyPose expects, and EarStyle::None leaves the list empty so the pose loop does
  // nothing.
  for (int side = -1; side <= 1; side += 2) {
    const float s = static_cast<float>(side);
    switch (L.ears) {
      case EarStyle::Round: {
        Transform& ear = Group(body, "Ear", {0.3f * s, 0.92f * h, -0.02f});
        Part(ear, "Outer", LowSphere(), L.body, {}, {0.28f, 0.28f, 0.12f});
        Part(ear, "Inner", LowSphere(), L.accent, {0, 0, 0.03f}, {0.16f, 0.16f, 0.08f});
        ears_.push_back(&ear);
        break;
      }
      case EarStyle::Pointy: {
        Transform& ear = Group(body, "Ear", {0.27f * s, 0.88f * h, 0});
        ear.setLocalEulerAngles({0, 0, -22.0f * s});
        Part(ear, "Outer", LowCone(), L.body, {}, {0.24f, 0.38f, 0.14f});
        Part(ear, "Inner", LowCone(), L.accent, {0, 0.02f, 0.04f}, {0.13f, 0.26f, 0.06f});
        ears_.push_back(&ear);
        break;
      }
      case EarStyle::Long: {
        Transform& ear = Group(body, "Ear", {0.2f * s, 0.9f * h, -0.05f});
        ear.setLocalEulerAngles({-10, 0, -18.0f * s});
        Part(ear, "Outer", Meshes::Capsule(), L.body, {0, 0.25f, 0}, {0.16f, 0.28f, 0.1f});
        Part(ear, "Inner", Meshes::Capsule(), L.accent, {0, 0.25f, 0.03f}, {0.09f, 0.2f, 0.06f});
        ears_.push_back(&ear);
        break;
      }
      case EarStyle::None: break;
    }
  }

  // One horn sits in the middle; any count from two up gives a single pair.
  if (L.horns == 1) {
    Part(body, "Horn", LowCone(), ivory, {0, 0.9f * h, 0.12f}, {0.16f, 0.34f, 0.16f}, {12, 0, 0}, 0.6f);
  } else if (L.horns >= 2) {
    for (int side = -1; side <= 1; side += 2)
      Part(body, "Horn", LowCone(), ivory, {0.19f * static_cast<float>(side), 0.86f * h, 0.1f}, {0.13f, 0.3f, 0.13f},
           {10, 0, -25.0f * static_cast<float>(side)}, 0.6f);
  }

  for (int i = 0; i < L.spikes; ++i) {
    // Along the back, from behind the head down to the tail.
    const float t = L.spikes > 1 ? static_cast<float>(i) / static_cast<float>(L.spikes - 1) : 0.5f;
    // Angle from straight up towards the back, from 25 to 135 degrees. Three spikes land at 25, 80
    // and 135; a lone spike uses t = 0.5, giving 80 and avoiding a division by zero.
    const float a = glm::radians(25.0f + 110.0f * t);
    // A point on the torso's side outline, an ellipse of half height h / 2 and half depth 0.5.
    // Negative z is the back, since the eyes sit at positive z.
    const glm::vec3 p(0, 0.5f * h + std::cos(a) * 0.5f * h, -std::sin(a) * 0.5f);
    Part(body, "Spike", LowCone(), L.accent, p * 0.97f, {0.14f, 0.22f, 0.14f}, {-glm::degrees(a), 0, 0}, 0.5f);
  }

  // The tail hangs from the pivot rather than the body, so the body's squash does not distort it.
  // ApplyPose sets the pitch of each style again every frame.
  switch (L.tail) {
    case TailStyle::Stub: {
      Transform& tail = Group(pivot, "Tail", {0, 0.3f * h, -0.48f});
      Part(tail, "Puff", LowSphere(), L.belly, {}, glm::vec3(0.22f));
      tail_ = &tail;
      break;
    }
    case TailStyle::Long: {
      Transform& tail = Group(pivot, "Tail", {0, 0.22f * h, -0.42f});
      tail.setLocalEulerAngles({-55, 0, 0});
      Part(tail, "Stem", Meshes::Capsule(), L.body, {0, 0.22f, 0}, {0.11f, 0.24f, 0.11f});
      Part(tail, "Tip", LowSphere(), L.accent, {0, 0.48f, 0}, glm::vec3(0.17f));
      tail_ = &tail;
      break;
    }
    case TailStyle::Spiky: {
      Transform& tail = Group(pivot, "Tail", {0, 0.2f * h, -0.42f});
      tail.setLocalEulerAngles({-70, 0, 0});
      Part(tail, "Stem", LowCone(), L.body, {}, {0.22f, 0.45f, 0.22f});
      Part(tail, "Tip", LowCone(), L.accent, {0, 0.38f, 0}, {0.12f, 0.18f, 0.12f});
      tail_ = &tail;
      break;
    }
    case TailStyle::None: break;
  }

  if (L.crown) {
    const Color gold = Color::Hex(0xffd23f);
    Transform& crown = Group(body, "Crown", {0, 0.98f * h, -0.02f});
    crown.setLocalEulerAngles({-8, 0, 0});
    Part(crown, "Band", LowCylinder(), gold, {}, {0.36f, 0.05f, 0.36f}, {}, 0.9f);
    for (int k = 0; k < 5; ++k) {
      const float a = kTau * static_cast<float>(k) / 5.0f;
      Part(crown, "Point", LowCone(), gold, {std::sin(a) * 0.16f, 0.04f, std::cos(a) * 0.16f}, {0.09f, 0.16f, 0.09f},
           {}, 0.9f);
    }
  }

  // A marker 0.25 above the torso before scaling. Under the pivot it follows hops and tilts but
  // not the squash.
  headTop_ = &Group(pivot, "HeadTop", {0, h + 0.25f, 0});
}

// Asking for the current state again changes nothing, so repeated calls don't restart it. Playing
// Attack twice in a row therefore needs another state in between, or SetPose with time 0.
void CreatureModel::Play(std::string_view state) {
  if (state_ != state) {
    state_ = std::string(state);
    stateTime_ = 0;
  }
}

// Unlike Play, this sets the time even when the state is unchanged.
void CreatureModel::SetPose(std::string_view state, float stateTime) {
  if (state_ != state) state_ = std::string(state);
  stateTime_ = stateTime;
}

void CreatureModel::LateUpdate() {
  // The animator is asked first, even when external_ is set. Time advances here only if it answers
  // false and external_ is off, so that two sources don't both drive stateTime_.
  if (!ModelParts::PoseFromAnimator(*this, state_, stateTime_) && !external_) stateTime_ += Time::deltaTime();
  ApplyPose();
}

// Each pose is worked out afresh from rest values, so no error builds up between frames. t counts
// from the state's start; clock runs on through state changes and drives idle, tail and blink.
void CreatureModel::ApplyPose() {
  if (!pivot_) return;
  const float t = stateTime_;
  const float clock = Time::time() + phase_;
  glm::vec3 offset(0);
  glm::vec3 squash(1);
  glm::vec3 tilt(0);
  float footSwing = 0, earFlop = 0;

  if (state_ == "Run") {
    // Gives 2.4 hops a second, with the feet swapping on each hop. runSpeed_ scales the hop height
    // and forward lean, not the rate.
    const float cycle = (t + phase_) * 2.4f * kTau;
    const float hop = std::abs(std::sin(cycle * 0.5f));
    offset.y = 0.09f * hop * runSpeed_;
    squash = {1.0f + 0.05f * (1.0f - hop), 1.0f - 0.07f * (1.0f - hop) + 0.03f * hop, 1.0f};
    tilt.x = 9.0f * runSpeed_;
    tilt.z = 4.0f * std::sin(cycle * 0.5f);
    footSwing = std::sin(cycle * 0.5f);
    earFlop = -18.0f * hop;
  } else if (state_ == "Attack") {
    // The lunge peaks at 0.225 seconds and is back at rest by 0.45. The cap holds it there;
    // without it the sine would go negative and repeat.
    const float k = std::min(t / 0.45f, 1.0f);
    const float lunge = std::sin(3.14159f * k);
    offset.z = 0.35f * lunge;
    offset.y = 0.05f * lunge;
    squash = {1.0f + 0.06f * lunge, 1.0f - 0.1f * lunge, 1.0f + 0.18f * lunge};
    tilt.x = 16.0f * lunge;
    earFlop = -25.0f * lunge;
  } else if (state_ == "Victory") {
    const float cycle = t * 1.6f;
    const float hop = std::abs(std::sin(cycle * 3.14159f));
    offset.y = 0.55f * hop;
    squash = {1.0f - 0.05f * hop + 0.08f * (1 - hop), 1.0f + 0.1f * hop - 0.1f * (1 - hop), 1.0f};
    tilt.y = 360.0f * std::fmod(cycle * 0.5f, 1.0f) * (hop > 0.02f ? 1.0f : 0.0f);
    earFlop = 20.0f * hop;
  } else if (state_ == "Die") {
    // Flattens over 0.3 seconds to a fifth of the height and 1.35 times the width, then holds.
    // Halfway, at 0.15, the height is 0.6.
    const float k = std::min(t / 0.3f, 1.0f);
    squash = {1.0f + 0.35f * k, 1.0f - 0.8f * k, 1.0f + 0.35f * k};
  } else {
    // Any state name not matched above ends up here as idle.
    const float breathe = std::sin(clock * 0.8f * kTau);
    squash = {1.0f - 0.02f * breathe, 1.0f + 0.035f * breathe, 1.0f - 0.02f * breathe};
    tilt.z = 2.5f * std::sin(clock * 1.1f);
    earFlop = 6.0f * std::sin(clock * 1.6f);
  }

  const float size = look_.size;
  // The pivot's own scale does not affect its position, so the offset is scaled by hand: a full
  // lunge of 0.35 at size 1.6 moves 0.56.
  pivot_->setLocalPosition(offset * size);
  pivot_->setLocalRotation(EulerToQuat(tilt));
  body_->setLocalScale(squash);
  for (std::size_t i = 0; i < feet_.size(); ++i) {
    const float s = i == 0 ? 1.0f : -1.0f;
    const float x = feet_[i]->localPosition().x;
    // Only the foot swinging forward lifts. With footSwing 0.5 the first goes to y 0.10, z 0.18
    // and the second to y 0.06, z 0.02.
    feet_[i]->setLocalPosition({x, 0.06f + 0.08f * std::max(0.0f, footSwing * s), 0.1f + 0.16f * footSwing * s});
  }
  for (std::size_t i = 0; i < ears_.size(); ++i) {
    const float s = i == 0 ? -1.0f : 1.0f;
    // Setting the angles replaces those from Build, so the rest tilt is added back. A pointy first
    // ear with earFlop -18 gets z = 22 + 5.4 = 27.4.
    const glm::vec3 base = look_.ears == EarStyle::Pointy ? glm::vec3(0, 0, -22.0f * s)
                           : look_.ears == EarStyle::Long ? glm::vec3(-10, 0, -18.0f * s)
                                                          : glm::vec3(0);
    ears_[i]->setLocalEulerAngles(base + glm::vec3(earFlop, 0, earFlop * 0.3f * s));
  }
  if (tail_) {
    const float wag = std::sin(clock * (state_ == "Run" ? 9.0f : 3.0f)) * 14.0f;
    const float pitch = look_.tail == TailStyle::Long ? -55.0f : look_.tail == TailStyle::Spiky ? -70.0f : 0.0f;
    tail_->setLocalEulerAngles({pitch, wag, 0});
  }
  // A blink every few seconds keeps a crowd alive.
  const float blinkPhase = std::fmod(clock, 3.7f);
  // For 0.12 of every 3.7 seconds the eyes shrink to 0.15 of their height, about their own group's
  // origin, so they close in place.
  eyes_->setLocalScale({1.0f, blinkPhase < 0.12f ? 0.15f : 1.0f, 1.0f});
}

}  // namespace Quillon
