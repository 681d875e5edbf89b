#pragma once

#include <limits>

namespace platform::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

// Lerp clamps t to [0, 1]; LerpUnclamped does not.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, in [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float value);
// Moves current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);

// Loops t into [0, length).
float Repeat(float t, float length);
// Bounces t between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates angles in degrees along the shortest way; t clamped.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

bool Approximately(float a, float b);
// 1 for zero and positive values, -1 for negative ones.
float Sign(float value);

// The critically damped spring step: moves current towards target so that it
// arrives in about smoothTime seconds without overshooting; currentVelocity carries
// the spring's state from call to call. A deltaTime of 0 or less changes nothing.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);

}  // namespace platform::Mathf
