#pragma once

namespace platform::LevelOfDetail {

// How far, in pixels, a coarser stand-in's outline may stray from the curve it
// approximates: below half a pixel the rasteriser covers the same pixels.
constexpr float kMaxOutlineError = 0.5f;

// The radius in pixels that a sphere of `radius` covers on screen. `clipW` is the w of
// its centre in clip space (its depth in front of a perspective camera, 1 for an
// orthographic one), `projectionScaleY` the projection's [1][1] and `viewportHeight`
// the height drawn to, in pixels.
float ScreenRadius(float radius, float clipW, float projectionScaleY, int viewportHeight);

// The largest radius on screen of a mesh's bounding sphere (`boundsRadius` in its own
// units) at which its facets, sinking at most `sag` (same units) below the surface they
// stand for, keep its outline within kMaxOutlineError of it.
float MaxScreenRadius(float sag, float boundsRadius);

// Up to this length on screen, in pixels, of its longest edge, a mesh is lit at its
// corners and the pixels between blend their colours, so the driver no longer lights
// each pixel. Over so few pixels that matches lighting every pixel but for a
// highlight's exact place and a touch less light inside the coarsest stand-ins' facets.
constexpr float kMaxEdgeLitPerVertex = 4.0f;

// Whether a mesh whose longest edge is `longestEdge` long is lit per vertex while its
// bounding sphere, `boundsRadius` in the same units, covers `screenRadius` pixels.
bool LitPerVertex(float longestEdge, float boundsRadius, float screenRadius);

}  // namespace platform::LevelOfDetail
