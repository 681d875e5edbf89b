#pragma once

#include <cstdint>
#include <random>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

namespace detail {
struct RandomState {
  std::mt19937 engine{5489u};
  std::uint32_t seed = 5489u;
};
}  // namespace detail

// The one random generator of the game, seeded once (--seed) so a run repeats.
// Ranges follow the engine: an integer range excludes its upper bound, a float range
// and value() include both bounds. The mapping from raw draws is our own, so a seed
// gives the same sequence on every standard library.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  static std::uint32_t seed() { return state_.seed; }
  // The generator as a freshly started program has it, before any InitState.
  static void Reset() { state_ = detail::RandomState{}; }

  // [min, max); min when max <= min.
  static int Range(int min, int max);
  // [min, max], both included; also works with min > max.
  static float Range(float min, float max);
  // [0, 1], both included.
  static float value();

  static glm::vec2 insideUnitCircle();
  static glm::vec3 insideUnitSphere();
  static glm::vec3 onUnitSphere();

  // Raw 32-bit draw, for helpers that need their own mapping.
  static std::uint32_t NextUInt();

 private:
  friend class RandomSideStream;
  static inline detail::RandomState state_;
};

// While one lives, Random draws from a generator of its own, seeded from the system's
// entropy; when it goes, the game's generator is back where it was. For values that must
// differ between installations (an identifier made once) and must not shift what a seed
// replays: how many draws such a value takes can depend on the wall clock.
class RandomSideStream {
 public:
  RandomSideStream();
  ~RandomSideStream();
  RandomSideStream(const RandomSideStream&) = delete;
  RandomSideStream& operator=(const RandomSideStream&) = delete;

 private:
  detail::RandomState saved_;
};

}  // namespace platform
