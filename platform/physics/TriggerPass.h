#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

class b2World;

namespace platform {

class Collider;
class Rigidbody;

// Trigger colliders stay out of Box2D's world, which would give each pair near a
// moving one a contact to update every step and each wide volume a long contact list.
// Their boxes live in a tree of our own instead, and after each step this pass finds
// what they overlap: only colliders that moved (on bodies awake in the step) or were
// changed since the last pass look for partners, and a pair of which neither side
// moved keeps its state. A pair needs a trigger on one side and a body on at least one
// side, two colliders of one body never pair, and the layer matrix applies.
//
// Each layer's triggers have a tree of their own, so that a look passes over volumes of
// layers it cannot meet without visiting them. A wide volume's box in its tree has room
// in proportion to its size, so that it goes several steps between being put back; a
// small one has Box2D's tenth of a metre.
class TriggerPass {
 public:
  struct Meeting {
    bool enter;
    Collider* a;
    Collider* b;
  };

  explicit TriggerPass(b2World& world);
  TriggerPass(const TriggerPass&) = delete;
  TriggerPass& operator=(const TriggerPass&) = delete;

  // A trigger collider enters or leaves the tree; its shape comes from the collider.
  void AddVolume(Collider& collider);
  void RemoveVolume(Collider& collider);
  // Follows the collider's shape after a change of size or place on its body.
  void ReshapeVolume(Collider& collider);
  // Drops every pair the collider is part of, with no message: it left the world.
  void ForgetPairs(Collider& collider);
  // A solid shape left the world: what looks remember of the solids around them is void.
  void SolidLeft();
  // The collider looks for partners in the next pass even if its body sleeps.
  void MarkChanged(Collider& collider);
  // As MarkChanged, after its body was placed by hand: a trigger's box follows at once.
  void Follow(Collider& collider);

  // One pass after a step of `step` seconds, given the bodies that moved in it (awake
  // before it, or woken by it) and the layers that have solid shapes. A collider whose
  // place did not change since it last looked keeps its pairs as they are. Meetings
  // come in an order that depends only on the world's lists and the order things were
  // made, never on addresses.
  void Run(float step, const std::vector<Rigidbody*>& moving, const std::vector<Rigidbody*>& woken,
           std::uint32_t solidLayers, std::vector<Meeting>& out);

  // Visits every trigger volume of `layers` whose tree box overlaps `box`, with its
  // shape and placement: visit(Collider&, const b2Shape&, const b2Transform&).
  template <class Visit>
  void Query(const b2AABB& box, std::uint32_t layers, Visit&& visit) const {
    struct Callback {
      const TriggerPass& pass;
      const Layer& layer;
      Visit& visit;
      bool QueryCallback(int32 proxy) {
        const Volume& v = layer.volumes[static_cast<std::size_t>(proxy)];
        visit(*v.collider, v.shape(), pass.TransformOf(*v.collider));
        return true;
      }
    };
    for (std::uint32_t left = layers & occupied_; left != 0; left &= left - 1) {
      const Layer& layer = *layers_[static_cast<std::size_t>(__builtin_ctz(left))];
      Callback callback{*this, layer, visit};
      layer.tree.Query(&callback, box);
    }
  }
  // Visits the trigger volumes the segment from p1 to p2 crosses:
  // visit(Collider&, point, normal, fraction) answers whether the hit counts, and with
  // `nearestOnly` the segment ends at each hit that counts.
  template <class Visit>
  void RayCast(const b2Vec2& p1, const b2Vec2& p2, Visit&& visit, bool nearestOnly) const {
    struct Callback {
      const TriggerPass& pass;
      const Layer& layer;
      Visit& visit;
      bool nearestOnly;
      float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
        const Volume& v = layer.volumes[static_cast<std::size_t>(proxy)];
        b2RayCastOutput output;
        if (!v.shape().RayCast(&output, input, pass.TransformOf(*v.collider), 0)) return input.maxFraction;
        const b2Vec2 point = (1.0f - output.fraction) * input.p1 + output.fraction * input.p2;
        if (!visit(*v.collider, point, output.normal, output.fraction)) return input.maxFraction;
        return nearestOnly ? output.fraction : input.maxFraction;
      }
    };
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    for (std::uint32_t left = occupied_; left != 0; left &= left - 1) {
      const Layer& layer = *layers_[static_cast<std::size_t>(__builtin_ctz(left))];
      Callback callback{*this, layer, visit, nearestOnly};
      layer.tree.RayCast(&callback, input);
    }
  }
  // The tree box of a trigger volume, room included (for checks of that room).
  const b2AABB& TreeBoxOf(const Collider& collider) const;
  std::size_t volumeCount() const { return volumeCount_; }
  std::size_t pairCount() const { return pairCount_; }

  // A trigger's shape and where it stands: its body's placement, or none for a static
  // one, whose shape is in world coordinates.
  const b2Shape& ShapeOf(const Collider& collider) const;
  b2Transform TransformOf(const Collider& collider) const;

