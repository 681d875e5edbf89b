#pragma once

#include <memory>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "platform/render/Texture.h"

namespace platform {

struct Glyph {
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // the glyph's cell in the atlas (bottom left, top right)
  glm::vec2 size{0.0f};                // cell size in base pixels
  glm::vec2 offset{0.0f};              // cell's lower-left corner from the pen on the baseline
  float advance = 0;
  bool drawable = false;
};

// DejaVu Sans Bold, rasterised by SDL_ttf at one base size and kept as signed
// distance fields, so any size, bold and outlines come from one set of glyphs.
// Without the font file every glyph has an estimated advance and nothing draws.
class Font {
 public:
  static Font& Default();

  bool loaded() const { return font_ != nullptr; }
  float basePixels() const { return static_cast<float>(kBase); }
  // In base pixels.
  float ascent() const { return ascent_; }
  float lineHeight() const { return lineHeight_; }
  // Field spread in base pixels: how far outside the outline the field reaches.
  float spread() const { return static_cast<float>(kSpread); }
  const Glyph& Get(char32_t codepoint);
  float Kerning(char32_t left, char32_t right);
  const Texture2D& texture() const { return texture_; }

  ~Font();

 private:
  static constexpr int kBase = 56;
  static constexpr int kSpread = 8;
  static constexpr int kAtlas = 2048;
  Font();
  void Rasterize(char32_t codepoint, Glyph& glyph);

  void* font_ = nullptr;  // TTF_Font
  float ascent_ = kBase * 0.93f;
  float lineHeight_ = kBase * 1.17f;
  Texture2D texture_{kAtlas, kAtlas, TextureFormat::R8};
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace platform
