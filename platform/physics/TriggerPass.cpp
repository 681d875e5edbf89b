#include "platform/physics/TriggerPass.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "platform/physics/Collider.h"
#include "platform/physics/FixtureOwner.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneOverlap.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
// A tenth of a volume's larger side as room around its box, never less than Box2D's.
constexpr float kRoomPerSize = 0.1f;
// How far ahead of its motion in a step a volume's box reaches, as Box2D's do.
constexpr float kLookAhead = b2_aabbMultiplier;

b2AABB Grown(const b2AABB& box, float by) {
  b2AABB out;
  out.lowerBound = box.lowerBound - b2Vec2(by, by);
  out.upperBound = box.upperBound + b2Vec2(by, by);
  return out;
}

// A shape's farthest core point from the origin of its placement: how far a turn can
// carry any of it, per unit of the turn's chord.
float ReachFromOrigin(const b2Shape& shape) {
  if (shape.GetType() == b2Shape::e_circle) return static_cast<const b2CircleShape&>(shape).m_p.Length();
  float farthest = 0.0f;
  if (shape.GetType() == b2Shape::e_polygon) {
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    for (int i = 0; i < polygon.m_count; ++i) farthest = std::max(farthest, polygon.m_vertices[i].LengthSquared());
  }
  return std::sqrt(farthest);
}

// An upper bound of how far any point of a shape reaching `reach` from its origin moved
// from `from` to `to`: the origin's travel and the turn's chord at that reach, each
// measured along both axes.
float Travel(const b2Transform& from, const b2Transform& to, float reach) {
  return std::fabs(to.p.x - from.p.x) + std::fabs(to.p.y - from.p.y) +
         reach * (std::fabs(to.q.c - from.q.c) + std::fabs(to.q.s - from.q.s));
}

// The room a trigger's search of the broad phase leaves around its box, a tenth of its
// size and at least a metre, and how many moved solids an era holds before it ends.
constexpr float kSolidsRoomPerSize = 0.1f;
constexpr float kSolidsRoom = 1.0f;
constexpr std::size_t kMovedSolidsPerEra = 96;

// What a kept pair must have left over once both sides' travel is taken off, for the
// rounding of the test that proved it and of the travel itself.
constexpr float kDepthTolerance = 1e-3f;

std::size_t Mix(std::uintptr_t a, std::uintptr_t b) {
  std::uint64_t x = static_cast<std::uint64_t>(a) * 0x9e3779b97f4a7c15ULL ^ static_cast<std::uint64_t>(b);
  x ^= x >> 31;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 29;
  return static_cast<std::size_t>(x);
}
}  // namespace

TriggerPass::TriggerPass(b2World& world) : world_(world) {
  pairs_.reserve(256);
  table_.assign(512, -1);
  changed_.reserve(64);
  moved_.reserve(256);
  movedSolids_.reserve(kMovedSolidsPerEra);
  around_.reserve(128);
  freeAround_.reserve(128);
}

// ---- volumes ----

void TriggerPass::SetShape(Volume& volume, const Collider& collider) {
  const Collider::PlaneShape& s = collider.shape_;
  volume.isBox = s.isBox;
  if (s.isBox) {
    volume.box.SetAsBox(s.halfExtents.x, s.halfExtents.y, {s.offset.x, s.offset.y}, s.angle);
  } else {
    volume.circle.m_p = {s.offset.x, s.offset.y};
    volume.circle.m_radius = s.radius;
  }
}

TriggerPass::Volume& TriggerPass::VolumeOf(const Collider& collider) const {
  return layers_[static_cast<std::size_t>(collider.triggerLayer_)]->volumes[static_cast<std::size_t>(collider.triggerProxy_)];
}

