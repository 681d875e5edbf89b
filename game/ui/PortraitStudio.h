#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {
class RenderModule;
}

namespace Quillon {

// Pictures of the creatures drawn from their 3D models, for cards and screens: the
// level's arena creature alone on a stage of its own, seen three-quarter from the side
// the scene's light comes from, with a soft light, on a transparent background. The
// stage lives only while one picture is drawn, so nothing of it is left in any scene.
namespace PortraitStudio {

constexpr int kSize = 384;  // pixels on a side: the character card shows its picture at about this size

// The layer the stage's meshes are drawn on; only the studio's own camera draws it.
int Layer();

// Draws the level's creature into kSize × kSize premultiplied RGBA pixels, top row first.
// Needs the renderer's GL context current; false without it.
bool Render(platform::RenderModule& renderer, int level, std::vector<std::uint8_t>& rgba);

// Where the scene's light comes from, flattened onto the ground: the side a creature
// is best seen from.
glm::vec3 LitSide();

}  // namespace PortraitStudio

}  // namespace Quillon
