#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Texture.h"

namespace platform {

// What the middle of a bordered picture holds, with the texels around it that filtering
// reaches, at every level of detail it is drawn from when shown at least half size.
enum class SpriteCentre : std::uint8_t {
  Mixed,        // anything else (or not known: no pixels)
  Transparent,  // nothing: every texel is zero
  White,        // opaque white: every texel is one
};

// A picture in an atlas: where it lies (uv), its size in pixels and the borders
// that stay unscaled when it is drawn sliced (left, bottom, right, top pixels).
struct Sprite {
  std::string name;
  const Texture2D* texture = nullptr;
  glm::vec2 uvMin{0.0f}, uvMax{1.0f};
  glm::vec2 size{1.0f};
  glm::vec4 border{0.0f};
  // Pixels per canvas unit: a sprite drawn at this density shows its borders at
  // size / pixelsPerUnit canvas units.
  float pixelsPerUnit = 1.0f;
  // Kept true to the pixels by the atlas whenever it draws them anew.
  mutable SpriteCentre centre = SpriteCentre::Mixed;
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// Packs premultiplied RGBA pictures into shared pages, so a screen of images
// draws from one texture.
class SpriteAtlas {
 public:
  static SpriteAtlas& Shared();

  // rgba is width × height premultiplied pixels, top row first.
  SpritePtr Add(std::string name, int width, int height, const std::vector<std::uint8_t>& rgba,
                glm::vec4 border = glm::vec4(0.0f), float pixelsPerUnit = 1.0f);
  SpritePtr Find(const std::string& name) const;
  // Draws new pixels (width × height of the sprite, premultiplied, top row first) in
  // place of a sprite of this atlas: every image that shows it shows the new picture.
  // False when the sprite is not this atlas's or the pixels do not fit it.
  bool Replace(const Sprite& sprite, const std::vector<std::uint8_t>& rgba);
  std::size_t pageCount() const { return pages_.size(); }

 private:
  struct Page {
    std::unique_ptr<Texture2D> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  std::vector<Page> pages_;
  std::vector<SpritePtr> sprites_;
};

}  // namespace platform