void TriggerPass::Insert(Collider& collider, const Volume& volume, const b2AABB& box) {
  const int layerIndex = std::clamp(collider.filteredLayer_, 0, 31);
  auto& slot = layers_[static_cast<std::size_t>(layerIndex)];
  if (!slot) {
    slot = std::make_unique<Layer>();
    slot->placed.reserve(64);
  }
  const int proxy = slot->tree.CreateProxy(box, &collider);
  const auto index = static_cast<std::size_t>(proxy);
  if (slot->volumes.size() <= index) slot->volumes.resize(index + 1);
  slot->volumes[index] = volume;
  slot->volumes[index].placed = slot->placed.size();
  slot->placed.push_back({slot->tree.GetFatAABB(proxy), proxy});
  ++slot->count;
  occupied_ |= 1u << layerIndex;
  collider.triggerLayer_ = layerIndex;
  collider.triggerProxy_ = proxy;
}

void TriggerPass::Take(Collider& collider) {
  Layer& layer = *layers_[static_cast<std::size_t>(collider.triggerLayer_)];
  Volume& volume = layer.volumes[static_cast<std::size_t>(collider.triggerProxy_)];
  volume.collider = nullptr;
  const Placed last = layer.placed.back();
  layer.placed[volume.placed] = last;
  layer.volumes[static_cast<std::size_t>(last.proxy)].placed = volume.placed;
  layer.placed.pop_back();
  layer.tree.DestroyProxy(collider.triggerProxy_);
  if (--layer.count == 0) occupied_ &= ~(1u << collider.triggerLayer_);
  collider.triggerProxy_ = b2_nullNode;
  collider.triggerLayer_ = -1;
}

void TriggerPass::AddVolume(Collider& collider) {
  Volume staged;
  staged.collider = &collider;
  SetShape(staged, collider);
  b2AABB box;
  staged.shape().ComputeAABB(&box, TransformOf(collider), 0);
  Insert(collider, staged, box);
  ++volumeCount_;
  // Its room for its size comes with the first pass.
  MarkChanged(collider);
}

void TriggerPass::RemoveVolume(Collider& collider) {
  if (collider.triggerProxy_ == b2_nullNode) return;
  if (collider.aroundSlot_ != -1) {
    around_[static_cast<std::size_t>(collider.aroundSlot_)].era = static_cast<std::uint64_t>(-1);
    freeAround_.push_back(collider.aroundSlot_);
    collider.aroundSlot_ = -1;
  }
  ForgetPairs(collider);
  Take(collider);
  --volumeCount_;
}

void TriggerPass::ReshapeVolume(Collider& collider) {
  if (collider.triggerProxy_ == b2_nullNode) return;
  SetShape(VolumeOf(collider), collider);
  Follow(collider);
}

void TriggerPass::Follow(Collider& collider) {
  // Queries between steps see the volume where it stands now.
  if (collider.triggerProxy_ != b2_nullNode) PlaceVolume(collider);
  MarkChanged(collider);
}

const b2Shape& TriggerPass::ShapeOf(const Collider& collider) const { return VolumeOf(collider).shape(); }

b2Transform TriggerPass::TransformOf(const Collider& collider) const {
  const Rigidbody* body = collider.body_;
  if (body && body->body_) return body->body_->GetTransform();
  b2Transform identity;
  identity.SetIdentity();
  return identity;
}

const b2AABB& TriggerPass::TreeBoxOf(const Collider& collider) const {
  return layers_[static_cast<std::size_t>(collider.triggerLayer_)]->tree.GetFatAABB(collider.triggerProxy_);
}

void TriggerPass::PlaceVolume(Collider& collider) {
  b2AABB box;
  const b2Transform at = TransformOf(collider);
  ShapeOf(collider).ComputeAABB(&box, at, 0);
  const b2Vec2 size = box.upperBound - box.lowerBound;
  const float room = std::max(b2_aabbExtension, kRoomPerSize * std::max(size.x, size.y));
  const bool sameLayer = collider.triggerLayer_ == std::clamp(collider.filteredLayer_, 0, 31);
  const b2AABB& inTree = TreeBoxOf(collider);
  // Still within its box, unless that box has grown far too big (after a fast run that
  // has since stopped).
  if (sameLayer && inTree.Contains(box) && Grown(box, 5.0f * room).Contains(inTree)) return;
  b2AABB fat = Grown(box, room - b2_aabbExtension);  // the tree adds its own tenth
  if (const Rigidbody* body = collider.body_; body && body->body_) {
    const b2Vec2 ahead = kLookAhead * step_ * body->body_->GetLinearVelocity();
    (ahead.x < 0.0f ? fat.lowerBound.x : fat.upperBound.x) += ahead.x;
    (ahead.y < 0.0f ? fat.lowerBound.y : fat.upperBound.y) += ahead.y;
  }
  // A freed node is the first the tree hands out again, so the volume normally keeps
  // its proxy; it is moved along when not, or to another layer's tree.
  const Volume moving = VolumeOf(collider);
  Take(collider);
  Insert(collider, moving, fat);
}

