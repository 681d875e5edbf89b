#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneMapping.h"
#include "platform/physics/TriggerPass.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {
glm::vec2 ToVec2(const b2Vec2& v) { return {v.x, v.y}; }
b2Vec2 ToB2(const glm::vec2& v) { return {v.x, v.y}; }

// Forces and accelerations act through the coming step and are cleared after it;
// impulses and velocity changes act at once.
bool LastsTheStep(ForceMode mode) { return mode == ForceMode::Force || mode == ForceMode::Acceleration; }

float HeadingAngle(const Transform& t) { return plane::YawToAngle(Quaternion::YawDegrees(t.rotation())); }
}  // namespace

Rigidbody::~Rigidbody() {
  if (body_ && worldAlive()) {
    world_->world().DestroyBody(body_);
    world_->BodiesChanged();
  }
}

bool Rigidbody::dormant() const { return !body_ && !gameObject().activeInHierarchy(); }

bool Rigidbody::worldAlive() const {
  return world_ && PhysicsWorld::Current() == world_ && world_->epoch() == worldEpoch_;
}

b2Body* Rigidbody::EnsureBody() {
  if (body_ && worldAlive()) return body_;
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) {
    PhysicsWorld::ReportMissing();
    return nullptr;
  }
  world_ = world;
  worldEpoch_ = world->epoch();
  wokenInStep_ = 0;  // steps are counted per world
  colliders_.clear();
  const Transform& t = transform();
  b2BodyDef def;
  def.type = isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
  def.enabled = false;  // OnEnable puts it into the world
  def.position = plane::ToPlane(t.position());
  def.angle = HeadingAngle(t);
  def.fixedRotation = HasFlag(constraints_, RigidbodyConstraints::FreezeRotationY);
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = world->world().CreateBody(&def);
  world->BodiesChanged();
  if (restoreMotion_) {
    restoreMotion_ = false;
    body_->SetLinearVelocity(ToB2(keptVelocity_));
    body_->SetAngularVelocity(keptAngularVelocity_);
  }
  writtenPosition_ = ToVec2(def.position);
  writtenAngle_ = def.angle;
  transformMoved_ = false;
  return body_;
}

void Rigidbody::OnEnable() {
  acceptsColliders_ = true;
  ++ownershipVersion_;
  if (!EnsureBody()) return;
  TeleportToTransform();
  body_->SetEnabled(true);
  world_->NotePairsPending(*body_);
  body_->SetAwake(true);
  world_->AddBody(*this);
  if (!following_) {
    following_ = true;
    transform().Follow(*this);
  }
  if (needsClaim_) ClaimColliders();
}

void Rigidbody::OnDisable() {
  ++ownershipVersion_;
  // Whatever became of the world, the transform must not tell a body that left.
  StopFollowing();
  if (!body_ || !worldAlive()) return;
  movePending_ = rotatePending_ = false;
  // Disabling a body makes Box2D report the end of its contacts; outside a step the
  // world ignores those reports, so no trigger exit is sent.
  world_->RemoveBody(*this);
  // The component alone was switched off: its colliders belong elsewhere now.
  if (gameObject().activeInHierarchy()) {
    body_->SetEnabled(false);
    acceptsColliders_ = false;
    ReleaseColliders();
    needsClaim_ = true;
    return;
  }
  // The object went inactive, and its colliders with it. The body leaves the world
  // altogether, so a pool of inactive objects costs the step nothing; its motion is
  // kept for the next activation.
  keptVelocity_ = ToVec2(body_->GetLinearVelocity());
  keptAngularVelocity_ = body_->GetAngularVelocity();
  restoreMotion_ = true;
  while (!colliders_.empty()) {
    Collider* collider = colliders_.back();
    collider->Detach();
    if (!colliders_.empty() && colliders_.back() == collider) colliders_.pop_back();
  }
  world_->world().DestroyBody(body_);
  world_->BodiesChanged();
  body_ = nullptr;
}

void Rigidbody::OnDestroy() {
  acceptsColliders_ = false;
  ++ownershipVersion_;
  if (!body_ || !worldAlive()) return;
  ReleaseColliders();
  world_->world().DestroyBody(body_);
  world_->BodiesChanged();
  body_ = nullptr;
}

void Rigidbody::StopFollowing() {
  if (!following_) return;
  following_ = false;
  transform().Unfollow(*this);
}

