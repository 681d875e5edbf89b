/*
 * Holds a picture in memory and tracks one bounding box of its changed texels. MarkChanged widens
 * that box and raises the version; TakeChangedRegion empties it and has AverageLevels redo the
 * smaller levels beneath it. The box starts as the whole picture, so the first take fills each
 * level completely.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace platform {

TexelRegion TexelRegion::United(const TexelRegion& other) const {
  // An empty region is skipped because its position means nothing: the default one at 0, 0 would
  // stretch the result to the top-left corner.
  if (empty()) return other;
  if (other.empty()) return *this;
  const int left = std::min(x, other.x), top = std::min(y, other.y);
  const int right = std::max(x + width, other.x + other.width), bottom = std::max(y + height, other.y + other.height);
  return {left, top, right - left, bottom - top};
}

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(width), height_(height), format_(format),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                  (format == TextureFormat::Rgba8 ? 4u : 1u),
              0),
      changed_{0, 0, width, height} {}

Texture2D::~Texture2D() { gpu::Release(gpu_); }

void Texture2D::MarkChanged(const TexelRegion& region) {
  ++version_;
  // Both edges are clamped, not the size, so a part outside is cut off: x -4 with width 10 becomes
  // 0 to 6.
  const int left = std::clamp(region.x, 0, width_), top = std::clamp(region.y, 0, height_);
  const int right = std::clamp(region.x + region.width, 0, width_);
  const int bottom = std::clamp(region.y + region.height, 0, height_);
  changed_ = changed_.United({left, top, right - left, bottom - top});
}

int Texture2D::smallerLevelCount() const {
  if (!mipmaps_) return 0;
  int count = 0;
  // The longer side decides, and the shorter one stays at 1 meanwhile: 8 × 2 gives the three
  // levels 4 × 1, 2 × 1 and 1 × 1.
  for (int size = std::max(width_, height_); size > 1; size >>= 1) ++count;
  return count;
}

TexelRegion Texture2D::TakeChangedRegion() const {
  const TexelRegion region = changed_;
  changed_ = {};
  if (!region.empty()) AverageLevels(region);
  return region;
}

// Each texel of a smaller level is the mean of the 2 × 2 texels above it (the pictures
// are premultiplied, so colours and coverage average alike); an odd edge repeats its
// last texel. Only the texels over the changed region are averaged again.
void Texture2D::AverageLevels(const TexelRegion& region) const {
  const int levels = smallerLevelCount();
  levels_.resize(static_cast<std::size_t>(levels));
  const std::size_t channels = static_cast<std::size_t>(bytesPerPixel());
  const std::uint8_t* above = pixels_.data();
  int aboveWidth = width_, aboveHeight = height_;
  int left = region.x, top = region.y, right = region.x + region.width, bottom = region.y + region.height;
  for (int index = 1; index <= levels; ++index) {
    const int w = LevelSize(width_, index), h = LevelSize(height_, index);
    std::vector<std::uint8_t>& level = levels_[static_cast<std::size_t>(index - 1)];
    // Changes nothing once the level has its size, so the texels outside the region keep their
    // earlier averages.
    level.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * channels);
    // The start rounds down and the end up, so partly covered texels are included: 3 to 6 becomes
    // 1 to 3, then 0 to 2. The cap is needed as level sizes round down: an end of 5 gives 3, but a
    // width of 5 leaves only 2.
    left /= 2;
    top /= 2;
    right = std::min(w, (right + 1) / 2);
    bottom = std::min(h, (bottom + 1) / 2);
    for (int y = top; y < bottom; ++y) {
      const std::size_t row0 = static_cast<std::size_t>(std::min(2 * y, aboveHeight - 1));
      const std::size_t row1 = static_cast<std::size_t>(std::min(2 * y + 1, aboveHeight - 1));
      for (int x = left; x < right; ++x) {
        const std::size_t col0 = static_cast<std::size_t>(std::min(2 * x, aboveWidth - 1));
        const std::size_t col1 = static_cast<std::size_t>(std::min(2 * x + 1, aboveWidth - 1));
        const std::size_t stride = static_cast<std::size_t>(aboveWidth);
        const std::uint8_t* a = &above[(row0 * stride + col0) * channels];
        const std::uint8_t* b = &above[(row0 * stride + col1) * channels];
        const std::uint8_t* c = &above[(row1 * stride + col0) * channels];
        const std::uint8_t* d = &above[(row1 * stride + col1) * channels];
        std::uint8_t* out =
            &level[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * channels];
        // Adding 2 rounds to the nearest value: 0, 0, 1, 1 gives 1, where plain division would
        // give 0 and darken the picture level by level.
        for (std::size_t k = 0; k < channels; ++k)
          out[k] = static_cast<std::uint8_t>((static_cast<unsigned>(a[k]) + b[k] + c[k] + d[k] + 2) / 4);
      }
    }
    above = level.data();
    aboveWidth = w;
    aboveHeight = h;
  }
}

}  // namespace platform
