#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Color.h"

namespace platform {

// The renderer's built-in surfaces. A program adds surfaces of its own with
// SurfaceShaders::Register (platform/render/SurfaceShaders.h), whose kinds follow these.
enum class ShaderKind : int {
  Lit,    // one directional light, hemisphere ambient, soft rim
  Unlit,  // flat colour
};

// How a surface is drawn. Materials are shared by the renderers that use them; a
// change shows on all of them, as the engine's shared materials do.
class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::White()) : shader_(shader), color_(color) {}

  static std::shared_ptr<Material> Create(ShaderKind shader, Color color) {
    return std::make_shared<Material>(shader, color);
  }

  ShaderKind shader() const { return shader_; }
  void setShader(ShaderKind s) { shader_ = s; }

  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  // Added light the surface gives off, independent of lighting.
  const Color& emissive() const { return emissive_; }
  void setEmissive(const Color& c) { emissive_ = c; }
  // A second colour a registered surface shader may take from the material.
  const Color& secondaryColor() const { return secondary_; }
  void setSecondaryColor(const Color& c) { secondary_ = c; }
  // Transparent surfaces are blended, drawn after the opaque ones, back to front.
  bool transparent() const { return transparent_ || color_.a < 0.999f; }
  void setTransparent(bool on) { transparent_ = on; }
  float glossiness() const { return gloss_; }
  void setGlossiness(float g) { gloss_ = g; }

  // Named float properties, as shaders of the phone engine expose them.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool HasProperty(std::string_view name) const;

 private:
  ShaderKind shader_;
  Color color_;
  Color emissive_ = Color::Clear();
  Color secondary_ = Color::White();
  bool transparent_ = false;
  float gloss_ = 0.35f;
  std::vector<std::pair<std::string, float>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

// Shared flat-coloured materials, one per colour, glossiness and shader, so the many
// renderers of one colour batch together.
MaterialPtr SharedColorMaterial(const Color& color, float gloss = 0.35f, ShaderKind shader = ShaderKind::Lit);

}  // namespace platform