// ---- the pass ----

void TriggerPass::MarkChanged(Collider& collider) {
  // Whatever changed (shape, layer, place by hand), its pairs are tested again and it
  // searches for the solids around it anew.
  if (collider.aroundSlot_ != -1)
    around_[static_cast<std::size_t>(collider.aroundSlot_)].era = static_cast<std::uint64_t>(-1);
  for (int p = collider.firstPair_; p != -1;) {
    Pair& pair = pairs_[static_cast<std::size_t>(p)];
    pair.depth = 0.0f;
    p = pair.next[pair.side[0] == &collider ? 0 : 1];
  }
  if (collider.changePending_) return;
  collider.changePending_ = true;
  changed_.push_back(&collider);
}

void TriggerPass::Queue(Collider& collider, bool changed) {
  if (collider.queuedPass_ == pass_) return;
  collider.queuedPass_ = pass_;
  if (!changed) {
    // Awake but standing where it last looked: its pairs stand too.
    const b2Transform at = PlaceOf(collider);
    const float place[4] = {at.p.x, at.p.y, at.q.s, at.q.c};
    if (std::equal(place, place + 4, collider.lookedFrom_)) return;
  }
  moved_.push_back(&collider);
}

void TriggerPass::Run(float step, const std::vector<Rigidbody*>& moving, const std::vector<Rigidbody*>& woken,
                      std::uint32_t solidLayers, std::vector<Meeting>& out) {
  ++pass_;
  step_ = step;
  solidLayers_ = solidLayers;
  moved_.clear();
  for (Collider* collider : changed_) {
    collider->changePending_ = false;
    if (collider->hasShape()) Queue(*collider, true);
  }
  changed_.clear();
  for (Rigidbody* body : moving)
    for (Collider* collider : body->colliders_) Queue(*collider, false);
  for (Rigidbody* body : woken)
    for (Collider* collider : body->colliders_) Queue(*collider, false);
  // Every volume that moved is in its new box before anyone looks, so that each pair
  // of two moving colliders can be settled from whichever side looks first.
  for (Collider* collider : moved_) {
    if (collider->triggerProxy_ != b2_nullNode) {
      PlaceVolume(*collider);
    } else {
      NoteMovedSolid(*collider);
    }
  }
  for (Collider* collider : moved_) Look(*collider, out);
  // Pairs of a moved collider that no look found are over.
  for (Collider* collider : moved_) {
    for (int p = collider->firstPair_; p != -1;) {
      const Pair& pair = pairs_[static_cast<std::size_t>(p)];
      const int next = pair.next[pair.side[0] == collider ? 0 : 1];
      if (pair.seen != pass_) {
        out.push_back({false, pair.side[0], pair.side[1]});
        RemovePair(p);
      }
      p = next;
    }
  }
}

void TriggerPass::ShapeAndPlace(const Collider& collider, const b2Shape*& shape, b2Transform& at) const {
  if (collider.triggerProxy_ != b2_nullNode) {
    shape = &ShapeOf(collider);
    at = TransformOf(collider);
  } else {
    shape = collider.fixture_->GetShape();
    at = collider.fixture_->GetBody()->GetTransform();
  }
}

b2Transform TriggerPass::PlaceOf(const Collider& collider) const {
  return collider.triggerProxy_ != b2_nullNode ? TransformOf(collider) : collider.fixture_->GetBody()->GetTransform();
}

