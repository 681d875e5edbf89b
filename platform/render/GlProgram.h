#pragma once

#include <initializer_list>

namespace platform::gl {

// A linked GL program; 0 when compiling or linking failed (the log says why).
// Either shader may come in pieces (a header of defines, shared lighting code).
unsigned BuildProgram(const char* name, std::initializer_list<const char*> vertexSource,
                      std::initializer_list<const char*> fragmentSource);
int Uniform(unsigned program, const char* name);

// The renderer's shader sources.
namespace shaders {
// The mesh vertex shader follows one of its headers: the first for the lit and unlit
// programs, the second (which also passes the mesh's own position) for surfaces, the
// third (after kShadeAt) for the program that lights parts per vertex.
extern const char* const kMeshVertexHeaders[3];
extern const char* const kMeshVertex;
// The start of the lit and unlit fragment shaders and of every surface's (version, the
// vertex shader's outputs, outColor).
extern const char* const kMeshPrelude;
extern const char* const kSurfacePrelude;
// The lighting: ShadeAt(world, albedo, normal, gloss), then (a fragment shader's part)
// Shade(albedo, normal, gloss) at the fragment. A registered surface's source follows
// its prelude and both.
extern const char* const kShadeAt;
extern const char* const kLighting[2];
extern const char* const kLitFragment[4];
extern const char* const kShadedFragment;
extern const char* const kUnlitFragment[2];
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kColoredVertex;
extern const char* const kColoredFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
// The overlay's fragment paths: image (and render texture), glyph, solid colour, and
// the image and glyph paths that mark a mask's shape.
inline constexpr int kUiPathCount = 5;
extern const char* const kUiFragmentHeaders[kUiPathCount];
extern const char* const kUiFragment;
}  // namespace shaders

}  // namespace platform::gl