void Rigidbody::OnTransformMoved() {
  if (transformMoved_ || writingBack_ || !body_ || !worldAlive()) return;
  transformMoved_ = true;
  world_->movedBodies_.push_back(this);
}

void Rigidbody::AttachCollider(Collider& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
}

void Rigidbody::DetachCollider(Collider& collider) { std::erase(colliders_, &collider); }

void Rigidbody::ReleaseColliders() {
  // Called once this body no longer takes colliders: each finds its owner again (a
  // body further up, or none).
  while (!colliders_.empty()) {
    Collider* collider = colliders_.back();
    collider->Detach();
    if (!colliders_.empty() && colliders_.back() == collider) colliders_.pop_back();
    if (collider->isActiveAndEnabled()) collider->Attach();
  }
}

void Rigidbody::ClaimColliders() {
  needsClaim_ = false;
  // Colliders that became static or joined another body before this one woke up.
  std::vector<Collider*> found;
  gameObject().GetComponentsInChildren<Collider>(found);
  for (Collider* collider : found)
    if (collider->hasShape() && collider->body_ != this && collider->FindBody() == this) collider->Refresh();
}

void Rigidbody::FixturesChanged() {
  if (!body_) return;
  RefreshMass();
  body_->SetAwake(true);
}

void Rigidbody::RefreshMass() {
  if (body_->GetType() != b2_dynamicBody) return;
  // Box2D derives mass from density; spread the wanted mass over the solid shapes
  // (triggers are no fixtures and weigh nothing).
  float area = 0.0f;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData data;
    f->GetShape()->ComputeMass(&data, 1.0f);
    area += data.mass;
  }
  if (area <= 0.0f) {
    body_->ResetMassData();
    return;
  }
  const float density = std::max(mass_, 1e-6f) / area;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(density);
  body_->ResetMassData();
}

void Rigidbody::TeleportToTransform() {
  const Transform& t = transform();
  const b2Vec2 p = plane::ToPlane(t.position());
  const float angle = HeadingAngle(t);
  body_->SetTransform(p, angle);
  world_->NotePairsPending(*body_);
  body_->SetAwake(true);
  frozenPosition_ = ToVec2(p);  // a held body is held where it was put
  writtenPosition_ = ToVec2(p);
  writtenAngle_ = angle;
  transformMoved_ = false;
  PlacedByHand();
}

void Rigidbody::PlacedByHand() {
  // Its triggers are looked at anew even if game code puts it to sleep before the step.
  for (Collider* collider : colliders_) world_->triggers().Follow(*collider);
}

float Rigidbody::TurnRateTowards(float angle, float dt) const {
  const float delta = Mathf::DeltaAngle(body_->GetAngle() * Mathf::Rad2Deg, angle * Mathf::Rad2Deg);
  return delta * Mathf::Deg2Rad / dt;
}

void Rigidbody::BeforeStep(float dt) {
  const bool kinematic = body_->GetType() == b2_kinematicBody;
  if (kinematic && (movePending_ || rotatePending_)) {
    velocityBeforeMove_ = ToVec2(body_->GetLinearVelocity());
    angularVelocityBeforeMove_ = body_->GetAngularVelocity();
    if (movePending_) body_->SetLinearVelocity(ToB2((moveTarget_ - ToVec2(body_->GetPosition())) / dt));
    if (rotatePending_) body_->SetAngularVelocity(TurnRateTowards(moveAngle_, dt));
  } else if (rotatePending_) {
    // A dynamic body turns during the step rather than jumping before it: a jump moves
    // its shapes without the step's motion, which costs the broad phase its look-ahead.
    angularVelocityBeforeMove_ = body_->GetAngularVelocity();
    // The step damps the turn rate before it integrates it.
    body_->SetAngularVelocity(TurnRateTowards(moveAngle_, dt) * (1.0f + dt * body_->GetAngularDamping()));
  }
  if (freezesX() || freezesZ()) {
    frozenPosition_ = ToVec2(body_->GetPosition());
    b2Vec2 v = body_->GetLinearVelocity();
    if (freezesX()) v.x = 0.0f;
    if (freezesZ()) v.y = 0.0f;
    body_->SetLinearVelocity(v);
  }
}

