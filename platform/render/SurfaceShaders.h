#pragma once

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "platform/render/Material.h"

namespace platform {

// Where a registered surface shader puts the values it takes from a material.
class MaterialUniforms {
 public:
  virtual void SetFloat(const char* uniform, float value) = 0;
  virtual void SetVector(const char* uniform, const glm::vec4& value) = 0;

 protected:
  ~MaterialUniforms() = default;
};

// A surface a program adds to the renderer's built-in ones. Its fragment source
// comes after a prelude the renderer supplies, so it declares only its own uniforms
// and main(). The prelude gives:
//   in vec3 vWorld;     world position
//   in vec3 vNormal;    world normal, not normalised
//   in vec3 vLocal;     the mesh's own position (a unit disc spans -0.5..0.5)
//   flat in vec4 vColor;     the material's colour
//   flat in vec4 vEmissive;  rgb: the material's emission, a: its glossiness
//   out vec4 outColor;
//   vec3 Shade(vec3 albedo, vec3 normal, float gloss);  the lit surface's lighting
// Opaque materials of the kind are drawn one by one after the batched opaque
// surfaces, transparent ones back to front among the others; before each draw
// bindMaterial sets the uniforms from that draw's material.
struct SurfaceShader {
  std::string name;
  std::string fragmentSource;
  std::function<void(const Material&, MaterialUniforms&)> bindMaterial;
};

// The registered surfaces, for the whole process. Registering needs no GL context:
// the renderer builds each program when it attaches, or on first use when the
// surface came later. A program that does not build draws its materials lit (the
// log says why).
class SurfaceShaders {
 public:
  // The kind of a new surface. A name registered before keeps its kind and its first
  // source, so the code that needs a kind can register it where it first asks.
  static ShaderKind Register(SurfaceShader shader);
  // The registered surface of a kind; null for the built-in kinds and unknown values.
  static const SurfaceShader* Find(ShaderKind kind);
  static int count();
  // The kind the first registered surface gets; the n-th one gets this plus n.
  static constexpr int kFirstKind = static_cast<int>(ShaderKind::Unlit) + 1;
};

}  // namespace platform
