/*
 * Turns glyphs of one font into signed distance fields and packs them into a single atlas, each on
 * its first request. Get answers from its cache; on a miss it stores an estimated advance, which
 * Rasterize replaces with the real metrics and cell. Rasterize draws the glyph, runs DistanceTo
 * twice to measure both sides of its outline, and writes the field at the pen, which moves along
 * rows of the atlas. A failure on the way leaves the glyph undrawable but still spaced.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {

namespace {

std::string FindFontFile() {
  const std::string candidates[] = {
      Paths::DataFile("fonts/DejaVuSans-Bold.ttf"),
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
  };
  // Opening the file for reading proves that it exists and is readable; the first that opens wins,
  // and an empty string means none did.
  for (const std::string& path : candidates)
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      std::fclose(f);
      return path;
    }
  return {};
}

// Distance of every pixel to the nearest pixel of the other kind, by the
// two-pass eight-neighbour sweep (8SSEDT).
std::vector<float> DistanceTo(const std::vector<std::uint8_t>& inside, int w, int h, bool toInside) {
  struct Offset {
    int dx, dy;
    int sq() const { return dx * dx + dy * dy; }
  };
  // Larger than any real distance in a cell, yet its square sum (about 200 million) still fits an
  // int.
  const Offset far{9999, 9999};
  std::vector<Offset> g(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < g.size(); ++i) g[i] = (inside[i] != 0) == toInside ? Offset{0, 0} : far;
  auto at = [&](int x, int y) -> Offset {
    if (x < 0 || y < 0 || x >= w || y >= h) return far;
    return g[static_cast<std::size_t>(y * w + x)];
  };
  // Offers p the neighbour's nearest pixel, seen from p: a left neighbour that is itself a target
  // holds {0, 0}, so p gets {-1, 0} and a squared distance of 1.
  auto compare = [&](Offset& p, int x, int y, int ox, int oy) {
    Offset o = at(x + ox, y + oy);
    o.dx += ox;
    o.dy += oy;
    if (o.sq() < p.sq()) p = o;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Offset& p = g[static_cast<std::size_t>(y * w + x)];
      compare(p, x, y, -1, 0);
      compare(p, x, y, 0, -1);
      compare(p, x, y, -1, -1);
      compare(p, x, y, 1, -1);
    }
    // The row is swept back because the loop above carries distances only rightwards and down; the
    // second pass mirrors both sweeps for targets below.
    for (int x = w - 1; x >= 0; --x) compare(g[static_cast<std::size_t>(y * w + x)], x, y, 1, 0);
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      Offset& p = g[static_cast<std::size_t>(y * w + x)];
      compare(p, x, y, 1, 0);
      compare(p, x, y, 0, 1);
      compare(p, x, y, -1, 1);
      compare(p, x, y, 1, 1);
    }
    for (int x = 0; x < w; ++x) compare(g[static_cast<std::size_t>(y * w + x)], x, y, -1, 0);
  }
  std::vector<float> d(g.size());
  for (std::size_t i = 0; i < g.size(); ++i) d[i] = std::sqrt(static_cast<float>(g[i].sq()));
  return d;
}

}  // namespace

Font& Font::Default() {
  static Font font;
  return font;
}

Font::Font() {
  texture_.setMipmaps(false);
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error("the font system does not start: ", TTF_GetError(), "; text will not show");
    return;
  }
  const std::string path = FindFontFile();
  if (path.empty()) {
    Log::Error("DejaVu Sans Bold is not installed (fonts-dejavu-core); text will not show");
    return;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), kBase);
  if (!font) {
    Log::Error("cannot open the font ", path, ": ", TTF_GetError());
    return;
  }
  font_ = font;
  // After an early return the header's estimates stay (56 * 0.93 = 52.08 and 56 * 1.17 = 65.52),
  // so text can still be measured.
  ascent_ = static_cast<float>(TTF_FontAscent(font));
  lineHeight_ = static_cast<float>(TTF_FontLineSkip(font));
}

Font::~Font() {
  if (font_) TTF_CloseFont(static_cast<TTF_Font*>(font_));
}

const Glyph& Font::Get(char32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  // The entry is stored before rasterising, so a glyph that fails is not tried again. References
  // into an unordered_map survive later insertions.
  Glyph& glyph = glyphs_[codepoint];
  glyph.advance = kBase * (codepoint == U' ' ? 0.35f : 0.62f);
  if (font_) Rasterize(codepoint, glyph);
  return glyph;
}

// In pixels at the base size, like the advances, so both scale by the same factor.
float Font::Kerning(char32_t left, char32_t right) {
  if (!font_) return 0;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(static_cast<TTF_Font*>(font_), left, right));
}

void Font::Rasterize(char32_t codepoint, Glyph& glyph) {
  auto* font = static_cast<TTF_Font*>(font_);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return;
  // Set before the empty-box test, so a space moves the pen although it has no cell.
  glyph.advance = static_cast<float>(advance);
  if (maxx <= minx || maxy <= miny) return;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return;
  // In this format alpha is the top byte of each 32-bit pixel, which the copy below reads as
  // coverage.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return;

  // The rendered cell spans the font's full height with the baseline at the ascent.
  const int sw = surface->w, sh = surface->h;
  // The margin on every side gives the field room to fall to zero outside the outline; without it
  // the cell border would cut it off.
  const int w = sw + 2 * kSpread, h = sh + 2 * kSpread;
  std::vector<float> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
  SDL_LockSurface(surface);
  for (int y = 0; y < sh; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < sw; ++x)
      coverage[static_cast<std::size_t>((y + kSpread) * w + x + kSpread)] = static_cast<float>(row[x] >> 24) / 255.0f;
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);

  // Starts a new row below the tallest cell of the current one. With the pen at 2000 and a cell 60
  // wide, 2061 exceeds 2048, so the glyph wraps. The extra pixel keeps neighbouring cells apart.
  if (penX_ + w + 1 > kAtlas) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > kAtlas) {
    Log::Warning("the glyph atlas is full; U+", static_cast<unsigned>(codepoint), " will not show");
    return;
  }
  std::vector<std::uint8_t> inside(coverage.size());
  for (std::size_t i = 0; i < coverage.size(); ++i) inside[i] = coverage[i] >= 0.5f ? 1 : 0;
  // For each pixel one of the two distances is zero; the other tells how far the outline is.
  const std::vector<float> toInside = DistanceTo(inside, w, h, true);
  const std::vector<float> toOutside = DistanceTo(inside, w, h, false);
  auto& pixels = texture_.pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * w + x);
      // Edge pixels take their coverage as a sub-pixel correction.
      float signedDistance = inside[i] ? -(toOutside[i] - 0.5f) : (toInside[i] - 0.5f);
      // Negative is inside: a pixel three quarters covered gets -0.25, where whole-pixel distances
      // would give -0.5 or less.
      if (coverage[i] > 0.02f && coverage[i] < 0.98f) signedDistance = 0.5f - coverage[i];
      // Maps the spread on both sides to 0..1: the outline is stored as 128, 4 pixels outside as
      // 64, and 8 or more outside as 0.
      const float v = std::clamp(0.5f - signedDistance / (2.0f * kSpread), 0.0f, 1.0f);
      pixels[static_cast<std::size_t>(penY_ + y) * kAtlas + static_cast<std::size_t>(penX_ + x)] =
          static_cast<std::uint8_t>(std::lround(v * 255.0f));
    }
  texture_.MarkChanged({penX_, penY_, w, h});
  // Atlas rows run downwards, so the bottom of the glyph has the larger v.
  glyph.uvMin = {static_cast<float>(penX_) / kAtlas, static_cast<float>(penY_ + h) / kAtlas};
  glyph.uvMax = {static_cast<float>(penX_ + w) / kAtlas, static_cast<float>(penY_) / kAtlas};
  glyph.size = {static_cast<float>(w), static_cast<float>(h)};
  // Cell top is the ascent above the baseline, plus the spread.
  glyph.offset = {-static_cast<float>(kSpread), ascent_ + kSpread - static_cast<float>(h)};
  glyph.drawable = true;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
}

}  // namespace platform