void Rigidbody::AfterStep() {
  if (body_->GetType() == b2_kinematicBody && (movePending_ || rotatePending_)) {
    const b2Vec2 p = movePending_ ? ToB2(moveTarget_) : body_->GetPosition();
    const float angle = rotatePending_ ? moveAngle_ : body_->GetAngle();
    body_->SetTransform(p, angle);
    world_->NotePairsPending(*body_);
    body_->SetLinearVelocity(ToB2(velocityBeforeMove_));
    body_->SetAngularVelocity(angularVelocityBeforeMove_);
    movePending_ = rotatePending_ = false;
  } else if (rotatePending_) {
    body_->SetAngularVelocity(angularVelocityBeforeMove_);
    // Contacts may have twisted a free body, and the step caps a turn at a quarter:
    // then it is set where it was asked to be.
    constexpr float kTurnToleranceDegrees = 1e-3f;
    if (std::fabs(Mathf::DeltaAngle(body_->GetAngle() * Mathf::Rad2Deg, moveAngle_ * Mathf::Rad2Deg)) >
        kTurnToleranceDegrees) {
      body_->SetTransform(body_->GetPosition(), moveAngle_);
      world_->NotePairsPending(*body_);
    }
    rotatePending_ = false;
  }
  if (freezesX() || freezesZ()) {
    b2Vec2 p = body_->GetPosition();
    b2Vec2 v = body_->GetLinearVelocity();
    if (freezesX()) {
      p.x = frozenPosition_.x;
      v.x = 0.0f;
    }
    if (freezesZ()) {
      p.y = frozenPosition_.y;
      v.y = 0.0f;
    }
    if (p != body_->GetPosition()) {
      body_->SetTransform(p, body_->GetAngle());
      world_->NotePairsPending(*body_);
    }
    body_->SetLinearVelocity(v);
  }
  WriteBack();
}

void Rigidbody::WriteBack() {
  const glm::vec2 p = ToVec2(body_->GetPosition());
  const float angle = body_->GetAngle();
  if (p == writtenPosition_ && angle == writtenAngle_) return;
  Transform& t = transform();
  // The body and its colliders are told of the moves made here, and pass over them.
  writingBack_ = true;
  const bool moved = p != writtenPosition_;
  if (angle != writtenAngle_) {
    const glm::quat r = t.rotation();
    glm::quat heading;
    if (r.x == 0.0f && r.z == 0.0f) {
      heading = Quaternion::AroundVertical(plane::AngleToYaw(angle));  // upright: the heading is all
    } else {
      const float turn = plane::AngleToYaw(angle) - Quaternion::YawDegrees(r);
      heading = Quaternion::AroundVertical(turn) * r;  // keeps the tilt
    }
    // A body that moved and turned tells the transform's followers once.
    if (moved) {
      t.SetPositionAndRotation({p.x, t.position().y, p.y}, heading);
    } else {
      t.setRotation(heading);
    }
  } else if (moved) {
    t.setPosition({p.x, t.position().y, p.y});
  }
  writingBack_ = false;
  writtenPosition_ = p;
  writtenAngle_ = angle;
}

glm::vec3 Rigidbody::velocity() const {
  if (!body_) return restoreMotion_ ? glm::vec3(keptVelocity_.x, 0.0f, keptVelocity_.y) : glm::vec3(0.0f);
  const b2Vec2& v = body_->GetLinearVelocity();
  return {v.x, 0.0f, v.y};
}

void Rigidbody::setVelocity(const glm::vec3& value) {
  b2Vec2 v = plane::ToPlane(value);
  if (freezesX()) v.x = 0.0f;
  if (freezesZ()) v.y = 0.0f;
  if (dormant()) {
    keptVelocity_ = ToVec2(v);
    restoreMotion_ = true;
    return;
  }
  if (!EnsureBody()) return;
  body_->SetLinearVelocity(v);
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (!body_) return {0.0f, restoreMotion_ ? -keptAngularVelocity_ : 0.0f, 0.0f};
  return {0.0f, -body_->GetAngularVelocity(), 0.0f};
}

void Rigidbody::setAngularVelocity(const glm::vec3& value) {
  if (dormant()) {
    keptAngularVelocity_ = -value.y;
    restoreMotion_ = true;
    return;
  }
  if (!EnsureBody()) return;
  body_->SetAngularVelocity(-value.y);
}

glm::vec3 Rigidbody::position() const {
  const glm::vec3 p = transform().position();
  return body_ ? plane::FromPlane(body_->GetPosition(), p.y) : p;
}

