/*
 * Collects quads and fans into shared vertex and index buffers, with a list of commands that each
 * cover one run of indices. The setters and mask calls only change pending state; an Add call
 * drops what is transparent or fails Admit, then appends to the command that Current finds or
 * opens for that state. Commands keep the order of the calls, so later shapes paint over earlier
 * ones. The list of registered overlays is kept here too.
 */
#include "platform/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace platform {

// Resets the pending state along with the geometry, while the vectors keep their capacity for the
// next frame. The screen size is forgotten as well, so SetScreenSize has to follow Clear for
// off-screen culling to work.
void DrawList2D::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  texture_ = nullptr;
  renderTexture_ = nullptr;
  use_ = TextureUse::Image;
  scissor_ = {};
  maskDepth_ = 0;
  stencilWrite_ = StencilWrite::None;
  usesStencil_ = false;
  screenWidth_ = screenHeight_ = -1;
  stencilBounds_ = {0, 0, 0, 0};
}

void DrawList2D::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

void DrawList2D::Reserve(std::size_t quads) {
  vertices_.reserve(quads * 4);
  indices_.reserve(quads * 6);
  commands_.reserve(256);
}

// Setting one kind of texture drops the other, so a command never carries both.
void DrawList2D::SetTexture(const Texture2D* texture, TextureUse use) {
  texture_ = texture;
  renderTexture_ = nullptr;
  use_ = use;
}

void DrawList2D::SetRenderTexture(const RenderTexture* texture) {
  texture_ = nullptr;
  renderTexture_ = texture;
  use_ = TextureUse::RenderTarget;
}

void DrawList2D::SetScissor(const ScissorRect& scissor) { scissor_ = scissor; }

// A shape marks the pixels that hold the depth of the masks around it, and is released
// from the pixels that it raised one above that.
void DrawList2D::BeginMaskShape() { stencilWrite_ = StencilWrite::Increment; }

// Raising the depth only now gives the shape's own commands the outer depth as stencilRef and the
// content after it one more: a first mask is written with 0, and what it clips is drawn with 1.
void DrawList2D::EndMaskShape() {
  stencilWrite_ = StencilWrite::None;
  maskDepth_ = std::min(maskDepth_ + 1, kMaxMaskDepth);
  usesStencil_ = true;
}

// The depth stays raised until EndMaskRelease, so the release commands test for the value that the
// shape left behind.
void DrawList2D::BeginMaskRelease() { stencilWrite_ = StencilWrite::Decrement; }

void DrawList2D::EndMaskRelease() {
  stencilWrite_ = StencilWrite::None;
  maskDepth_ = std::max(maskDepth_ - 1, 0);
}

// Only the last command is a candidate for reuse: joining an earlier one would change the paint
// order and break its contiguous index run.
DrawCommand2D& DrawList2D::Current() {
  const auto first = static_cast<std::uint32_t>(indices_.size());
  const auto ref = static_cast<std::uint8_t>(maskDepth_);
  if (!commands_.empty()) {
    DrawCommand2D& last = commands_.back();
    if (last.texture == texture_ && last.renderTexture == renderTexture_ && last.use == use_ &&
        last.scissor == scissor_ && last.stencilRef == ref && last.stencilWrite == stencilWrite_)
      return last;
  }
  commands_.push_back({texture_, renderTexture_, use_, scissor_, first, 0, ref, stencilWrite_});
  return commands_.back();
}

// A pixel is painted when its centre lies inside, so a shape that ends on a pixel's
// edge leaves that pixel out.
bool DrawList2D::Admit(glm::vec2 lo, glm::vec2 hi) {
  float x0 = lo.x, y0 = lo.y, x1 = hi.x, y1 = hi.y;
  if (screenWidth_ >= 0) {
    x0 = std::max(x0, 0.0f);
    y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, static_cast<float>(screenWidth_));
    y1 = std::min(y1, static_cast<float>(screenHeight_));
  }
  if (scissor_.enabled()) {
    x0 = std::max(x0, static_cast<float>(scissor_.x));
    y0 = std::max(y0, static_cast<float>(scissor_.y));
    x1 = std::min(x1, static_cast<float>(scissor_.x + scissor_.width));
    y1 = std::min(y1, static_cast<float>(scissor_.y + scissor_.height));
  }
  // Also rejects everything under an enabled scissor of zero width or height.
  if (x1 <= x0 || y1 <= y0) return false;
  if (maskDepth_ > 0 || stencilWrite_ != StencilWrite::None) {
    // Rounds outwards to whole pixels, so partly covered ones count: x from 10.2 to 20.5 becomes
    // 10 to 21, a width of 11.
    const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    const int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
    ScissorRect& b = stencilBounds_;
    if (b.width <= 0 || b.height <= 0) {
      b = {ix0, iy0, ix1 - ix0, iy1 - iy0};
    } else {
      // The far edges are taken before b.x and b.y move, since they are measured from the old
      // origin.
      const int bx1 = std::max(b.x + b.width, ix1), by1 = std::max(b.y + b.height, iy1);
      b.x = std::min(b.x, ix0);
      b.y = std::min(b.y, iy0);
      b.width = bx1 - b.x;
      b.height = by1 - b.y;
    }
  }
  return true;
}

void DrawList2D::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], std::uint32_t color, float edge) {
  if ((color >> 24) == 0) return;
  const glm::vec2 lo = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
  const glm::vec2 hi = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
  // Runs before Current, so a rejected quad opens no empty command.
  if (!Admit(lo, hi)) return;
  DrawCommand2D& cmd = Current();
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color, edge});
  // Two triangles share the diagonal from corner 0 to corner 2; with base 8 they are 8, 9, 10 and
  // 8, 10, 11.
  const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices_.insert(indices_.end(), quad, quad + 6);
  cmd.indexCount += 6;
}

void DrawList2D::AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, std::uint32_t color,
                         float edge) {
  const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  AddQuad(corners, uvs, color, edge);
}

void DrawList2D::AddFan(const glm::vec2* points, const glm::vec2* uvs, int count, std::uint32_t color) {
  if (count < 3 || (color >> 24) == 0) return;
  glm::vec2 lo = points[0], hi = points[0];
  for (int i = 1; i < count; ++i) {
    lo = glm::min(lo, points[i]);
    hi = glm::max(hi, points[i]);
  }
  if (!Admit(lo, hi)) return;
  DrawCommand2D& cmd = Current();
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < count; ++i) vertices_.push_back({points[i], uvs[i], color, 0.5f});
  // Yields count - 2 triangles around the first point: five points give 0-1-2, 0-2-3 and 0-3-4.
  for (int i = 1; i + 1 < count; ++i) {
    indices_.push_back(base);
    indices_.push_back(base + static_cast<std::uint32_t>(i));
    indices_.push_back(base + static_cast<std::uint32_t>(i + 1));
    cmd.indexCount += 3;
  }
}

// Keeps a destroyed overlay from leaving a dangling pointer in the static list.
Overlay::~Overlay() { UnregisterOverlay(); }

// Registering twice has no further effect, so no overlay is listed more than once.
void Overlay::RegisterOverlay() {
  if (std::find(overlays_.begin(), overlays_.end(), this) == overlays_.end()) overlays_.push_back(this);
}

void Overlay::UnregisterOverlay() { std::erase(overlays_, this); }

}  // namespace platform
