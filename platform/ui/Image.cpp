#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>

#include "platform/ui/Sprites.h"

namespace platform {

namespace {

glm::vec2 ToScreen(const UiDrawContext& ctx, glm::vec2 p) { return glm::vec2(ctx.toScreen * glm::vec3(p, 1.0f)); }

void Quad(const UiDrawContext& ctx, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, std::uint32_t color) {
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  const glm::vec2 corners[4] = {ToScreen(ctx, lo), ToScreen(ctx, {hi.x, lo.y}), ToScreen(ctx, hi), ToScreen(ctx, {lo.x, hi.y})};
  const glm::vec2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
  ctx.list->AddQuad(corners, uvs, color);
}

// The plain white picture drawn this large or larger takes the solid-colour path, which
// reads no texture; a smaller one stays in the batch of the pictures around it, where
// a draw call of its own would cost more than the texture reads it saves.
constexpr float kSolidPathPixels = 64.0f * 64.0f;

TextureUse UseFor(const Sprite& s, const UiDrawContext& ctx) {
  if (&s != Sprites::White().get()) return TextureUse::Image;
  const glm::mat2 linear(ctx.toScreen);
  const float pixels = std::abs(glm::determinant(linear)) * ctx.rect.width * ctx.rect.height;
  return pixels >= kSolidPathPixels ? TextureUse::Solid : TextureUse::Image;
}

// A sliced picture's middle on the solid path is always a draw call of its own, so it
// takes that path from a larger size than a plain picture does.
constexpr float kSolidCentrePixels = 128.0f * 128.0f;

enum class CentrePath { Texture, Solid, Skipped };

// How a sliced picture's middle of `size` (own units) is drawn. Its texels are known only
// at half size or larger (see SpriteCentre) and on an upright rectangle.
CentrePath CentrePathOf(const Sprite& s, const UiDrawContext& ctx, glm::vec2 size) {
  if (s.centre == SpriteCentre::Mixed) return CentrePath::Texture;
  const glm::mat3& m = ctx.toScreen;
  if (std::abs(m[0][1]) > 1e-4f || std::abs(m[1][0]) > 1e-4f) return CentrePath::Texture;
  const glm::vec2 texels = s.size - glm::vec2(s.border.x + s.border.z, s.border.y + s.border.w);
  const glm::vec2 pixels = glm::abs(glm::vec2(m[0][0], m[1][1])) * size;
  if (pixels.x < 0.5f * texels.x || pixels.y < 0.5f * texels.y) return CentrePath::Texture;
  if (s.centre == SpriteCentre::Transparent) return CentrePath::Skipped;
  return pixels.x * pixels.y >= kSolidCentrePixels ? CentrePath::Solid : CentrePath::Texture;
}

glm::vec2 UvAt(const Sprite& s, const Rect& r, glm::vec2 p) {
  const glm::vec2 t = (p - r.min()) / glm::max(r.size(), glm::vec2(1e-6f));
  return s.uvMin + (s.uvMax - s.uvMin) * t;
}

}  // namespace

void Image::Populate(const UiDrawContext& ctx) {
  const Sprite& s = sprite_ ? *sprite_ : *Sprites::White();
  if (!s.texture) return;
  ctx.list->SetTexture(s.texture, UseFor(s, ctx));
  const std::uint32_t color = PackedColor(ctx.alpha);
  Rect r = ctx.rect;
  if (preserveAspect_ && s.size.x > 0 && s.size.y > 0) {
    const float aspect = s.size.x / s.size.y;
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }

  if (type_ == ImageType::Sliced && s.hasBorder()) {
    // Borders keep their size unless the rectangle is smaller than both together.
    glm::vec4 b = s.border * (borderScale_ / s.pixelsPerUnit);
    const float sx = std::min(1.0f, r.width / std::max(1e-6f, b.x + b.z));
    const float sy = std::min(1.0f, r.height / std::max(1e-6f, b.y + b.w));
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    const glm::vec2 du = (s.uvMax - s.uvMin) / s.size;
    const float us[4] = {s.uvMin.x, s.uvMin.x + s.border.x * du.x, s.uvMax.x - s.border.z * du.x, s.uvMax.x};
    const float vs[4] = {s.uvMin.y, s.uvMin.y + s.border.y * du.y, s.uvMax.y - s.border.w * du.y, s.uvMax.y};
    // The nine pieces share no pixel, so the middle may come last: left out when it
    // holds nothing, drawn on the solid-colour path when it is plain white.
    const CentrePath centre = CentrePathOf(s, ctx, {xs[2] - xs[1], ys[2] - ys[1]});
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        if (x != 1 || y != 1 || centre == CentrePath::Texture)
          Quad(ctx, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color);
    if (centre == CentrePath::Solid) {
      ctx.list->SetTexture(s.texture, TextureUse::Solid);
      Quad(ctx, {xs[1], ys[1]}, {xs[2], ys[2]}, {us[1], vs[1]}, {us[2], vs[2]}, color);
    }
    return;
  }

  if (type_ == ImageType::Filled && fillAmount_ < 1.0f) {
    if (fillAmount_ <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
      glm::vec2 lo = r.min(), hi = r.max();
      const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
      const float span = (hi[axis] - lo[axis]) * fillAmount_;
      if (fillOrigin_ == 0) {
        hi[axis] = lo[axis] + span;
      } else {
        lo[axis] = hi[axis] - span;
      }
      Quad(ctx, lo, hi, UvAt(s, r, lo), UvAt(s, r, hi), color);
      return;
    }
    // Radial: a fan from the centre along the rectangle's edge, from the origin side.
    constexpr int kSteps = 48;
    glm::vec2 points[kSteps + 2];
    glm::vec2 uvs[kSteps + 2];
    const glm::vec2 c = r.center();
    const glm::vec2 half = r.size() * 0.5f;
    const float start = 1.5707963f - 1.5707963f * static_cast<float>(fillOrigin_ % 4);
    const float sweep = 6.2831853f * fillAmount_ * (fillClockwise_ ? -1.0f : 1.0f);
    points[0] = ToScreen(ctx, c);
    uvs[0] = UvAt(s, r, c);
    for (int i = 0; i <= kSteps; ++i) {
      const float a = start + sweep * static_cast<float>(i) / kSteps;
      const glm::vec2 d(std::cos(a), std::sin(a));
      // Project the direction onto the rectangle's boundary.
      const float k = 1.0f / std::max(std::abs(d.x) / std::max(half.x, 1e-6f), std::abs(d.y) / std::max(half.y, 1e-6f));
      const glm::vec2 p = c + d * k;
      points[i + 1] = ToScreen(ctx, p);
      uvs[i + 1] = UvAt(s, r, p);
    }
    ctx.list->AddFan(points, uvs, kSteps + 2, color);
    return;
  }
  Quad(ctx, r.min(), r.max(), s.uvMin, s.uvMax, color);
}

bool Image::FillsRect() const {
  // Only the plain white picture is opaque to its edges; every other sprite may have a shape.
  const bool plain = !sprite_ || sprite_ == Sprites::White();
  const bool whole = type_ != ImageType::Filled || fillAmount_ >= 1.0f;
  return plain && whole;
}

void RawImage::Populate(const UiDrawContext& ctx) {
  if (!texture_) return;
  ctx.list->SetRenderTexture(texture_.get());
  const Rect& r = ctx.rect;
  // Render targets keep GL's rows: v grows upwards.
  Quad(ctx, r.min(), r.max(), {0, 0}, {1, 1}, PackedColor(ctx.alpha));
}

}  // namespace platform
