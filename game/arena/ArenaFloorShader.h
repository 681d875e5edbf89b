#pragma once

#include <string_view>

#include "platform/render/Material.h"

namespace Quillon {

// The share of the floor's radius drawn as floor (0..1); the material's secondary
// colour covers the rest. The ring shrinks the arena by lowering it.
inline constexpr std::string_view kBackgroundCutoff = "_BackgroundCutoff";
// How strongly the tiles, grain and darkening edge show (0: a plain wash; default 1).
inline constexpr std::string_view kFloorPattern = "_Pattern";

// The arena floor's surface, drawn on a disc: soft tiles with a grain inside the kept
// radius, the outside colour beyond it, with an anti-aliased edge. The renderer
// learns it on first use, so any material may ask for it at any time.
class ArenaFloorShader {
 public:
  static platform::ShaderKind Kind();
};

}  // namespace Quillon