void TriggerPass::Look(Collider& self, std::vector<Meeting>& out) {
  self.queriedPass_ = pass_;
  const b2Shape* shape = nullptr;
  b2Transform at;
  ShapeAndPlace(self, shape, at);
  self.lookedFrom_[0] = at.p.x;
  self.lookedFrom_[1] = at.p.y;
  self.lookedFrom_[2] = at.q.s;
  self.lookedFrom_[3] = at.q.c;
  ++looks_;
  if (self.firstPair_ != -1) KeepDeepPairs(self, at);
  b2AABB box;
  shape->ComputeAABB(&box, at, 0);
  const std::uint32_t meets = Physics::GetLayerCollisionMask(self.filteredLayer_);
  for (std::uint32_t left = meets & occupied_; left != 0; left &= left - 1)
    LookInLayer(self, *shape, at, box, *layers_[static_cast<std::size_t>(__builtin_ctz(left))], out);
  if (self.triggerProxy_ == b2_nullNode || (meets & solidLayers_) == 0) return;
  LookAtSolids(self, *shape, at, box, out);
}

TriggerPass::SolidsAround& TriggerPass::SolidsAroundOf(Collider& collider) {
  if (collider.aroundSlot_ == -1) {
    if (freeAround_.empty()) {
      collider.aroundSlot_ = static_cast<int>(around_.size());
      around_.emplace_back();
    } else {
      collider.aroundSlot_ = freeAround_.back();
      freeAround_.pop_back();
    }
  }
  return around_[static_cast<std::size_t>(collider.aroundSlot_)];
}

void TriggerPass::NoteMovedSolid(Collider& collider) {
  if (collider.movedEra_ != era_) {
    if (movedSolids_.size() >= kMovedSolidsPerEra) {
      ++era_;
      movedSolids_.clear();
    }
    collider.movedEra_ = era_;
    collider.movedEntry_ = movedSolids_.size();
    movedSolids_.push_back({{&collider, {}}, 0, 0});
  }
  MovedSolid& entry = movedSolids_[collider.movedEntry_];
  collider.fixture_->GetShape()->ComputeAABB(&entry.solid.box, collider.fixture_->GetBody()->GetTransform(), 0);
  entry.pass = pass_;
  entry.layer = collider.filteredLayer_;
}

void TriggerPass::SolidLeft() {
  ++era_;
  movedSolids_.clear();
}

void TriggerPass::LookAtSolids(Collider& self, const b2Shape& shape, const b2Transform& at, const b2AABB& box,
                               std::vector<Meeting>& out) {
  SolidsAround& around = SolidsAroundOf(self);
  if (around.era == era_ && around.box.Contains(box)) {
    if (LookAtSolidsAround(self, shape, at, box, around, out)) return;
    ++looks_;  // the search below considers everything again
  }
  // Solids are Box2D's: its broad phase is asked directly, without a virtual call per
  // shape, over a box with room. Those within the trigger's own box are considered in the
  // order the world's own query would report them.
  const b2Vec2 size = box.upperBound - box.lowerBound;
  const b2AABB wide = Grown(box, std::max(kSolidsRoom, kSolidsRoomPerSize * std::max(size.x, size.y)));
  around.count = 0;
  const b2BroadPhase& broadPhase = world_.GetContactManager().m_broadPhase;
  struct Solids {
    TriggerPass& pass;
    const b2BroadPhase& broadPhase;
    Collider& self;
    const b2Shape& shape;
    const b2Transform& at;
    const b2AABB& box;
    SolidsAround& around;
    std::vector<Meeting>& out;
    bool QueryCallback(int32 proxyId) {
      const b2Fixture& fixture = *static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId))->fixture;
      Collider& other = *ColliderOf(&fixture);
      // A solid of a layer the trigger does not meet is passed over until it changes,
      // which makes it one of those moved.
      if (!Physics::LayersCollide(self.filteredLayer_, other.filteredLayer_)) return true;
      const b2AABB& treeBox = broadPhase.GetFatAABB(proxyId);
      if (around.count < SolidsAround::kMost) around.found[around.count] = {&other, treeBox};
      ++around.count;
      if (b2TestOverlap(treeBox, box))
        pass.Consider(self, shape, at, other, *fixture.GetShape(), fixture.GetBody()->GetTransform(), out);
      return true;
    }
  } solids{*this, broadPhase, self, shape, at, box, around, out};
  broadPhase.Query(&solids, wide);
  around.box = wide;
  around.pass = pass_;
  around.era = around.count <= SolidsAround::kMost ? era_ : static_cast<std::uint64_t>(-1);
}

