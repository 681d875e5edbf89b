#pragma once

#include <glm/vec2.hpp>

namespace platform {

// What an anchored-position tween moves: a user-interface rectangle's position
// relative to its anchors. A target that is also an engine Object ends its tweens
// when it is destroyed; any other target must outlive its tweens (or kill them).
class ITweenAnchoredTarget {
 public:
  virtual ~ITweenAnchoredTarget() = default;
  virtual glm::vec2 anchoredPosition() const = 0;
  virtual void setAnchoredPosition(const glm::vec2& value) = 0;
};

}  // namespace platform
