#pragma once

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace Quillon {

// The red wash outside the ring: the ring's floor-shader disc, drawn as a band from
// just inside the cut-off to the rim. Inside the cut-off the shader leaves the ground
// clear, so handing the driver the whole disc only had it shade and throw away most
// of the screen. The band follows the cut-off as the ring shrinks, in steps, always
// reaching far enough in to hold the cut-off's soft edge.
class ArenaRingWash : public platform::Component {
 public:
  // How far inside the cut-off the band starts, in the disc's radii: a pixel's width
  // at the ring's edge is far less, even on the far side of the arena.
  static constexpr float kInsideMargin = 0.04f;
  // How far the cut-off shrinks before the band follows it.
  static constexpr float kFollowStep = 0.01f;
  static constexpr int kSegments = 64;  // as the disc it replaces

  void Start() override;
  void LateUpdate() override;

  // The band's inner edge for a cut-off, in the disc's radii (0: the whole disc).
  static float InnerEdge(float cutoff);
  // Whether a band built for `builtFor` still holds the soft edge of `cutoff`, and is
  // not left far inside a cut-off that grew again.
  static bool Holds(float builtFor, float cutoff);

 private:
  void Shape(float cutoff);

  platform::MeshPtr band_;
  float builtFor_ = -1;
};

}  // namespace Quillon
