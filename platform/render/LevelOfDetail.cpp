#include "platform/render/LevelOfDetail.h"

#include <cmath>
#include <limits>

namespace platform::LevelOfDetail {

float ScreenRadius(float radius, float clipW, float projectionScaleY, int viewportHeight) {
  // Something at or behind the eye is as big as it gets.
  if (clipW <= 1e-4f) return std::numeric_limits<float>::infinity();
  return radius * std::abs(projectionScaleY) * 0.5f * static_cast<float>(viewportHeight) / clipW;
}

float MaxScreenRadius(float sag, float boundsRadius) {
  // Pixels per unit at that size are radius / boundsRadius; the sag may span half a pixel.
  return sag > 0 ? kMaxOutlineError * boundsRadius / sag : std::numeric_limits<float>::infinity();
}

bool LitPerVertex(float longestEdge, float boundsRadius, float screenRadius) {
  if (boundsRadius <= 0) return false;
  return longestEdge * screenRadius / boundsRadius <= kMaxEdgeLitPerVertex;
}

}  // namespace platform::LevelOfDetail
