#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Color.h"
#include "platform/render/Registry.h"
#include "platform/scene/Component.h"

namespace platform {

enum class LineAlignment {
  View,  // the ribbon turns to face the camera
  Flat,  // the ribbon lies in the ground plane (x-z), as a ring painted on the floor
};

// A polyline drawn as a ribbon of constant width. With loop set, the last point
// joins the first.
class LineRenderer : public Component, public Registered<LineRenderer> {
 public:
  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }

  int positionCount() const { return static_cast<int>(points_.size()); }
  void setPositionCount(int count);
  void SetPosition(int index, const glm::vec3& p);
  glm::vec3 GetPosition(int index) const;
  void SetPositions(std::span<const glm::vec3> points);
  const std::vector<glm::vec3>& positions() const { return points_; }

  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  // Points in world space, or in the object's space when false.
  bool useWorldSpace() const { return useWorldSpace_; }
  void setUseWorldSpace(bool on) { useWorldSpace_ = on; }
  float widthMultiplier() const { return width_; }
  void setWidthMultiplier(float w) { width_ = w; }
  const Color& startColor() const { return startColor_; }
  void setStartColor(const Color& c) { startColor_ = c; }
  const Color& endColor() const { return endColor_; }
  void setEndColor(const Color& c) { endColor_ = c; }
  void setColor(const Color& c) { startColor_ = endColor_ = c; }
  LineAlignment alignment() const { return alignment_; }
  void setAlignment(LineAlignment a) { alignment_ = a; }

 private:
  std::vector<glm::vec3> points_;
  bool loop_ = false;
  bool useWorldSpace_ = true;
  float width_ = 0.2f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  LineAlignment alignment_ = LineAlignment::View;
};

}  // namespace platform
