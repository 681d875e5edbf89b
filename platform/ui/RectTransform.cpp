/*
 * Works out where a rectangle lies by walking up the tree on demand: rect() takes its size from
 * the parent's rect(), and localToScreenMatrix() multiplies the parent's matrix by LocalMatrix().
 * Both walks end at a canvas or at an object whose parent has no RectTransform. No result is
 * cached, so a changed anchor, offset or scale shows in the next call, at the price of a new walk.
 * Corners, position and point conversion all go through that one matrix.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include <glm/matrix.hpp>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
  const glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}
}  // namespace

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }

// The opposite corner is read before either field changes, because it depends on both. With pivot
// 0.5, position 0 and size 100, setting -30 gives size 80 and position 10, so the upper corner
// stays at 50.
void RectTransform::setOffsetMin(glm::vec2 v) {
  const glm::vec2 offsetMaxNow = offsetMax();
  sizeDelta_ = offsetMaxNow - v;
  anchoredPosition_ = v + sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::setOffsetMax(glm::vec2 v) {
  const glm::vec2 offsetMinNow = offsetMin();
  sizeDelta_ = v - offsetMinNow;
  anchoredPosition_ = offsetMinNow + sizeDelta_ * pivot_;
}

glm::vec3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::setLocalScale(const glm::vec3& s) { transform().setLocalScale(s); }

void RectTransform::StretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect parent = parentRect();
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const float parentSize = i == 0 ? parent.width : parent.height;
  // The anchors' span already gives part of the size, so only the rest is stored: 300 asked for
  // under a 400 wide parent with anchors 0..1 stores -100.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
}

RectTransform* RectTransform::parentRectTransform() const {
  const Transform* parent = transform().parent();
  // Looks one level up only: a parent without a RectTransform ends the chain, and this rectangle
  // then counts as a root.
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  for (const RectTransform* r = this; r; r = r->parentRectTransform())
    if (Canvas* c = r->GetComponent<Canvas>()) return c;
  return nullptr;
}

Rect RectTransform::parentRect() const {
  const RectTransform* parent = parentRectTransform();
  return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
  // A canvas sets its own size and is centred on its origin, whatever its anchors and pivot say.
  // This also ends the recursion through parentRect().
  if (const Canvas* c = GetComponent<Canvas>()) {
    const glm::vec2 size = c->size();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  }
  const Rect parent = parentRect();
  const glm::vec2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::mat3 RectTransform::LocalMatrix(const Rect& parent, Rect& ownRect) const {
  const glm::vec2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  ownRect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  // The pivot's share of the anchors' span, in the parent's space: for a parent from -200 to 200,
  // anchors 0.25..0.75 and pivot 0 give -100. setPosition() subtracts the same point, so the two
  // formulas must stay alike.
  const glm::vec2 anchorPoint = parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  const glm::vec2 origin = anchorPoint + anchoredPosition_;
  const glm::vec3 scale = transform().localScale();
  const glm::quat q = transform().localRotation();
  // Only the turn about z matters on a flat screen.
  const float angle = 2.0f * std::atan2(q.z, q.w);
  const float cs = std::cos(angle), sn = std::sin(angle);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(cs * scale.x, sn * scale.x, 0);
  m[1] = glm::vec3(-sn * scale.y, cs * scale.y, 0);
  m[2] = glm::vec3(origin, 1);
  return m;
}

glm::mat3 RectTransform::localToScreenMatrix() const {
  if (const Canvas* c = GetComponent<Canvas>()) return c->canvasToScreenMatrix();
  const RectTransform* parent = parentRectTransform();
  if (!parent) {
    Rect own;
    return LocalMatrix(Rect{}, own);
  }
  Rect own;
  return parent->localToScreenMatrix() * LocalMatrix(parent->rect(), own);
}

void RectTransform::GetScreenCorners(glm::vec2 (&corners)[4]) const {
  const glm::mat3 m = localToScreenMatrix();
  const Rect r = rect();
  corners[0] = Apply(m, r.min());
  corners[1] = Apply(m, {r.x + r.width, r.y});
  corners[2] = Apply(m, r.max());
  corners[3] = Apply(m, {r.x, r.y + r.height});
}

glm::vec2 RectTransform::position() const { return Apply(localToScreenMatrix(), {0, 0}); }

void RectTransform::setPosition(glm::vec2 screen) {
  const RectTransform* parent = parentRectTransform();
  if (!parent || GetComponent<Canvas>()) return;
  glm::vec2 local;
  if (!parent->ScreenPointToLocal(screen, local)) return;
  const Rect pr = parent->rect();
  const glm::vec2 anchorPoint = pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  anchoredPosition_ = local - anchorPoint;
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
  const glm::mat3 m = localToScreenMatrix();
  // A scale of 0 on the way up flattens the matrix and leaves no inverse; local is then not
  // written, so callers must check the result.
  if (std::abs(glm::determinant(m)) < 1e-12f) return false;
  local = Apply(glm::inverse(m), screen);
  return true;
}

RectTransform& RectOf(GameObject& object) {
  if (RectTransform* r = object.GetComponent<RectTransform>()) return *r;
  return object.AddComponent<RectTransform>();
}

}  // namespace platform
