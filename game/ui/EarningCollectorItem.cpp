/*
 * Flies one pooled coin from a start point to a moving target and pays out its share on landing.
 * Fly stores both ends and starts a tween whose steps move the object; the tween's completion
 * calls ShallDeliverEarning, which credits the share, plays the sound and reports back to the
 * collector. The target is held by pointer and read at each step, so it must outlive the flight.
 * DefaultTemplate builds the object that the collector's pool is stocked from unless another
 * template is set.
 */
#include "game/ui/EarningCollectorItem.h"

#include <glm/common.hpp>

#include "game/core/EventManager.h"
#include "game/ui/EarningCollector.h"
#include "game/core/EarningsInFlight.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

namespace Quillon {

namespace {
constexpr float kCoinSize = 96;
}  // namespace

void EarningCollectorItem::Fly(glm::vec2 from, const platform::RectTransform& target) {
  platform::RectTransform& rect = platform::RectOf(gameObject());
  rect.setPosition(from);
  if (image) image->setEnabled(false);
  // A pooled coin can be sent again, so an earlier flight is stopped before the ends are replaced;
  // its steps would otherwise move the coin along the new path too.
  flight_.Kill();
  flightFrom_ = from;
  flightTarget_ = &target;
  // Steered towards the target's pivot as it is at each step, so a counter that moves
  // (a resized window, a sliding header) still catches its coins.
  flight_ = platform::Tween::Value(0.0f, 1.0f, kFlightSeconds,
                                   [this](float t) {
                                     if (image) image->setEnabled(true);
                                     platform::RectOf(gameObject())
                                         .setPosition(glm::mix(flightFrom_, flightTarget_->position(), t));
                                   })
                .SetEase(platform::Ease::Linear)
                .SetLink(gameObject())
                .OnComplete([this] { ShallDeliverEarning(); });
}

void EarningCollectorItem::ShallDeliverEarning() {
  // Cards join the deck before their payout; the coins only show them arriving.
  const Currency currency = collector ? collector->currency : Currency::None;
  // Credited before the collector hears of the landing, so the share is already in when the last
  // coin completes the payout.
  EarningsInFlight::Deliver(currency, earning);
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(SoundEventType::GoldPurchase);
  if (collector) collector->DidDeliverEarning(*this);
  Utilities::Haptic(ImpactFeedback::Light);
}

platform::Prefab EarningCollectorItem::DefaultTemplate() {
  return platform::Prefab("EarningCollectorItem", [](platform::GameObject& root) {
    platform::RectTransform& rect = platform::RectOf(root);
    rect.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.setPivot({0.5f, 0.5f});
    rect.setSizeDelta({kCoinSize, kCoinSize});
    platform::Image& picture = root.AddComponent<platform::Image>();
    picture.setSprite(platform::Sprites::Circle());
    picture.setPreserveAspect(true);
    // A coin crossing a button must not catch the tap meant for it.
    picture.setRaycastTarget(false);
    EarningCollectorItem& item = root.AddComponent<EarningCollectorItem>();
    item.image = &picture;
  });
}

}  // namespace Quillon