void Rigidbody::setPosition(const glm::vec3& value) {
  if (dormant() || !EnsureBody()) return;
  body_->SetTransform(plane::ToPlane(value), body_->GetAngle());
  world_->NotePairsPending(*body_);
  body_->SetAwake(true);
  frozenPosition_ = ToVec2(body_->GetPosition());
  PlacedByHand();
}

glm::quat Rigidbody::rotation() const {
  if (!body_) return transform().rotation();
  return Quaternion::AroundVertical(plane::AngleToYaw(body_->GetAngle()));
}

void Rigidbody::setRotation(const glm::quat& value) {
  if (dormant() || !EnsureBody()) return;
  body_->SetTransform(body_->GetPosition(), plane::YawToAngle(Quaternion::YawDegrees(value)));
  world_->NotePairsPending(*body_);
  body_->SetAwake(true);
  PlacedByHand();
}

void Rigidbody::MovePosition(const glm::vec3& value) {
  if (dormant() || !EnsureBody()) return;
  if (body_->GetType() != b2_kinematicBody) {
    setPosition(value);
    return;
  }
  moveTarget_ = {value.x, value.z};
  movePending_ = true;
  body_->SetAwake(true);
}

void Rigidbody::MoveRotation(const glm::quat& value) {
  if (dormant() || !EnsureBody()) return;
  moveAngle_ = plane::YawToAngle(Quaternion::YawDegrees(value));
  rotatePending_ = true;
  body_->SetAwake(true);
}

void Rigidbody::setConstraints(RigidbodyConstraints value) {
  constraints_ = value;
  if (!body_) return;
  const bool fixed = HasFlag(value, RigidbodyConstraints::FreezeRotationY);
  if (body_->IsFixedRotation() != fixed) {
    body_->SetFixedRotation(fixed);
    RefreshMass();
  }
  b2Vec2 v = body_->GetLinearVelocity();
  if (freezesX()) v.x = 0.0f;
  if (freezesZ()) v.y = 0.0f;
  body_->SetLinearVelocity(v);
  // Held where it stands now, also when a step wakes it before it has been tended to.
  frozenPosition_ = ToVec2(body_->GetPosition());
}

void Rigidbody::setIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  if (!body_) return;
  body_->SetType(value ? b2_kinematicBody : b2_dynamicBody);
  world_->NotePairsPending(*body_);
  movePending_ = rotatePending_ = false;
  RefreshMass();
}

void Rigidbody::setMass(float value) {
  mass_ = value;
  if (body_) RefreshMass();
}

void Rigidbody::setDrag(float value) {
  drag_ = value;
  if (body_) body_->SetLinearDamping(value);
}

void Rigidbody::setAngularDrag(float value) {
  angularDrag_ = value;
  if (body_) body_->SetAngularDamping(value);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (dormant() || !EnsureBody()) return;
  AddForceAtPosition(force, plane::FromPlane(body_->GetWorldCenter(), 0.0f), mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
  if (dormant() || !EnsureBody() || body_->GetType() != b2_dynamicBody) return;
  const b2Vec2 f = plane::ToPlane(force);
  const b2Vec2 point = plane::ToPlane(position);
  const float m = body_->GetMass();
  switch (mode) {
    case ForceMode::Force: body_->ApplyForce(f, point, true); break;
    case ForceMode::Acceleration: body_->ApplyForce(m * f, point, true); break;
    case ForceMode::Impulse: body_->ApplyLinearImpulse(f, point, true); break;
    case ForceMode::VelocityChange: body_->ApplyLinearImpulse(m * f, point, true); break;
  }
  if (LastsTheStep(mode)) world_->forcesApplied_ = true;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (dormant() || !EnsureBody() || body_->GetType() != b2_dynamicBody) return;
  const float t = -torque.y;
  const float inertia = body_->GetInertia();
  switch (mode) {
    case ForceMode::Force: body_->ApplyTorque(t, true); break;
    case ForceMode::Acceleration: body_->ApplyTorque(inertia * t, true); break;
    case ForceMode::Impulse: body_->ApplyAngularImpulse(t, true); break;
    case ForceMode::VelocityChange: body_->ApplyAngularImpulse(inertia * t, true); break;
  }
  if (LastsTheStep(mode)) world_->forcesApplied_ = true;
}

void Rigidbody::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody::WakeUp() {
  if (body_) body_->SetAwake(true);
}

bool Rigidbody::IsSleeping() const { return !body_ || !body_->IsAwake(); }

}  // namespace platform
