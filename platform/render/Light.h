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

struct RenderSettingsState {
  Color ambientSkyColor = Color::Hex(0xa9c8ff);
  Color ambientGroundColor = Color::Hex(0x8a7a6a);
  float ambientIntensity = 0.5f;
  float shadowStrength = 0.5f;
  // Edge light that lifts silhouettes off the ground, as phone games tend to.
  float rimStrength = 0.35f;
};

// Scene-wide lighting: a hemisphere ambient (sky above, ground below) and the
// strength of the blob shadows, named as the engine names them and kept in one record.
struct RenderSettings {
 private:
  static inline RenderSettingsState state_;

 public:
  static constexpr Color& ambientSkyColor = state_.ambientSkyColor;
  static constexpr Color& ambientGroundColor = state_.ambientGroundColor;
  static constexpr float& ambientIntensity = state_.ambientIntensity;
  static constexpr float& shadowStrength = state_.shadowStrength;
  static constexpr float& rimStrength = state_.rimStrength;
  static void Reset();
};

}  // namespace platform
