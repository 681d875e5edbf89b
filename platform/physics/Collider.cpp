#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_common.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneMapping.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerPass.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {
// Box2D cannot take degenerate shapes; tiny ones stay tiny but valid.
constexpr float kMinimumSize = 0.001f;
constexpr float kShapeTolerance = 1e-6f;

bool Near(float a, float b) { return std::abs(a - b) <= kShapeTolerance; }
bool Near(const glm::vec2& a, const glm::vec2& b) { return Near(a.x, b.x) && Near(a.y, b.y); }
}  // namespace

Collider::~Collider() = default;

bool Collider::worldAlive() const {
  return world_ && PhysicsWorld::Current() == world_ && world_->epoch() == worldEpoch_;
}

void Collider::setIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  if (!hasShape()) return;
  // A solid and a trigger live in different places: the shape leaves one and comes
  // back in the other, as it would on being switched off and on.
  Detach();
  Attach();
}

void Collider::setCenter(const glm::vec3& value) {
  center_ = value;
  GeometryChanged();
}

void Collider::setFriction(float value) {
  friction_ = value;
  if (fixture_) fixture_->SetFriction(value);
}

void Collider::setBounciness(float value) {
  bounciness_ = value;
  if (fixture_) fixture_->SetRestitution(value);
}

void Collider::GeometryChanged() {
  if (hasShape()) Refresh();
}

void Collider::OnEnable() {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) {
    PhysicsWorld::ReportMissing();
    return;
  }
  if (!worldAlive()) {
    // Whatever this collider had in an earlier world went with it.
    world_ = world;
    worldEpoch_ = world->epoch();
    fixture_ = nullptr;
    triggerLayer_ = triggerProxy_ = firstPair_ = -1;
    changePending_ = false;
    // The new world's trigger pass counts its passes and looks from the start.
    queuedPass_ = queriedPass_ = keptInLook_ = 0;
    movedEra_ = static_cast<std::uint64_t>(-1);
    aroundSlot_ = -1;
  }
  filteredLayer_ = gameObject().layer();
  world_->AddCollider(*this);
  if (!following_) {
    following_ = true;
    transform().Follow(*this);
  }
  Attach();
}

void Collider::OnDisable() {
  // Whatever became of the world, the transform must not tell a collider that left.
  StopFollowing();
  if (!worldAlive()) return;
  Detach();
  world_->RemoveCollider(*this);
}

void Collider::StopFollowing() {
  if (!following_) return;
  following_ = false;
  transform().Unfollow(*this);
}

void Collider::OnTransformMoved() {
  // The body writing its step back moves its colliders with it, not by game code.
  if (transformMoved_ || (body_ && body_->writingBack_) || !worldAlive()) return;
  transformMoved_ = true;
  world_->movedColliders_.push_back(this);
}

void Collider::OnDestroy() {
  if (!worldAlive()) return;
  Detach();
}

Rigidbody* Collider::FindBody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->enabled() && body->acceptsColliders_)
      return body;
  return nullptr;
}

void Collider::Attach() {
  Rigidbody* body = FindBody();
  b2Body* owner = nullptr;
  if (body) {
    owner = body->EnsureBody();
    if (!owner) return;
    body_ = body;
    body->AttachCollider(*this);
    shape_ = ComputePlaneShape(body->transform());
  } else {
    shape_ = ComputePlaneShape(glm::vec3(0.0f), 0.0f);
  }
  if (isTrigger_) {
    // A trigger weighs nothing and wakes nobody; the next pass looks at it all the same.
    world_->triggers().AddVolume(*this);
    return;
  }
  if (!owner) {
    // Each static shape has a body of its own at the origin, so that no body gathers
    // the contacts of all the scenery.
    b2BodyDef def;
    def.type = b2_staticBody;
    owner = world_->world().CreateBody(&def);
  }

  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef def;
  if (shape_.isBox) {
    box.SetAsBox(shape_.halfExtents.x, shape_.halfExtents.y, {shape_.offset.x, shape_.offset.y}, shape_.angle);
    def.shape = &box;
  } else {
    circle.m_p = {shape_.offset.x, shape_.offset.y};
    circle.m_radius = shape_.radius;
    def.shape = &circle;
  }
  def.density = 1.0f;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  fixture_ = owner->CreateFixture(&def);
  world_->CountSolid(filteredLayer_, 1);
  world_->NotePairsPending(*fixture_);
  // Triggers it now stands in are found by the next pass.
  world_->triggers().MarkChanged(*this);
  if (body) {
    body->FixturesChanged();
  } else {
    world_->WakeBodiesTouching(*fixture_);
  }
}

