#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "game/core/Currency.h"
#include "game/core/EventTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Sprite.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace Quillon {

class EarningCollectorItem;
class EarningCollectorListener;

// Pays an amount of one currency coin by coin: the amount is split into at most
// maxItemCount shares, the shares leave smallest first, each on a pooled coin that flies
// to the target (the header's counter) and credits its share when it lands. The last
// coin's landing completes the payout: completeEvent, the listener, and the tap
// blocker raised for the payout lifted again.
//
// Points are screen pixels, the space the canvas's objects are placed in; a point in
// the arena is turned into one by the camera first.
class EarningCollector : public platform::Component {
 public:
  Currency currency = Currency::Gold;
  std::vector<platform::SpritePtr> sprites;  // coin picture per currency, at currency - 1
  platform::Prefab itemTemplate;             // EarningCollectorItem::DefaultTemplate() unless set
  platform::RectTransform* startLocation = nullptr;  // when set, every payout starts there
  platform::RectTransform* target = nullptr;
  EarningCollectorListener* listener = nullptr;
  GameEventType completeEvent = GameEventType::None;
  platform::Text* collectionLabel = nullptr;  // the amount still to arrive
  bool disableTapBlocker = false;
  int maxItemCount = 10;
  float maxDeliveryDuration = 5;
  float defaultDeliveryFreq = 0.1f;

  std::vector<EarningCollectorItem*> itemPool;
  std::vector<EarningCollectorItem*> activeItems;
  std::int64_t totalEarning = 0;       // queued and not yet sent
  std::vector<std::int64_t> earnings;  // shares still to send, smallest first
  glm::vec2 startPos{0.0f};
  double lastCollectTime = 0;  // the next coin may leave from then on
  float deliveryFreq = 0.1f;   // seconds between coins of the current payout

  void Awake() override;
  void Update() override;

  // From the start location, or the screen's origin without one.
  void Collect(std::int64_t earning);
  void Collect(std::int64_t earning, glm::vec2 startPos);
  // `earning` paid `multiplier` times over in one payout.
  void Collect(std::int64_t earning, int multiplier);
  // A payout that leaves nothing to send, with no coin of an earlier one still on its
  // way, completes at once; one that joins a running payout completes with it.
  void ProcessEarning(std::int64_t earning, int multiplier, glm::vec2 startPos);
  // A coin has landed and credited its share.
  void DidDeliverEarning(EarningCollectorItem& item);

  bool isIdle() const { return earnings.empty() && activeItems.empty(); }

 private:
  void SendItem();
  EarningCollectorItem& TakeItem();
  void CompleteCollection();
  glm::vec2 DefaultStart() const;
};

}  // namespace Quillon