bool TriggerPass::LookAtSolidsAround(Collider& self, const b2Shape& shape, const b2Transform& at, const b2AABB& box,
                                     const SolidsAround& around, std::vector<Meeting>& out) {
  // A solid the trigger overlaps now stood, when it was last searched for, where it stands
  // now (and so was found), or has moved since.
  int begun = 0;
  Collider* beginning = nullptr;
  float beginningDepth = 0.0f;
  auto visit = [&](Collider& other) {
    if (other.keptInLook_ == looks_) return;  // kept for its depth, or visited already
    other.keptInLook_ = looks_;
    const b2Fixture& fixture = *other.fixture_;
    float depth = 0.0f;
    if (!Meets(self, shape, at, other, *fixture.GetShape(), fixture.GetBody()->GetTransform(), depth)) return;
    if (const int found = FindPair(self, other); found != -1) {
      Pair& pair = pairs_[static_cast<std::size_t>(found)];
      pair.seen = pass_;
      NoteDepth(pair, self, shape, at, *fixture.GetShape(), fixture.GetBody()->GetTransform(), depth);
      return;
    }
    ++begun;
    beginning = &other;
    beginningDepth = depth;
  };
  for (std::size_t i = 0; i < around.count; ++i)
    if (b2TestOverlap(around.found[i].box, box)) visit(*around.found[i].collider);
  for (const MovedSolid& moved : movedSolids_) {
    if (moved.pass > around.pass && b2TestOverlap(moved.solid.box, box) &&
        Physics::LayersCollide(self.filteredLayer_, moved.layer))
      visit(*moved.solid.collider);
  }
  if (begun > 1) return false;
  if (begun == 1) {
    const b2Fixture& fixture = *beginning->fixture_;
    Pair& pair = pairs_[static_cast<std::size_t>(AddPair(self, *beginning))];
    pair.seen = pass_;
    NoteDepth(pair, self, shape, at, *fixture.GetShape(), fixture.GetBody()->GetTransform(), beginningDepth);
    out.push_back({true, &self, beginning});
  }
  return true;
}

void TriggerPass::KeepDeepPairs(Collider& self, const b2Transform& at) {
  // A pair overlapping deeper than both sides have moved since its last test still
  // overlaps: it is taken as found without a test or a search of the pair set. Its depth
  // and places stay those of that test, so that the moves add up until it is tested again.
  for (int p = self.firstPair_; p != -1;) {
    Pair& pair = pairs_[static_cast<std::size_t>(p)];
    const int own = pair.side[0] == &self ? 0 : 1;
    p = pair.next[own];
    if (pair.depth <= 0.0f || pair.seen == pass_) continue;
    Collider& other = *pair.side[1 - own];
    const float travel = Travel(pair.from[own], at, pair.reach[own]) +
                         Travel(pair.from[1 - own], PlaceOf(other), pair.reach[1 - own]);
    if (travel + kDepthTolerance >= pair.depth) continue;
    pair.seen = pass_;
    other.keptInLook_ = looks_;
  }
}

void TriggerPass::NoteDepth(Pair& pair, const Collider& self, const b2Shape& shape, const b2Transform& at,
                            const b2Shape& otherShape, const b2Transform& otherAt, float depth) const {
  pair.depth = depth;
  const int own = pair.side[0] == &self ? 0 : 1;
  pair.from[own] = at;
  pair.from[1 - own] = otherAt;
  if (depth > 0.0f) {
    pair.reach[own] = ReachFromOrigin(shape);
    pair.reach[1 - own] = ReachFromOrigin(otherShape);
  }
}

