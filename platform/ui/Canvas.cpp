/*
 * Draws a tree of UI objects into a 2D draw list, scaled from a reference resolution to the
 * screen. BuildOverlay sets up the root rectangle and matrix, and Visit then walks the tree depth
 * first, handing each child its matrix, rectangle, alpha and scissor. Parents are drawn before
 * their children, so children appear on top. Masks narrow the scissor and, for shapes it cannot
 * express, also mark the stencil around their children.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
constexpr float kPortraitAspect = 9.0f / 16.0f;

// A scissor that is not enabled means no clipping, so the other one wins. Spans 0 to 100 and 60 to
// 160 meet at 60 with width 40; spans that miss each other give zero, not a negative size.
ScissorRect Intersect(const ScissorRect& a, const ScissorRect& b) {
  if (!a.enabled()) return b;
  if (!b.enabled()) return a;
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

ScissorRect ScreenBounds(const glm::mat3& m, const Rect& r) {
  const glm::vec2 pts[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& p : pts) {
    const glm::vec2 s = glm::vec2(m * glm::vec3(p, 1.0f));
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  // Rounds outwards so partly covered edge pixels are kept: 10.2 to 20.7 becomes x = 10 with width
  // 11.
  const int x0 = static_cast<int>(std::floor(lo.x)), y0 = static_cast<int>(std::floor(lo.y));
  return {x0, y0, static_cast<int>(std::ceil(hi.x)) - x0, static_cast<int>(std::ceil(hi.y)) - y0};
}
// No rotation or shear: the screen rectangle is the shape's bounds exactly.
bool IsUpright(const glm::mat3& m) { return std::abs(m[0][1]) < 1e-4f && std::abs(m[1][0]) < 1e-4f; }

// A mask without a graphic clips by its rectangle; with graphics, only when they all fill it.
bool FillsItsRect(const GameObject& go) {
  for (const auto& c : go.components()) {
    const auto* graphic = dynamic_cast<const Graphic*>(c.get());
    if (graphic && graphic->enabled() && !graphic->FillsRect()) return false;
  }
  return true;
}
}  // namespace

void Canvas::Awake() { RectOf(gameObject()); }

void Canvas::OnEnable() {
  RegisterOverlay();
  Register();
}

void Canvas::OnDisable() {
  UnregisterOverlay();
  Unregister();
}

// A 540 × 1200 screen is narrower than 9:16, so with the default reference and match the width
// decides: 540 / 1080 = 0.5, and the canvas measures 1080 × 2400 units. The sizes are held to at
// least 1 because the logarithm of zero is not finite.
float Canvas::scaleFactor() const {
  const float w = static_cast<float>(std::max(1, Screen::width()));
  const float h = static_cast<float>(std::max(1, Screen::height()));
  float match = match_;
  if (match < 0) match = w / h > kPortraitAspect ? 1.0f : 0.0f;
  // The phone engine blends the two in log space; at 0 or 1 it is plain width or height.
  const float logW = std::log2(w / reference_.x), logH = std::log2(h / reference_.y);
  // Blending logarithms treats doubling and halving as equal and opposite: ratios of 2 and 0.5 at
  // match 0.5 give exactly 1.
  return std::exp2(logW + (logH - logW) * std::clamp(match, 0.0f, 1.0f));
}

glm::vec2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

glm::mat3 Canvas::canvasToScreenMatrix() const {
  const float s = scaleFactor();
  glm::mat3 m(1.0f);
  m[0][0] = s;
  m[1][1] = s;
  // Puts the canvas origin at the screen's centre, which is why the root rectangle in BuildOverlay
  // starts at minus half its size.
  m[2] = glm::vec3(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 1.0f);
  return m;
}

void Canvas::BuildOverlay(DrawList2D& list, int, int) {
  const glm::vec2 s = size();
  const Rect root{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  list.SetScissor({});
  Visit(transform(), canvasToScreenMatrix(), root, 1.0f, {}, list);
  // Clears the last node's scissor so it does not clip whatever is added to the list next.
  list.SetScissor({});
}

void Canvas::Visit(Transform& node, const glm::mat3& toScreen, const Rect& rect, float alpha,
                   const ScissorRect& scissor, DrawList2D& list) {
  GameObject& go = node.gameObject();
  if (const CanvasGroup* group = go.GetComponent<CanvasGroup>(); group && group->enabled())
    alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
  // Ends the whole branch, children included.
  if (alpha <= 0.001f) return;

  const Mask* mask = go.GetComponent<Mask>();
  const bool masking = mask && mask->enabled();
  // The length of the first column is the scale along x, and stays right when the node is rotated.
  const float pixelsPerUnit = glm::length(glm::vec2(toScreen[0]));
  auto populate = [&](float graphicAlpha) {
    for (const auto& c : go.components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic || !graphic->enabled()) continue;
      graphic->Populate({&list, toScreen, rect, graphicAlpha, pixelsPerUnit});
    }
  };
  if (!masking || mask->showMaskGraphic()) {
    // The mask's own graphics use the scissor from above; its own clip applies only to the
    // children.
    list.SetScissor(scissor);
    populate(alpha);
  }
  ScissorRect childScissor = scissor;
  if (masking) childScissor = Intersect(scissor, ScreenBounds(toScreen, rect));
  if (childScissor.enabled() && (childScissor.width <= 0 || childScissor.height <= 0)) return;
  // The scissor clips every mask to its bounds; a shape other than an upright rectangle
  // clips by the stencil as well. The shape is marked at full strength: a faded mask
  // still clips its children by its outline.
  const bool shaped = masking && (!IsUpright(toScreen) || !FillsItsRect(go)) &&
                      list.maskDepth() < DrawList2D::kMaxMaskDepth;
  // At the depth limit shaped stays false, and the mask clips by its scissor bounds alone.
  if (shaped) {
    list.SetScissor(childScissor);
    list.BeginMaskShape();
    populate(1.0f);
    list.EndMaskShape();
  }

  for (Transform* child : node.children()) {
    GameObject& cgo = child->gameObject();
    if (!cgo.activeSelf()) continue;
    const RectTransform* rt = cgo.GetComponent<RectTransform>();
    // A child without a RectTransform has no rectangle to pass down, so its whole branch is left
    // out.
    if (!rt) continue;
    Rect childRect;
    const glm::mat3 local = rt->LocalMatrix(rect, childRect);
    Visit(*child, toScreen * local, childRect, alpha, childScissor, list);
  }
  if (shaped) {
    // The children have changed the scissor. Releasing must cover the same pixels as marking did,
    // so the same scissor and shape are used again.
    list.SetScissor(childScissor);
    list.BeginMaskRelease();
    populate(1.0f);
    list.EndMaskRelease();
  }
}

}  // namespace platform