 private:
  struct Volume {
    Collider* collider = nullptr;
    std::size_t placed = 0;  // its entry in its layer's list of tree boxes
    bool isBox = false;
    b2CircleShape circle;
    b2PolygonShape box;
    const b2Shape& shape() const {
      if (isBox) return box;
      return circle;
    }
  };
  // A volume's box as its layer's tree holds it.
  struct Placed {
    b2AABB box;
    int proxy;
  };
  struct Layer {
    b2DynamicTree tree;
    std::vector<Volume> volumes;  // by tree proxy
    // The tree boxes side by side: a look reads them straight through, far faster than it
    // walks the tree, and asks the tree only for the order of what begins.
    std::vector<Placed> placed;
    std::size_t count = 0;
  };
  // A solid and a box its shape stood within: its tree box when a search found it, or its
  // own box when it moved.
  struct SolidAt {
    Collider* collider;
    b2AABB box;
  };
  // What a trigger's last search of Box2D's broad phase found: the solids of layers it
  // meets whose tree boxes met `box`, a box with room around the trigger's own. While the
  // trigger stays within that box, the solids it can meet are these and those moved since.
  struct SolidsAround {
    static constexpr std::size_t kMost = 32;  // a search that finds more is not kept
    b2AABB box;
    std::uint64_t pass = 0;
    std::uint64_t era = static_cast<std::uint64_t>(-1);
    std::size_t count = 0;
    std::array<SolidAt, kMost> found;
  };
  struct MovedSolid {
    SolidAt solid;
    std::uint64_t pass;
    int layer;
  };
  struct Pair {
    Collider* side[2];
    int next[2];  // the next pair of each side's collider
    int prev[2];
    std::uint64_t seen;  // the last pass that found the two overlapping
    // When the overlap was last tested: how far the two could move in all before it can
    // end (0 when that is not known), where each side stood, and how far each side's
    // shape reaches from where it stands, which a turn sweeps.
    float depth;
    float reach[2];
    b2Transform from[2];
  };

  void SetShape(Volume& volume, const Collider& collider);
  void Queue(Collider& collider, bool changed);
  Volume& VolumeOf(const Collider& collider) const;
  // Puts the collider's volume into its layer's tree with the box given.
  void Insert(Collider& collider, const Volume& volume, const b2AABB& box);
  void Take(Collider& collider);
  void PlaceVolume(Collider& collider);
  void Look(Collider& collider, std::vector<Meeting>& out);
  // The solid part of a trigger's look: from what it found around itself before when it
  // can, or by a search of the broad phase.
  void LookAtSolids(Collider& self, const b2Shape& shape, const b2Transform& at, const b2AABB& box,
                    std::vector<Meeting>& out);
  // Settles the pairs with the solids found before and those moved since, as the search
  // would; false, with nothing new recorded, when more than one pair begins, whose order
  // only the search gives.
  bool LookAtSolidsAround(Collider& self, const b2Shape& shape, const b2Transform& at, const b2AABB& box,
                          const SolidsAround& around, std::vector<Meeting>& out);
  SolidsAround& SolidsAroundOf(Collider& collider);
  void NoteMovedSolid(Collider& collider);
  // The part of a look among one layer's trigger volumes.
  void LookInLayer(Collider& self, const b2Shape& shape, const b2Transform& at, const b2AABB& box, const Layer& layer,
                   std::vector<Meeting>& out);
  // Whether the two overlap as Consider decides it, with the depth of the overlap.
  bool Meets(const Collider& self, const b2Shape& shape, const b2Transform& at, const Collider& other,
             const b2Shape& otherShape, const b2Transform& otherAt, float& depth) const;
  // Takes the collider's pairs that cannot have ended since they were last tested as
  // found, so that its look passes over them.
  void KeepDeepPairs(Collider& self, const b2Transform& at);
  // A pair's test passed: notes how deep it was and where both sides stood.
  void NoteDepth(Pair& pair, const Collider& self, const b2Shape& shape, const b2Transform& at,
                 const b2Shape& otherShape, const b2Transform& otherAt, float depth) const;
  void Consider(Collider& self, const b2Shape& shape, const b2Transform& at, Collider& other,
                const b2Shape& otherShape, const b2Transform& otherAt, std::vector<Meeting>& out);
  // The collider's shape and placement, trigger or solid.
  void ShapeAndPlace(const Collider& collider, const b2Shape*& shape, b2Transform& at) const;
  b2Transform PlaceOf(const Collider& collider) const;

  // The pair set: pairs in a pool, linked into a list per collider, found by a table.
  int FindPair(const Collider& a, const Collider& b) const;
  int AddPair(Collider& a, Collider& b);
  void RemovePair(int index);
  std::size_t SlotOf(const Collider& a, const Collider& b) const;
  void GrowTable();
  void EraseFromTable(int index);

  b2World& world_;
  std::array<std::unique_ptr<Layer>, 32> layers_;
  std::uint32_t occupied_ = 0;  // layers with volumes
  std::size_t volumeCount_ = 0;
  std::vector<Pair> pairs_;
  std::vector<int> freePairs_;
  std::vector<int> table_;  // pair indices, -1 where empty; open addressing
  std::size_t pairCount_ = 0;
  std::vector<Collider*> changed_;
  std::vector<Collider*> moved_;
  std::uint64_t pass_ = 0;
  std::uint64_t looks_ = 0;
  std::vector<SolidsAround> around_;  // by the collider's slot
  std::vector<int> freeAround_;
  // The solids that moved (or came) in this era, each once with the pass it last did; an
  // era ends when a solid leaves or the list grows long, and with it what looks remember.
  std::vector<MovedSolid> movedSolids_;
  std::uint64_t era_ = 0;
  float step_ = 0.0f;
  std::uint32_t solidLayers_ = 0;
};

}  // namespace platform