void TriggerPass::LookInLayer(Collider& self, const b2Shape& shape, const b2Transform& at, const b2AABB& box,
                              const Layer& layer, std::vector<Meeting>& out) {
  // The volumes whose tree boxes meet the look's box are those the tree's query reports;
  // they are settled here as it would, unless more than one pair begins, whose order
  // only the query gives.
  int begun = 0;
  Collider* beginning = nullptr;
  const Volume* beginningVolume = nullptr;
  float beginningDepth = 0.0f;
  for (const Placed& placed : layer.placed) {
    if (!b2TestOverlap(placed.box, box)) continue;
    const Volume& volume = layer.volumes[static_cast<std::size_t>(placed.proxy)];
    Collider& other = *volume.collider;
    if (other.keptInLook_ == looks_) continue;
    const b2Transform otherAt = TransformOf(other);
    float depth = 0.0f;
    if (!Meets(self, shape, at, other, volume.shape(), otherAt, depth)) continue;
    if (const int found = FindPair(self, other); found != -1) {
      Pair& pair = pairs_[static_cast<std::size_t>(found)];
      pair.seen = pass_;
      NoteDepth(pair, self, shape, at, volume.shape(), otherAt, depth);
      continue;
    }
    if (++begun > 1) break;
    beginning = &other;
    beginningVolume = &volume;
    beginningDepth = depth;
  }
  if (begun > 1) {
    struct Callback {
      TriggerPass& pass;
      const Layer& layer;
      Collider& self;
      const b2Shape& shape;
      const b2Transform& at;
      std::vector<Meeting>& out;
      bool QueryCallback(int32 proxy) {
        const Volume& v = layer.volumes[static_cast<std::size_t>(proxy)];
        pass.Consider(self, shape, at, *v.collider, v.shape(), pass.TransformOf(*v.collider), out);
        return true;
      }
    } callback{*this, layer, self, shape, at, out};
    layer.tree.Query(&callback, box);
    return;
  }
  if (begun == 1) {
    Pair& pair = pairs_[static_cast<std::size_t>(AddPair(self, *beginning))];
    pair.seen = pass_;
    NoteDepth(pair, self, shape, at, beginningVolume->shape(), TransformOf(*beginning), beginningDepth);
    out.push_back({true, &self, beginning});
  }
}

bool TriggerPass::Meets(const Collider& self, const b2Shape& shape, const b2Transform& at, const Collider& other,
                        const b2Shape& otherShape, const b2Transform& otherAt, float& depth) const {
  // A collider that has looked in this pass has settled its pairs with this one.
  if (&other == &self || other.queriedPass_ == pass_) return false;
  if (!Physics::LayersCollide(self.filteredLayer_, other.filteredLayer_)) return false;
  if (!self.body_ && !other.body_) return false;           // scenery does not meet scenery
  if (self.body_ && self.body_ == other.body_) return false;  // nor a body itself
  return plane_overlap::ShapesOverlap(shape, at, otherShape, otherAt, depth);
}

void TriggerPass::Consider(Collider& self, const b2Shape& shape, const b2Transform& at, Collider& other,
                           const b2Shape& otherShape, const b2Transform& otherAt, std::vector<Meeting>& out) {
  // A pair kept for its depth in this look is settled.
  if (other.keptInLook_ == looks_) return;
  float depth = 0.0f;
  if (!Meets(self, shape, at, other, otherShape, otherAt, depth)) return;
  const int found = FindPair(self, other);
  if (found != -1) {
    Pair& pair = pairs_[static_cast<std::size_t>(found)];
    pair.seen = pass_;
    NoteDepth(pair, self, shape, at, otherShape, otherAt, depth);
    return;
  }
  Pair& pair = pairs_[static_cast<std::size_t>(AddPair(self, other))];
  pair.seen = pass_;
  NoteDepth(pair, self, shape, at, otherShape, otherAt, depth);
  out.push_back({true, &self, &other});
}

// ---- the pair set ----

std::size_t TriggerPass::SlotOf(const Collider& a, const Collider& b) const {
  const auto x = reinterpret_cast<std::uintptr_t>(&a);
  const auto y = reinterpret_cast<std::uintptr_t>(&b);
  // Only finds its place in the table: the pass never walks the table.
  return Mix(std::min(x, y), std::max(x, y)) & (table_.size() - 1);
}

