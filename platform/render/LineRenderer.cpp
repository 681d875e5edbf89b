/*
 * Edits a line's points; an index outside the current count is ignored on writing and reads as
 * zero, so setPositionCount must come before SetPosition.
 */
#include "platform/render/LineRenderer.h"

namespace platform {

// Growing keeps the existing points and puts new ones at the origin.
void LineRenderer::setPositionCount(int count) { points_.resize(static_cast<std::size_t>(count < 0 ? 0 : count), glm::vec3(0)); }

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index >= 0 && index < positionCount()) points_[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return glm::vec3(0);
  return points_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const glm::vec3> points) { points_.assign(points.begin(), points.end()); }

}  // namespace platform
