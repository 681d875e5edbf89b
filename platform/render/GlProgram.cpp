#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace platform::gl {

namespace {
unsigned Compile(const char* name, GLenum type, std::initializer_list<const char*> sources) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.begin(), nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error("shader ", name, (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"), " does not compile: ", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

unsigned BuildProgram(const char* name, std::initializer_list<const char*> vertexSource,
                      std::initializer_list<const char*> fragmentSource) {
  const unsigned vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const unsigned fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error("shader ", name, " does not link: ", log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

int Uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

namespace shaders {

// Instanced: one model matrix, colour and emission per instance. The normal
// transform divides by the squared axis scales, exact for rotation-and-scale
// matrices and far cheaper per vertex than an inverse. The colour and emission are
// the instance's own, so they are passed flat: a software rasteriser then sets up no
// interpolation for them per triangle, and every pixel gets the same values. Only the
// surfaces read the mesh's own position (their header defines MESH_LOCAL). Parts small
// on screen are lit at their corners (MESH_SHADED, after kShadeAt): the rasteriser then
// blends one colour instead of lighting every pixel.
const char* const kMeshVertexHeaders[3] = {"#version 330 core\n", "#version 330 core\n#define MESH_LOCAL\n",
                                           "#version 330 core\n#define MESH_SHADED\n"};

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
uniform mat4 uViewProjection;
#if defined(MESH_SHADED)
out vec3 vShaded;
flat out float vAlpha;
#else
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec4 vEmissive;
#endif
#if defined(MESH_LOCAL)
out vec3 vLocal;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vec3 normal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
#if defined(MESH_SHADED)
  vShaded = ShadeAt(world.xyz, iColor.rgb, normalize(normal), iEmissive.a) + iEmissive.rgb;
  vAlpha = iColor.a;
#else
  vNormal = normal;
  vWorld = world.xyz;
  vColor = iColor;
  vEmissive = iEmissive;
#endif
#if defined(MESH_LOCAL)
  vLocal = aPosition;
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshPrelude = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmissive;
out vec4 outColor;
)";

const char* const kSurfacePrelude = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
flat in vec4 vColor;
flat in vec4 vEmissive;
out vec4 outColor;
)";

// ShadeAt lights a point seen from the camera: the light and the ambient on the
// albedo, the highlight and the rim over it, and a soft shoulder for what comes out
// too bright. In a fragment shader Shade lights the fragment's own world position.
const char* const kShadeAt = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform float uRim;
vec3 Diffuse(vec3 albedo, vec3 n) {
  // Wrapped diffuse keeps the shadow side soft and colourful.
  float diffuse = clamp(dot(n, -uLightDirection) * 0.65 + 0.35, 0.0, 1.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  return albedo * (ambient + uLightColor * diffuse * 0.78);
}
vec3 Highlights(vec3 world, vec3 albedo, vec3 n, float gloss) {
  vec3 l = -uLightDirection;
  vec3 v = normalize(uCameraPosition - world);
  vec3 h = normalize(l + v);
  float spec = pow(max(dot(n, h), 0.0), 8.0 + 72.0 * gloss) * gloss * 0.55 * step(0.0, dot(n, l));
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * uRim;
  return uLightColor * spec + rim * mix(vec3(1.0), albedo, 0.4);
}
// Soft shoulder instead of a hard clip, so bright colours keep their shading.
vec3 Shoulder(vec3 c) {
  vec3 e = max(c - 0.8, 0.0);
  return min(c, vec3(0.8)) + e / (1.0 + e / 0.2);
}
vec3 ShadeAt(vec3 world, vec3 albedo, vec3 n, float gloss) {
  return Shoulder(Diffuse(albedo, n) + Highlights(world, albedo, n, gloss));
}
)";

const char* const kLighting[2] = {kShadeAt, R"(
vec3 Shade(vec3 albedo, vec3 n, float gloss) { return ShadeAt(vWorld, albedo, n, gloss); }
)"};

const char* const kLitFragment[4] = {kMeshPrelude, kShadeAt, kLighting[1], R"(
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 c = Shade(vColor.rgb, n, vEmissive.a) + vEmissive.rgb;
  outColor = vec4(c, vColor.a);
}
)"};

// Lit per vertex (MESH_SHADED): the vertex shader has lit the corners, the pixels
// blend them.
const char* const kShadedFragment = R"(#version 330 core
in vec3 vShaded;
flat in float vAlpha;
out vec4 outColor;
void main() { outColor = vec4(vShaded, vAlpha); }
)";

const char* const kUnlitFragment[2] = {kMeshPrelude, R"(
void main() { outColor = vec4(vColor.rgb + vEmissive.rgb, vColor.a); }
)"};


const char* const kShadowVertex = R"(#version 330 core
layout(location = 1) in vec4 iCenterRadius;
layout(location = 2) in float iOpacity;
uniform mat4 uViewProjection;
out vec2 vOffset;
out float vOpacity;
void main() {
  vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
  vOffset = corner;
  vOpacity = iOpacity;
  vec3 p = iCenterRadius.xyz + vec3(corner.x, 0.0, corner.y) * iCenterRadius.w;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 330 core
in vec2 vOffset;
in float vOpacity;
out vec4 outColor;
uniform vec3 uShadowColor;
void main() {
  float r = length(vOffset);
  float a = 1.0 - smoothstep(0.15, 1.0, r);
  a = a * a * vOpacity;
  if (a < 0.002) discard;
  outColor = vec4(uShadowColor, a);
}
)";

const char* const kColoredVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uRound 0: a flat ribbon with soft long edges; 1: a round soft particle.
const char* const kColoredFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
uniform float uRound;
void main() {
  float a;
  if (uRound > 0.5) {
    float r = length(vUv * 2.0 - 1.0);
    a = 1.0 - smoothstep(0.55, 1.0, r);
  } else {
    float d = abs(vUv.y * 2.0 - 1.0);
    float w = max(fwidth(d), 1e-4);
    a = 1.0 - smoothstep(1.0 - 2.0 * w, 1.0, d);
  }
  a *= vColor.a;
  if (a < 0.003) discard;
  outColor = vec4(vColor.rgb, a);
}
)";

const char* const kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in float vHeight;
out vec4 outColor;
uniform vec3 uTop;
uniform vec3 uBottom;
void main() { outColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0); }
)";

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEdge;
uniform vec2 uInverseSize;
out vec2 vUv;
out vec4 vColor;
out float vEdge;
void main() {
  vUv = aUv;
  vColor = aColor;
  vEdge = aEdge;
  gl_Position = vec4(aPosition * uInverseSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Output is premultiplied. Sprites are stored premultiplied; glyphs are distances
// whose edge the vertex moves (bold, outlines). One program per path (a header
// defining UI_GLYPH, UI_SOLID and UI_SHAPE before the body): a branch on a uniform
// still costs every pixel both sides on a software rasteriser, so each pixel pays
// only for the path its quad takes.
const char* const kUiFragmentHeaders[kUiPathCount] = {
    "#version 330 core\n",
    "#version 330 core\n#define UI_GLYPH\n",
    "#version 330 core\n#define UI_SOLID\n",
    "#version 330 core\n#define UI_SHAPE\n",
    "#version 330 core\n#define UI_GLYPH\n#define UI_SHAPE\n",
};

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vEdge;
out vec4 outColor;
uniform sampler2D uTexture;
void main() {
  vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
#if defined(UI_SOLID)
  // The plain white picture: its texel is exactly one, so the tint is the colour.
  outColor = tint;
#elif defined(UI_GLYPH)
  float d = texture(uTexture, vUv).r;
  float w = clamp(fwidth(d) * 0.75, 1e-3, 0.25);
  float shape = smoothstep(vEdge - w, vEdge + w, d);
  outColor = tint * shape;
#else
  vec4 texel = texture(uTexture, vUv);
  float shape = texel.a;
  outColor = texel * tint;
#endif
#if defined(UI_SHAPE)
  // While a mask's shape is marked, pixels of the shape less than half opaque are
  // left out, so the outline of a disc or a rounded card is what clips.
  if (shape < 0.5) discard;
#endif
}
)";

}  // namespace shaders

}  // namespace platform::gl
