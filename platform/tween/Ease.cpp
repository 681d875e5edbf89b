/*
 * Computes easing curves in closed form, without state. Input outside 0 to 1 is clamped first, so
 * every curve starts at exactly 0 and ends at exactly 1, though the Back curves leave that range
 * in between.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

namespace {
constexpr float kBack = 1.70158f;  // the overshoot constant of the Back curves
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness, each shifted to its own low point. They meet at 1: at t =
// 1/2.75 the first gives 7.5625 / 7.5625, and the later arcs dip to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Out curves are the In curves mirrored through u.
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
    case Ease::OutSine: return std::sin(t * Mathf::PI * 0.5f);
    case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - u * u;
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1.0f - ((kBack + 1.0f) * u * u * u - kBack * u * u);
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float s = 2.0f * t;
        return s * s * ((kBackInOut + 1.0f) * s - kBackInOut) * 0.5f;
      }
      // Here s runs from -1 to 0, and both halves give 0.5 at the middle.
      const float s = 2.0f * t - 2.0f;
      return (s * s * ((kBackInOut + 1.0f) * s + kBackInOut) + 2.0f) * 0.5f;
    }
    case Ease::OutBounce: return OutBounce(t);
  }
  return t;
}

}  // namespace platform
