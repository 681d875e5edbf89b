#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Color.h"
#include "platform/render/Registry.h"
#include "platform/scene/Component.h"

namespace platform {

struct ParticleBurstSettings {
  int count = 24;             // particles per Play
  float lifetime = 0.8f;      // seconds, each particle varies by ±25 %
  float speed = 5.0f;         // initial speed, units per second
  float size = 0.35f;         // world units at birth; particles shrink as they age
  float gravity = 9.0f;       // downward acceleration
  float upwardBias = 0.6f;    // 0: a sphere of directions, 1: straight up
  float drag = 1.5f;          // velocity lost per second, as a share
  Color startColor = Color::Hex(0xffe14d);
  Color endColor = Color::Hex(0xff6a3d, 0.0f);
  bool additive = false;      // glowing sparks rather than solid confetti
};

struct Particle {
  glm::vec3 position;
  glm::vec3 velocity;
  float age;
  float life;
  float size;
  float spin;
};

// Simple bursts for pick-ups, level-ups and eliminations: Play throws out a number
// of particles from the object's position that fall, slow down, shrink and fade.
// The pool is sized once; a burst beyond it reuses the oldest particles.
class ParticleBurst : public Component, public Registered<ParticleBurst> {
 public:
  explicit ParticleBurst(ParticleBurstSettings settings = {}, int capacity = 256);

  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
  void Update() override;

  ParticleBurstSettings& settings() { return settings_; }
  void Play() { Emit(settings_.count); }
  void Emit(int count);
  void Clear() { live_ = 0; }
  bool isPlaying() const { return live_ > 0; }
  int particleCount() const { return live_; }
  const Particle* particles() const { return pool_.data(); }
  // Colour of a particle at its age.
  Color ColorOf(const Particle& p) const;

 private:
  ParticleBurstSettings settings_;
  std::vector<Particle> pool_;
  int live_ = 0;
  std::uint32_t rng_ = 0x9e3779b9u;  // own generator: effects never disturb the game's draws
  float NextUnit();
};

}  // namespace platform
