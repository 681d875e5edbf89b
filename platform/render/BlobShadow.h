#pragma once

#include "platform/render/Registry.h"
#include "platform/scene/Component.h"

namespace platform {

// A soft round shadow on the ground plane under its object: cheap, and what
// arena games on phones draw instead of shadow maps. It fades as the object rises.
class BlobShadow : public Component, public Registered<BlobShadow> {
 public:
  BlobShadow() = default;
  explicit BlobShadow(float radius) : radius_(radius) {}

  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }

  float radius() const { return radius_; }  // before the object's scale
  void setRadius(float r) { radius_ = r; }
  float opacity() const { return opacity_; }
  void setOpacity(float o) { opacity_ = o; }
  float groundHeight() const { return groundHeight_; }
  void setGroundHeight(float y) { groundHeight_ = y; }

 private:
  float radius_ = 0.5f;
  float opacity_ = 1.0f;
  float groundHeight_ = 0.0f;
};

}  // namespace platform
