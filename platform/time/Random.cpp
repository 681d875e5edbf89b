/*
 * Draws every random value from one shared 32-bit engine and maps the raw draws to ranges,
 * fractions and points. Each call advances that engine, so adding, dropping or reordering draws
 * changes everything a seed yields afterwards.
 */
#include "platform/time/Random.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Random::InitState(std::uint32_t seed) {
  state_.seed = seed;
  state_.engine.seed(seed);
}

std::uint32_t Random::NextUInt() { return static_cast<std::uint32_t>(state_.engine()); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t draw;
  // With a span of 3 the limit is 4294967295, so only that one draw is thrown back; a power of two
  // rejects none.
  do {
    draw = NextUInt();
  } while (draw >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
  // 24 bits over 2^24 - 1 steps: 0 and 1 are both reachable, every float step equal.
  const std::uint32_t bits = NextUInt() >> 8;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

glm::vec2 Random::insideUnitCircle() {
  const float angle = value() * 6.28318530718f;
  // The square root spreads points evenly over the area; a plain radius would crowd the centre.
  const float radius = std::sqrt(value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec3 Random::onUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  const float angle = value() * 6.28318530718f;
  // Rounding could push the difference just below zero, which would make the root NaN.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

// The state is copied before reseeding; nested streams must end innermost first.
RandomSideStream::RandomSideStream() : saved_(Random::state_) {
  std::random_device entropy;
  Random::InitState(entropy());
}

RandomSideStream::~RandomSideStream() { Random::state_ = saved_; }

}  // namespace platform
