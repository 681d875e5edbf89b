#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/ui/Pictures.h"

namespace platform {

namespace {
constexpr int kPageSize = 2048;
constexpr int kPadding = 4;

// Copies width × height pixels, row by row, into a page at (x0, y0).
void Draw(Texture2D& page, int x0, int y0, int width, int height, const std::vector<std::uint8_t>& rgba) {
  auto& pixels = page.pixels();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&pixels[(static_cast<std::size_t>(y0 + y) * kPageSize + static_cast<std::size_t>(x0)) * 4],
                &rgba[static_cast<std::size_t>(y) * rowBytes], rowBytes);
  page.MarkChanged({x0, y0, width, height});
}
// Filtering a picture drawn at half size or larger reads the first smaller level, whose
// texels average 2 × 2 of the picture's: sampling the middle's edge reaches up to this
// many texels beyond it.
constexpr int kCentreReach = 4;

SpriteCentre ClassifyCentre(int width, int height, glm::vec4 border, const std::vector<std::uint8_t>& rgba) {
  if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return SpriteCentre::Mixed;
  // Rows run top first: the top border is above the middle, the bottom one below it.
  const int x0 = static_cast<int>(border.x) - kCentreReach, x1 = width - static_cast<int>(border.z) + kCentreReach;
  const int y0 = static_cast<int>(border.w) - kCentreReach, y1 = height - static_cast<int>(border.y) + kCentreReach;
  if (x1 - x0 <= 2 * kCentreReach || y1 - y0 <= 2 * kCentreReach) return SpriteCentre::Mixed;  // no middle
  if (x0 < 0 || y0 < 0 || x1 > width || y1 > height) return SpriteCentre::Mixed;  // filtering leaves the picture
  const std::uint8_t first = rgba[(static_cast<std::size_t>(y0) * static_cast<std::size_t>(width) + x0) * 4];
  if (first != 0 && first != 255) return SpriteCentre::Mixed;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
      if (p[0] != first || p[1] != first || p[2] != first || p[3] != first) return SpriteCentre::Mixed;
    }
  return first == 255 ? SpriteCentre::White : SpriteCentre::Transparent;
}
}  // namespace

SpriteAtlas& SpriteAtlas::Shared() {
  static SpriteAtlas atlas;
  return atlas;
}

SpritePtr SpriteAtlas::Find(const std::string& name) const {
  for (const SpritePtr& s : sprites_)
    if (s->name == name) return s;
  return nullptr;
}

bool SpriteAtlas::Replace(const Sprite& sprite, const std::vector<std::uint8_t>& rgba) {
  if (!Pictures::drawn()) return true;  // nothing is drawn, so nothing needs drawing anew
  Page* page = nullptr;
  for (Page& p : pages_)
    if (p.texture.get() == sprite.texture) page = &p;
  const int width = static_cast<int>(sprite.size.x), height = static_cast<int>(sprite.size.y);
  if (!page || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::Error("sprite ", sprite.name, " cannot be redrawn in the atlas");
    return false;
  }
  const int x0 = static_cast<int>(std::lround(sprite.uvMin.x * kPageSize));
  const int y0 = static_cast<int>(std::lround(sprite.uvMax.y * kPageSize));
  Draw(*page->texture, x0, y0, width, height, rgba);
  if (sprite.hasBorder()) sprite.centre = ClassifyCentre(width, height, sprite.border, rgba);
  return true;
}

SpritePtr SpriteAtlas::Add(std::string name, int width, int height, const std::vector<std::uint8_t>& rgba,
                           glm::vec4 border, float pixelsPerUnit) {
  const bool drawn = Pictures::drawn();
  if (width <= 0 || height <= 0 || width + 2 * kPadding > kPageSize || height + 2 * kPadding > kPageSize ||
      (drawn && rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)) {
    Log::Error("sprite ", name, " of ", width, " x ", height, " does not fit the atlas");
    return nullptr;
  }
  Page* page = nullptr;
  for (Page& p : pages_) {
    if (p.shelfX + width + 2 * kPadding > kPageSize) {
      p.shelfY += p.shelfHeight;
      p.shelfX = 0;
      p.shelfHeight = 0;
    }
    if (p.shelfY + height + 2 * kPadding <= kPageSize) {
      page = &p;
      break;
    }
  }
  if (!page) {
    // Without pictures a page is only a place to pack into: a one-pixel texture stands
    // for its pixels.
    const int side = drawn ? kPageSize : 1;
    pages_.push_back({std::make_unique<Texture2D>(side, side, TextureFormat::Rgba8)});
    page = &pages_.back();
  }
  const int x0 = page->shelfX + kPadding, y0 = page->shelfY + kPadding;
  if (drawn) Draw(*page->texture, x0, y0, width, height, rgba);
  page->shelfX += width + 2 * kPadding;
  page->shelfHeight = std::max(page->shelfHeight, height + 2 * kPadding);

  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->texture = page->texture.get();
  // Texture rows run top first here and the GL upload keeps them so: v grows downwards.
  sprite->uvMin = {static_cast<float>(x0) / kPageSize, static_cast<float>(y0 + height) / kPageSize};
  sprite->uvMax = {static_cast<float>(x0 + width) / kPageSize, static_cast<float>(y0) / kPageSize};
  sprite->size = {static_cast<float>(width), static_cast<float>(height)};
  sprite->border = border;
  sprite->pixelsPerUnit = pixelsPerUnit;
  if (drawn && sprite->hasBorder()) sprite->centre = ClassifyCentre(width, height, border, rgba);
  sprites_.push_back(sprite);
  return sprite;
}

}  // namespace platform
