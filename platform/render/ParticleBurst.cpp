/*
 * Simulates short particle bursts in a fixed pool whose first live_ entries are the living
 * particles. Emit appends to that range, or takes over an entry once the pool is full; Update
 * ages, moves and removes particles. Removal reorders the range, so an index does not identify a
 * particle from one frame to the next.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {

ParticleBurst::ParticleBurst(ParticleBurstSettings settings, int capacity)
    : settings_(settings), pool_(static_cast<std::size_t>(std::max(1, capacity))) {}

// Xorshift generator: the state must not be zero, which would map to itself for good. The low 24
// bits give 0 to 1, both ends included.
float ParticleBurst::NextUnit() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleBurst::Emit(int count) {
  const glm::vec3 origin = transform().position();
  const int capacity = static_cast<int>(pool_.size());
  for (int i = 0; i < count; ++i) {
    // A full pool recycles the oldest particle (the one that has lived longest).
    int slot = live_;
    if (live_ < capacity) {
      ++live_;
    } else {
      slot = 0;
      for (int k = 1; k < capacity; ++k)
        if (pool_[static_cast<std::size_t>(k)].age > pool_[static_cast<std::size_t>(slot)].age) slot = k;
    }
    const float theta = NextUnit() * 6.2831853f;
    // With a bias of 0.6, y runs from 0.2 to 1; r then completes a unit vector.
    const float y = settings_.upwardBias + (1.0f - settings_.upwardBias) * (NextUnit() * 2.0f - 1.0f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const glm::vec3 dir = glm::normalize(glm::vec3(r * std::cos(theta), y, r * std::sin(theta)));
    Particle& p = pool_[static_cast<std::size_t>(slot)];
    p.position = origin;
    p.velocity = dir * settings_.speed * (0.6f + 0.4f * NextUnit());
    p.age = 0;
    p.life = settings_.lifetime * (0.75f + 0.5f * NextUnit());
    p.size = settings_.size * (0.7f + 0.6f * NextUnit());
    p.spin = NextUnit() * 6.2831853f;
  }
}

void ParticleBurst::Update() {
  const float dt = Time::deltaTime();
  const float damping = std::max(0.0f, 1.0f - settings_.drag * dt);
  for (int i = 0; i < live_;) {
    Particle& p = pool_[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age >= p.life) {
      // The last live particle fills the gap; i stays, so the one moved in is still updated this
      // frame.
      p = pool_[static_cast<std::size_t>(--live_)];
      continue;
    }
    p.velocity.y -= settings_.gravity * dt;
    p.velocity *= damping;
    p.position += p.velocity * dt;
    if (p.position.y < 0.05f) {
      // Bounce lightly off the ground instead of sinking through it.
      p.position.y = 0.05f;
      p.velocity.y = std::abs(p.velocity.y) * 0.35f;
    }
    ++i;
  }
}

Color ParticleBurst::ColorOf(const Particle& p) const {
  const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
  return Lerp(settings_.startColor, settings_.endColor, t * t);
}

}  // namespace platform
