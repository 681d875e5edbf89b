/*
 * Turns a label's string into positioned glyph quads and draws them from the font's distance field
 * texture. Populate asks Layout for the glyphs; Layout reuses the cached ones while size, colour
 * and settings are unchanged, and otherwise runs LayoutAt, several times if best fit has to shrink
 * the text. The preferred sizes go through the same cache, so asking for them replaces the glyphs
 * and the next draw at the real size lays out again.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"

namespace platform {

namespace {
struct StyledChar {
  char32_t ch;
  float size;
  Color color;
  bool bold;
};
// Coverage starts where the distance field exceeds this edge, so the lower value for bold gives
// thicker strokes.
constexpr float kBoldEdge = 0.44f;
constexpr float kRegularEdge = 0.5f;
}  // namespace

float Text::preferredWidth() {
  Layout({1e6f, 1e6f});
  return laidWidth_;
}

float Text::preferredHeight() {
  // Wraps at the width of the latest layout. Before any layout, when that width is -1, or straight
  // after preferredWidth, the text is measured unwrapped.
  Layout({laidSize_.x > 0 ? laidSize_.x : 1e6f, 1e6f});
  return laidHeight_;
}

const std::vector<Text::LaidGlyph>& Text::Layout(glm::vec2 size) {
  // Colour is part of the key because it is copied into each glyph. Outline, shadow and tint are
  // not, since Populate reads them at draw time.
  if (!dirty_ && size == laidSize_ && color() == laidColor_) return glyphs_;
  dirty_ = false;
  laidSize_ = size;
  laidColor_ = color();
  LayoutAt(size, 1.0f);
  if (bestFit_ && fontSize_ > bestFitMin_) {
    // Shrink in steps until it fits (few steps: labels are short).
    float scale = 1.0f;
    // Width counts only when wrapping is off. Every try lays out afresh, as smaller text may break
    // elsewhere: a size of 40 goes to 36.8, then 33.9.
    while ((laidHeight_ > size.y + 0.5f || (wrap_ == HorizontalWrapMode::Overflow && laidWidth_ > size.x + 0.5f)) &&
           fontSize_ * scale > bestFitMin_) {
      scale *= 0.92f;
      LayoutAt(size, scale);
    }
  }
  return glyphs_;
}

void Text::LayoutAt(glm::vec2 size, float scaleDown) {
  glyphs_.clear();
  Font& font = Font::Default();
  const float base = font.basePixels();

  std::vector<StyledChar> chars;
  chars.reserve(text_.size());
  auto append = [&](const std::string& s, float sz, const Color& c, bool bold) {
    for (char32_t ch : DecodeUtf8(s)) chars.push_back({ch, sz * scaleDown, c, bold});
  };
  if (richText_) {
    for (const RichTextRun& run : ParseRichText(text_))
      append(run.text, run.size.value_or(fontSize_), run.color.value_or(color()), run.bold);
  } else {
    append(text_, fontSize_, color(), false);
  }

  // Break into lines: at line breaks, and at spaces when a word would overflow.
  struct Line {
    // Half-open range into chars; the newline or space that ended the line is left out.
    std::size_t begin, end;
    float width, maxSize;
  };
  std::vector<Line> lines;
  const bool wrap = wrap_ == HorizontalWrapMode::Wrap;
  auto advanceOf = [&](std::size_t i) {
    const StyledChar& c = chars[i];
    float a = font.Get(c.ch).advance;
    // Kerning depends on the following character, so the last one has none.
    if (i + 1 < chars.size()) a += font.Kerning(c.ch, chars[i + 1].ch);
    return a * c.size / base;
  };
  std::size_t lineStart = 0;
  float width = 0, maxSize = 0;
  std::size_t lastSpace = std::string::npos;
  float widthAtSpace = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const StyledChar& c = chars[i];
    if (c.ch == U'\n') {
      // An empty line has no largest size yet and takes that of the newline itself, so it still
      // has height.
      lines.push_back({lineStart, i, width, maxSize > 0 ? maxSize : c.size});
      lineStart = i + 1;
      width = 0;
      maxSize = 0;
      lastSpace = std::string::npos;
      continue;
    }
    const float a = advanceOf(i);
    // Spaces never trigger a break, and a word with no earlier space on its line runs past the
    // edge. With advances of 10 and a width of 50, "one two" overflows at "w": the line ends after
    // "one" with width 30, and "t" is measured again on the next line.
    if (wrap && width + a > size.x && c.ch != U' ' && lastSpace != std::string::npos && lastSpace > lineStart) {
      lines.push_back({lineStart, lastSpace, widthAtSpace, maxSize});
      lineStart = lastSpace + 1;
      width = 0;
      maxSize = 0;
      for (std::size_t k = lineStart; k < i; ++k) {
        width += advanceOf(k);
        maxSize = std::max(maxSize, chars[k].size);
      }
      lastSpace = std::string::npos;
    }
    if (c.ch == U' ') {
      lastSpace = i;
      widthAtSpace = width;
    }
    width += a;
    maxSize = std::max(maxSize, c.size);
  }
  // Runs even for empty text, so there is always at least one line.
  lines.push_back({lineStart, chars.size(), width, maxSize > 0 ? maxSize : fontSize_ * scaleDown});

  const float lineFactor = font.lineHeight() / base * lineSpacing_;
  float total = 0;
  laidWidth_ = 0;
  for (const Line& l : lines) {
    total += l.maxSize * lineFactor;
    laidWidth_ = std::max(laidWidth_, l.width);
  }
  laidHeight_ = total;
  lines_ = static_cast<int>(lines.size());

  // The enum lists three columns per row: MiddleRight is 5, giving column 2 and row 1.
  const int col = static_cast<int>(alignment_) % 3;
  const int row = static_cast<int>(alignment_) / 3;
  // y points up here. In a height of 100, a block 40 high starts at 100, 70 or 40.
  float top = row == 0 ? size.y : row == 1 ? (size.y + total) * 0.5f : total;
  for (const Line& l : lines) {
    const float lineHeight = l.maxSize * lineFactor;
    // The baseline sits at the line's ascent below its top.
    const float baseline = top - l.maxSize * (font.ascent() / base) - (lineHeight - l.maxSize * font.lineHeight() / base) * 0.5f;
    float x = col == 0 ? 0.0f : col == 1 ? (size.x - l.width) * 0.5f : size.x - l.width;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const StyledChar& c = chars[i];
      const Glyph& g = font.Get(c.ch);
      const float k = c.size / base;
      if (g.drawable) {
        const glm::vec2 mn(x + g.offset.x * k, baseline + g.offset.y * k);
        glyphs_.push_back({mn, mn + g.size * k, g.uvMin, g.uvMax, c.color, c.bold ? kBoldEdge : kRegularEdge});
      }
      x += advanceOf(i);
    }
    top -= lineHeight;
  }
}

void Text::Populate(const UiDrawContext& ctx) {
  if (text_.empty()) return;
  const auto& glyphs = Layout(ctx.rect.size());
  if (glyphs.empty()) return;
  Font& font = Font::Default();
  ctx.list->SetTexture(&font.texture(), TextureUse::DistanceField);
  const glm::vec2 origin = ctx.rect.min();
  const float fieldUnitsPerCanvasUnit = 1.0f / (2.0f * font.spread());
  const Color tintNow = tint();

  auto emit = [&](glm::vec2 offset, const Color* override, float edgeShift) {
    for (const LaidGlyph& g : glyphs) {
      // An override replaces the glyph's colour and skips the tint, but keeps the glyph's alpha,
      // so translucent text has an equally translucent outline and shadow.
      Color c = override ? *override : g.color * tintNow;
      if (override) c.a *= g.color.a;
      c.a *= ctx.alpha;
      const glm::vec2 lo = origin + g.min + offset, hi = origin + g.max + offset;
      const glm::vec2 local[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
      glm::vec2 screen[4];
      for (int i = 0; i < 4; ++i) screen[i] = glm::vec2(ctx.toScreen * glm::vec3(local[i], 1.0f));
      const glm::vec2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
      // Lowering the edge grows the shape. The floor of 0.08 keeps a wide outline from filling the
      // whole quad.
      ctx.list->AddQuad(screen, uvs, c.ToRgba8(), std::max(0.08f, g.edge - edgeShift));
    }
  };
  if (shadowColor_.a > 0) {
    const float grow = outlineWidth_ > 0 ? outlineWidth_ : 0.0f;
    // Converts canvas units to glyph pixels, then to field units. With a spread of 8, base of 48
    // and font size of 40, a width of 2 is 2.4 pixels, or 0.15. The shadow grows with the outline
    // so that it matches the outlined shape.
    emit(shadowOffset_, &shadowColor_, grow * fieldUnitsPerCanvasUnit * font.basePixels() / std::max(1.0f, fontSize_));
  }
  if (outlineWidth_ > 0)
    emit({0, 0}, &outlineColor_, outlineWidth_ * fieldUnitsPerCanvasUnit * font.basePixels() / std::max(1.0f, fontSize_));
  emit({0, 0}, nullptr, 0.0f);
}

}  // namespace platform
