#pragma once

#include "platform/render/Color.h"
#include "platform/render/Registry.h"
#include "platform/scene/Component.h"

namespace platform {

// The scene's directional light: it shines along its object's forward axis.
// The renderer uses the first enabled one.
class Light : public Component, public Registered<Light> {
 public:
  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }

  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void setIntensity(float v) { intensity_ = v; }

 private:
  Color color_ = Color::Hex(0xfff4e0);
  float intensity_ = 1.0f;
};

// Scene-wide lighting: a hemisphere ambient (sky above, ground below) and the
// strength of the blob shadows.
struct RenderSettings {
  static inline Color ambientSkyColor = Color::Hex(0xa9c8ff);
  static inline Color ambientGroundColor = Color::Hex(0x8a7a6a);
  static inline float ambientIntensity = 0.5f;
  static inline float shadowStrength = 0.5f;
  // Edge light that lifts silhouettes off the ground, as phone games tend to.
  static inline float rimStrength = 0.35f;
  static void Reset();
};

}  // namespace platform
