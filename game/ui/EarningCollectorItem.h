#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/Tween.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform

namespace Quillon {

class EarningCollector;

// One flying coin (or gem, card, ticket) of a payout. It carries its share from the
// payout's start point to the collector's target and credits it when it lands.
class EarningCollectorItem : public platform::Component {
 public:
  static constexpr float kFlightSeconds = 0.25f;

  EarningCollector* collector = nullptr;
  bool isLast = false;  // the coin that emptied its collector's queue
  platform::Image* image = nullptr;
  std::int64_t earning = 0;

  // Starts the flight from a screen point to the target's pivot. The picture stays
  // hidden until the flight's first step, so a coin never shows where it was pooled.
  void Fly(glm::vec2 from, const platform::RectTransform& target);
  // Credits the share to the profile by the collector's currency, then hands the coin back.
  void ShallDeliverEarning();

  bool inFlight() const { return flight_.IsActive(); }

  // The game's coin: a round picture the collector dresses in its currency's sprite.
  static platform::Prefab DefaultTemplate();

 private:
  platform::TweenHandle flight_;
  // The flight's ends, kept here so that the tween's step captures one pointer and fits
  // its callback's own small buffer (a coin in flight allocates nothing).
  glm::vec2 flightFrom_{0.0f};
  const platform::RectTransform* flightTarget_ = nullptr;
};

}  // namespace Quillon
