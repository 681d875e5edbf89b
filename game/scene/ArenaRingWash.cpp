/*
 * Swaps the disc's mesh for a band whose inner edge follows the shader's cut-off. Start lays out
 * the triangles once; after that LateUpdate reads the cut-off from the material, and Shape moves
 * the vertices whenever Holds says the band no longer fits.
 */
#include "game/scene/ArenaRingWash.h"

#include <algorithm>
#include <cmath>

#include "game/arena/ArenaFloorShader.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace Quillon {

using namespace platform;

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kDiscRadius = 0.5f;  // the unit disc's, which the shader's radii count in
}  // namespace

// A cut-off of 0.5 gives 0.46; one of 0.03 is clamped to 0, which makes the band the whole disc.
float ArenaRingWash::InnerEdge(float cutoff) { return std::clamp(cutoff - kInsideMargin, 0.0f, 1.0f); }

bool ArenaRingWash::Holds(float builtFor, float cutoff) {
  // A band built for 0.50 serves cut-offs from 0.49 to 0.50, so at least 0.03 of the margin
  // remains. The initial -1 never holds.
  return builtFor >= 0 && cutoff <= builtFor && cutoff >= builtFor - kFollowStep;
}

void ArenaRingWash::Start() {
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return;
  band_ = std::make_shared<Mesh>();
  // Inner and outer rings of the band, facing up, wound as the disc is.
  for (int ring = 0; ring < 2; ++ring)
    for (int s = 0; s <= kSegments; ++s) band_->vertices().push_back({{0, 0, 0}, {0, 1, 0}});
  const auto outer = static_cast<std::uint32_t>(kSegments + 1);
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
    // Each ring has 65 vertices, the last on top of the first to close the seam. So `outer` is 65,
    // and segment 0 becomes triangles 0, 1, 66 and 0, 66, 65.
    band_->indices().insert(band_->indices().end(), {s, s + 1, outer + s + 1, s, outer + s + 1, outer + s});
  }
  // Until this call every vertex lies at the origin, so the band is shaped before the renderer
  // gets it.
  Shape(1.0f);
  renderer->setMesh(band_);
}

void ArenaRingWash::LateUpdate() {
  const MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!band_ || !renderer || !renderer->sharedMaterial()) return;
  const float cutoff = renderer->sharedMaterial()->GetFloat(kBackgroundCutoff, 1.0f);
  if (!Holds(builtFor_, cutoff)) Shape(cutoff);
}

void ArenaRingWash::Shape(float cutoff) {
  builtFor_ = cutoff;
  const float inner = InnerEdge(cutoff) * kDiscRadius;
  auto& vertices = band_->vertices();
  for (int s = 0; s <= kSegments; ++s) {
    const float a = kTwoPi * static_cast<float>(s) / static_cast<float>(kSegments);
    const float x = std::sin(a), z = std::cos(a);
    vertices[static_cast<std::size_t>(s)].position = {inner * x, 0, inner * z};
    vertices[static_cast<std::size_t>(kSegments + 1 + s)].position = {kDiscRadius * x, 0, kDiscRadius * z};
  }
  // The positions were edited in place, so the mesh has to be told that they changed.
  band_->MarkChanged();
}

}  // namespace Quillon