void Collider::Detach() {
  const bool hadShape = hasShape();
  const bool hadFixture = fixture_ != nullptr;
  if (fixture_) {
    // Box2D reports the end of every touching contact here; the world ignores
    // reports made outside a step.
    b2Body* owner = fixture_->GetBody();
    if (body_) {
      owner->DestroyFixture(fixture_);
    } else {
      world_->world().DestroyBody(owner);
    }
    fixture_ = nullptr;
    world_->CountSolid(filteredLayer_, -1);
    world_->triggers().SolidLeft();
  }
  if (triggerProxy_ != -1) world_->triggers().RemoveVolume(*this);
  if (hadShape) {
    ++generation_;
    // Leaving the world ends its trigger pairs without a message.
    world_->triggers().ForgetPairs(*this);
  }
  if (body_) {
    Rigidbody* body = body_;
    body_ = nullptr;
    body->DetachCollider(*this);
    if (hadFixture) body->FixturesChanged();
  }
}

void Collider::Refresh() {
  if (!hasShape()) return;
  // Which body owns the shape changes only with the hierarchy or with a body starting
  // or stopping to take colliders; looking it up walks the objects above.
  const std::uint64_t owners = Transform::hierarchyVersion() + Rigidbody::ownershipVersion();
  if (owners != ownersSeen_) {
    ownersSeen_ = owners;
    if (FindBody() != body_) {
      Detach();
      Attach();
      return;
    }
  }
  Rigidbody* body = body_;
  const PlaneShape shape = body ? ComputePlaneShape(body->transform()) : ComputePlaneShape(glm::vec3(0.0f), 0.0f);
  const bool same = Near(shape.offset, shape_.offset) && Near(shape.radius, shape_.radius) &&
                    Near(shape.halfExtents, shape_.halfExtents) && (!shape.isBox || Near(shape.angle, shape_.angle));
  if (!same) UpdateShapeInPlace(shape);
}

void Collider::UpdateShapeInPlace(const PlaneShape& shape) {
  // Changing the shape where it stands keeps its contacts, so a child collider that
  // turns or grows with its body does not leave and re-enter every trigger.
  shape_ = shape;
  if (!fixture_) {
    world_->triggers().ReshapeVolume(*this);
    return;
  }
  b2Shape* s = fixture_->GetShape();
  if (shape.isBox) {
    static_cast<b2PolygonShape*>(s)->SetAsBox(shape.halfExtents.x, shape.halfExtents.y, {shape.offset.x, shape.offset.y},
                                              shape.angle);
  } else {
    auto* circle = static_cast<b2CircleShape*>(s);
    circle->m_p = {shape.offset.x, shape.offset.y};
    circle->m_radius = shape.radius;
  }
  b2Body* owner = fixture_->GetBody();
  owner->SetTransform(owner->GetPosition(), owner->GetAngle());  // refreshes the broad phase
  world_->NotePairsPending(*owner);
  world_->triggers().MarkChanged(*this);
  if (body_) body_->FixturesChanged();
}

Collider::PlaneShape Collider::ComputePlaneShape(const Transform& frame) const {
  return ComputePlaneShape(frame.position(), Quaternion::YawDegrees(frame.rotation()));
}

Collider::PlaneShape Collider::ComputePlaneShape(const glm::vec3& framePosition, float frameYaw) const {
  const Transform& t = transform();
  const Geometry g = ComputeGeometry(t.lossyScale());
  const glm::vec3 relative = Quaternion::AroundVertical(-frameYaw) * (t.TransformPoint(g.center) - framePosition);
  PlaneShape shape;
  shape.isBox = g.isBox;
  shape.offset = {relative.x, relative.z};
  shape.radius = std::max(g.radius, kMinimumSize);
  shape.halfExtents = {std::max(g.halfExtents.x, kMinimumSize), std::max(g.halfExtents.y, kMinimumSize)};
  if (g.isBox) shape.angle = plane::YawToAngle(Quaternion::YawDegrees(t.rotation()) - frameYaw);
  return shape;
}

void Collider::VerticalExtent(float& bottom, float& top) const {
  const Transform& t = transform();
  const Geometry g = ComputeGeometry(t.lossyScale());
  const float middle = t.TransformPoint(g.center).y;
  bottom = middle - g.halfHeight;
  top = middle + g.halfHeight;
}

}  // namespace platform
