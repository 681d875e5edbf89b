/*
 * Keeps a tree of placements: local position, rotation and scale are stored, and world values are
 * worked out by walking up the parents. The setters of local values end in MarkChanged, which
 * takes a fresh stamp and, if the subtree has followers, tells them through NoteMoved. World
 * position and rotation are cached against changeStamp, so a new way to alter local values or the
 * parent must mark the change or reads go stale. SetParent takes the follower counts off the old
 * ancestors and adds them to the new ones; NoteMoved relies on those counts to skip branches.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// Brings an angle into [0, 360). fmod keeps the sign, so -90 becomes 270. A tiny negative such as
// -1e-9 rounds to exactly 360 once 360 is added, which the last test turns into 0.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

// The order of the factors belongs with the matrix terms read in QuatToEuler; changing one without
// the other breaks the round trip.
glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::quat qx = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Row 1, column 2 of R, which for this order of turns is -sin(x).
  const float m12 = m[2][1];
  float x, y, z;
  if (std::abs(m12) < 0.999999f) {
    x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
    // m[2][0] is sin(y)cos(x) and m[2][2] is cos(y)cos(x), so atan2 cancels cos(x) and keeps the
    // quadrant; z is found the same way. This needs cos(x) clear of zero, hence the other branch
    // within about 0.08 degrees of vertical.
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: the roll folds into the yaw.
    x = m12 < 0 ? 1.57079632679f : -1.57079632679f;
    // At x = 90 the matrix depends on y - z alone, and at -90 on y + z, so one angle is free and z
    // is set to 0. Angles (90, 50, 20) come back as (90, 30, 0), which is the same orientation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkChanged();
}
namespace {
// Compared exactly. The equal turn (-1, 0, 0, 0) does not match and takes the general path, which
// gives the right result with more work.
const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

// glm::normalize, to the bit, without its root and division for a quaternion whose squared
// length is exactly one already (most of the headings the physics writes back).
glm::quat Normalized(const glm::quat& q) {
  return glm::dot(q, q) == 1.0f ? q : glm::normalize(q);
}
}  // namespace

void Transform::setLocalRotation(const glm::quat& q) {
  localRotation_ = Normalized(q);
  MarkChanged();
}
void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkChanged();
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(EulerToQuat(degrees)); }

// Read right to left: scale, then rotate, then move, then the parent's matrix. It is built anew up
// to the root on each call, unlike position and rotation.
glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  // Read far more often than anything on the way to the root changes.
  const std::uint64_t stamp = changeStamp();
  // The cached stamps start at 0 and real stamps at 1, so the first read computes.
  if (stamp != worldPositionStamp_) {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    worldPositionStamp_ = stamp;
  }
  return worldPosition_;
}

void Transform::setPosition(const glm::vec3& p) {
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  const std::uint64_t stamp = changeStamp();
  if (stamp == worldRotationStamp_) return worldRotation_;
  // Upwards through the parents; the unrotated containers most objects sit in add nothing.
  glm::quat r = localRotation_;
  // Each parent's turn goes on the left, so the root's is applied last. Scales along the way play
  // no part.
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t->localRotation_ != kNoTurn) r = t->localRotation_ * r;
  worldRotation_ = r;
  worldRotationStamp_ = stamp;
  return r;
}

void Transform::setRotation(const glm::quat& q) {
  if (!parent_) {
    setLocalRotation(q);
    return;
  }
  // Creatures and chickens stand in unrotated containers: undoing no turn changes nothing.
  const glm::quat above = parent_->rotation();
  // World rotation is above * local, so local is inverse(above) * q. Under a parent turned 90
  // degrees about y, a wanted 120 about y is stored as 30.
  setLocalRotation(above == kNoTurn ? q : glm::inverse(above) * q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  // As setPosition and then setRotation, with the followers told once.
  if (!parent_) {
    localPosition_ = p;
    localRotation_ = Normalized(q);
  } else {
    localPosition_ = parent_->InverseTransformPoint(p);
    const glm::quat above = parent_->rotation();
    localRotation_ = Normalized(above == kNoTurn ? q : glm::inverse(above) * q);
  }
  MarkChanged();
}

// Multiplies axis by axis and ignores rotations between the levels. Under a parent scaled (2, 1,
// 1), a child turned 90 degrees about z still reports (2, 1, 1), though its own y axis is the
// stretched one. The matrix from localToWorldMatrix keeps such stretching.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::setForward(const glm::vec3& direction) {
  // A direction shorter than about 1e-5 has no usable heading, so the rotation is left alone.
  // Otherwise LookAt uses world up, and earlier roll is lost.
  if (glm::dot(direction, direction) < 1e-10f) return;
  const glm::vec3 target = position() + direction;
  LookAt(target);
}

bool Transform::isPlainOffset() const {
  return localRotation_ == kNoTurn && localScale_ == glm::vec3(1.0f);
}

// Scales, rotates, offsets, then hands the point to the parent. At (10, 0, 0) with scale 2 and no
// turn, (1, 0, 0) becomes (12, 0, 0).
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  // Containers are mostly unrotated and unscaled: skip the rotation for them.
  const glm::vec3 local = isPlainOffset() ? p + localPosition_ : localRotation_ * (localScale_ * p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse, starting from the root: (12, 0, 0) less the offset is (2, 0,
// 0), and divided by scale 2 is (1, 0, 0). An axis scaled to zero cannot be undone and yields 0
// rather than infinity.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  if (isPlainOffset()) return inParent - localPosition_;
  const glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

// Directions take the rotation alone, so neither offset nor scale changes their length.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat turn = EulerToQuat(eulerDegrees);
  if (space == Space::Self) {
    // A turn on the right is about the object's own axes; on the left, as below, it is about the
    // world's.
    setLocalRotation(localRotation_ * turn);
  } else {
    const glm::quat world = rotation();
    setRotation(turn * world);
  }
}

// Swings the position about the point and turns the object by the same amount: about the origin
// and the y axis, 90 degrees takes (0, 0, 2) to (2, 0, 0). The axis need not be unit length but
// must not be zero, since it is normalized.
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat turn = glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
  setPosition(point + turn * (position() - point));
  setRotation(turn * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  if (glm::dot(dir, dir) < 1e-10f) return;
  // glm's quatLookAtLH builds the left-handed "forward is +z" orientation we use.
  setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Searches depth first and backs out of dead ends: for "arm/hand", a first "arm" without a "hand"
// is passed over and the next child named "arm" is tried.
Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return child;
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : gameObject_->scene().roots();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == this) return static_cast<int>(i);
  // Not found in its list also reads as 0, the same as standing first.
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : gameObject_->scene().rootsMutable();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  // Taken out first, so the index counts places among the others: in A, B, C, moving A to 1 gives
  // B, A, C. No change is marked, since order does not affect placement.
  list.erase(it);
  const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(clamped), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachFromParent() {
  // Has to come before parent_ is cleared, because the count is carried up through it. Afterwards
  // the transform stands in no list until the caller puts it in one, as SetParent does.
  CountFollowersAbove(-1);
  auto& list = parent_ ? parent_->children_ : gameObject_->scene().rootsMutable();
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
  parent_ = nullptr;
  ++hierarchyVersion_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // World values are read while the old parent still applies; after the detach they could not be
  // recovered.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  (newParent ? newParent->children_ : gameObject_->scene().rootsMutable()).push_back(this);
  CountFollowersAbove(1);
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 is stored as 3. Where the parent's scale is
    // zero the world value itself is kept.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    setLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)});
  }
  // Needed when the local values were kept: no setter ran, yet the world placement is new and the
  // caches and followers must learn of it.
  MarkChanged();
  gameObject_->OnParentChanged();
}

// Counts the follower in at each transform up to the root. Nothing checks for repeats: one added
// twice is told twice and needs two Unfollow calls.
void Transform::Follow(TransformFollower& follower) {
  followers_.push_back(&follower);
  for (Transform* t = this; t; t = t->parent_) ++t->followedBelow_;
}

void Transform::Unfollow(TransformFollower& follower) {
  const auto it = std::find(followers_.begin(), followers_.end(), &follower);
  // An unknown follower must leave the counts alone, or ancestors would count too few and
  // NoteMoved would skip branches that still have followers.
  if (it == followers_.end()) return;
  followers_.erase(it);
  for (Transform* t = this; t; t = t->parent_) --t->followedBelow_;
}

// Moves the whole subtree's count at once: taking a child with 3 followers from a parent counting
// 5 leaves 2. The count is unsigned, so the sign picks between adding and subtracting.
void Transform::CountFollowersAbove(int sign) const {
  if (followedBelow_ == 0) return;
  for (Transform* t = parent_; t; t = t->parent_)
    t->followedBelow_ = sign > 0 ? t->followedBelow_ + followedBelow_ : t->followedBelow_ - followedBelow_;
}

void Transform::NoteMoved() {
  for (TransformFollower* follower : followers_) follower->OnTransformMoved();
  for (Transform* child : children_)
    if (child->followedBelow_ != 0) child->NoteMoved();
}

std::uint64_t Transform::changeStamp() const {
  // Every change takes a fresh value of one rising counter, so the largest stamp on the
  // way to the root changes whenever anything on that way changes.
  std::uint64_t stamp = localStamp_;
  // With own stamp 5 and parent stamp 9 the result is 9; if this transform then changes and takes
  // 13, it is 13.
  for (const Transform* t = parent_; t; t = t->parent_) stamp = std::max(stamp, t->localStamp_);
  return stamp;
}

}  // namespace platform