int TriggerPass::FindPair(const Collider& a, const Collider& b) const {
  const std::size_t mask = table_.size() - 1;
  for (std::size_t slot = SlotOf(a, b);; slot = (slot + 1) & mask) {
    const int index = table_[slot];
    if (index == -1) return -1;
    const Pair& pair = pairs_[static_cast<std::size_t>(index)];
    if ((pair.side[0] == &a && pair.side[1] == &b) || (pair.side[0] == &b && pair.side[1] == &a)) return index;
  }
}

int TriggerPass::AddPair(Collider& a, Collider& b) {
  if ((pairCount_ + 1) * 2 > table_.size()) GrowTable();
  int index;
  if (!freePairs_.empty()) {
    index = freePairs_.back();
    freePairs_.pop_back();
  } else {
    index = static_cast<int>(pairs_.size());
    pairs_.emplace_back();
  }
  Pair& pair = pairs_[static_cast<std::size_t>(index)];
  Collider* sides[2] = {&a, &b};
  for (int s = 0; s < 2; ++s) {
    pair.side[s] = sides[s];
    pair.prev[s] = -1;
    pair.next[s] = sides[s]->firstPair_;
    if (pair.next[s] != -1) {
      Pair& head = pairs_[static_cast<std::size_t>(pair.next[s])];
      head.prev[head.side[0] == sides[s] ? 0 : 1] = index;
    }
    sides[s]->firstPair_ = index;
  }
  const std::size_t mask = table_.size() - 1;
  std::size_t slot = SlotOf(a, b);
  while (table_[slot] != -1) slot = (slot + 1) & mask;
  table_[slot] = index;
  ++pairCount_;
  return index;
}

void TriggerPass::RemovePair(int index) {
  EraseFromTable(index);
  Pair& pair = pairs_[static_cast<std::size_t>(index)];
  for (int s = 0; s < 2; ++s) {
    Collider* collider = pair.side[s];
    if (pair.prev[s] != -1) {
      Pair& before = pairs_[static_cast<std::size_t>(pair.prev[s])];
      before.next[before.side[0] == collider ? 0 : 1] = pair.next[s];
    } else {
      collider->firstPair_ = pair.next[s];
    }
    if (pair.next[s] != -1) {
      Pair& after = pairs_[static_cast<std::size_t>(pair.next[s])];
      after.prev[after.side[0] == collider ? 0 : 1] = pair.prev[s];
    }
  }
  pair.side[0] = pair.side[1] = nullptr;
  freePairs_.push_back(index);
  --pairCount_;
}

void TriggerPass::EraseFromTable(int index) {
  const Pair& pair = pairs_[static_cast<std::size_t>(index)];
  const std::size_t mask = table_.size() - 1;
  std::size_t hole = SlotOf(*pair.side[0], *pair.side[1]);
  while (table_[hole] != index) hole = (hole + 1) & mask;
  // Linear probing: later entries of the run move back into the hole when their own
  // place lies at or before it, so that every search still reaches them.
  for (std::size_t slot = (hole + 1) & mask; table_[slot] != -1; slot = (slot + 1) & mask) {
    const Pair& moved = pairs_[static_cast<std::size_t>(table_[slot])];
    const std::size_t home = SlotOf(*moved.side[0], *moved.side[1]);
    if (((slot - home) & mask) >= ((slot - hole) & mask)) {
      table_[hole] = table_[slot];
      hole = slot;
    }
  }
  table_[hole] = -1;
}

void TriggerPass::GrowTable() {
  std::vector<int> old(table_.size() * 2, -1);
  old.swap(table_);
  const std::size_t mask = table_.size() - 1;
  for (int index : old) {
    if (index == -1) continue;
    const Pair& pair = pairs_[static_cast<std::size_t>(index)];
    std::size_t slot = SlotOf(*pair.side[0], *pair.side[1]);
    while (table_[slot] != -1) slot = (slot + 1) & mask;
    table_[slot] = index;
  }
}

void TriggerPass::ForgetPairs(Collider& collider) {
  while (collider.firstPair_ != -1) RemovePair(collider.firstPair_);
  if (collider.changePending_) {
    collider.changePending_ = false;
    std::erase(changed_, &collider);
  }
}

}  // namespace platform
