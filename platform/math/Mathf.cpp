/*
 * Scalar helpers for clamping, blending, wrapping, angles and damping, all free of stored state.
 * The angle functions rest on DeltaAngle, which rests on Repeat, so a change to Repeat's wrapping
 * reaches them all. SmoothDamp keeps its spring speed in the caller's variable.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace platform::Mathf {

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }

int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// The ends may be reversed: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

// A negative maxDelta moves away from target.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Floor rounds down, so negatives wrap upwards: -30 with length 360 gives 330. The clamp catches
// rounding just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// With length 3, t = 5 stays 5 in the period of 6, then folds back to 3 - 2 = 1.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20 below.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The result isn't wrapped: 350 towards 10 by at most 15 gives 365.
  return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger value; near zero a fixed floor of about 9.5e-7 takes over.
  const float scale = std::max(std::abs(a), std::abs(b));
  return std::abs(b - a) < std::max(1e-6f * scale, 1.1920929e-7f * 8.0f);
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A rational fit of exp(-x) that stays stable for large steps.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float goal = target;
  const float shiftedTarget = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = shiftedTarget + (change + temp) * decay;
  // Never pass the goal.
  if ((goal - current > 0.0f) == (output > goal)) {
    output = goal;
    currentVelocity = 0.0f;
  }
  return output;
}

}  // namespace platform::Mathf
