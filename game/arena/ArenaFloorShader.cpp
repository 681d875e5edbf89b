#include "game/arena/ArenaFloorShader.h"

#include <algorithm>

#include "platform/render/SurfaceShaders.h"

namespace Quillon {

namespace {

// The floor is flat and faces up, so it is shaded with the up normal whatever the
// mesh says; vLocal spans the unit disc, so r is 1 at its rim.
constexpr const char* kFloorFragment = R"(
uniform float uCutoff;
uniform vec4 uOutside;
uniform float uPattern;
void main() {
  float r = length(vLocal.xz) * 2.0;
  float w = max(fwidth(r), 1e-4);
  float inside = 1.0 - smoothstep(uCutoff - w, uCutoff + w, r);
  vec2 tile = floor(vWorld.xz / 2.5);
  float checker = mod(tile.x + tile.y, 2.0);
  float grain = 0.5 + 0.5 * sin(vWorld.x * 1.7 + sin(vWorld.z * 1.3) * 2.0);
  float edgeShade = 1.0 - 0.18 * smoothstep(0.55, 1.0, r / max(uCutoff, 1e-3));
  vec3 albedo = vColor.rgb * mix(1.0, 0.955 + 0.045 * checker + 0.02 * grain, uPattern) * mix(1.0, edgeShade, uPattern);
  vec3 n = vec3(0.0, 1.0, 0.0);
  vec3 lit = Shade(albedo, n, 0.05) + vEmissive.rgb;
  vec3 outside = Shade(uOutside.rgb, n, 0.0);
  vec3 c = mix(outside, lit, inside);
  float a = mix(uOutside.a, vColor.a, inside);
  if (a < 0.003) discard;
  outColor = vec4(c, a);
}
)";

void BindFloor(const platform::Material& material, platform::MaterialUniforms& uniforms) {
  uniforms.SetFloat("uCutoff", std::clamp(material.GetFloat(kBackgroundCutoff, 1.0f), 0.0f, 1.0f));
  uniforms.SetVector("uOutside", material.secondaryColor().vec4());
  uniforms.SetFloat("uPattern", material.GetFloat(kFloorPattern, 1.0f));
}

}  // namespace

platform::ShaderKind ArenaFloorShader::Kind() {
  static const platform::ShaderKind kind = platform::SurfaceShaders::Register({"arena floor", kFloorFragment, BindFloor});
  return kind;
}

}  // namespace Quillon
