#pragma once

#include <string>
#include <vector>

#include "game/arena/ArenaTypes.h"
#include "game/core/Subscription.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"

namespace Quillon {

class Announce;

// The elimination feed of a match: each elimination adds a line at the bottom of the
// stack, the lines above move up a place, and a line leaves after its time. Lines are
// pooled and reused.
class AnnounceManager : public platform::Component {
 public:
  static constexpr float kTopHeight = 240;
  static constexpr float kLineSpacing = 70;
  static constexpr float kMoveSeconds = 0.25f;
  // A line outlives the match's end by this factor, so the last eliminations stay
  // readable over the result.
  static constexpr float kAfterMatchFactor = 3;

  // Height of the line at list position i: the newest lies lowest.
  static float LineHeight(std::size_t index) { return kTopHeight - kLineSpacing * static_cast<float>(index); }

  platform::Prefab announceTemplate;
  // Top first.
  std::vector<Announce*> activeAnnounces;
  std::vector<Announce*> announcePool;

  void Start() override;
  // A feed that goes off screen drops its lines: their routines stopped with it.
  void OnDisable() override;
  void OnDestroy() override;

  // The announce channel; only while a match is active.
  void AnnounceHandler(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                       EliminationType type);

 private:
  Announce* Take();
  void MoveAnnounces();
  platform::Routine Expire(Announce* announce);

  Subscription subscription_;
};

}  // namespace Quillon
