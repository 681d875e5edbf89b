#include "game/ui/EarningCollector.h"

#include <algorithm>

#include "game/core/EventManager.h"
#include "game/ui/EarningCollectorItem.h"
#include "game/ui/EarningCollectorListener.h"
#include "game/core/EarningsInFlight.h"
#include "game/util/Saturating.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
void Send(GameEventType type) {
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(type);
}
}  // namespace

void EarningCollector::Awake() {
  if (!itemTemplate) itemTemplate = EarningCollectorItem::DefaultTemplate();
  // One payout portion in flight at a time needs no more; larger payouts grow the pool once.
  itemPool.reserve(static_cast<std::size_t>(std::max(maxItemCount, 1)));
  activeItems.reserve(static_cast<std::size_t>(std::max(maxItemCount, 1)));
  // Room for a few payouts queued at once, so a payout during play queues its shares in place.
  earnings.reserve(static_cast<std::size_t>(4 * std::max(maxItemCount, 1)));
}

glm::vec2 EarningCollector::DefaultStart() const { return startLocation ? startLocation->position() : glm::vec2(0.0f); }

void EarningCollector::Collect(std::int64_t earning) { ProcessEarning(earning, 1, DefaultStart()); }

void EarningCollector::Collect(std::int64_t earning, glm::vec2 from) { ProcessEarning(earning, 1, from); }

void EarningCollector::Collect(std::int64_t earning, int multiplier) {
  ProcessEarning(earning, multiplier, DefaultStart());
}

void EarningCollector::ProcessEarning(std::int64_t earning, int multiplier, glm::vec2 from) {
  // Shares still queued from an earlier payout stay queued and are counted again below.
  totalEarning = 0;
  startPos = startLocation ? startLocation->position() : from;
  if (!disableTapBlocker) Send(GameEventType::ActivateTapBlocker);

  const std::int64_t count = std::min<std::int64_t>(maxItemCount, earning);
  // Owed from now on: the coins only move it to the balance as they land.
  if (count > 0) EarningsInFlight::Book(currency, SaturatingMultiply(earning, static_cast<std::int64_t>(multiplier)));
  if (count > 0) {
    const std::int64_t share = earning / count;
    const std::int64_t remainder = earning % count;
    for (int pass = 0; pass < multiplier; ++pass) {
      for (std::int64_t i = 0; i < count; ++i) earnings.push_back(share);
      // The remainder rides on the portion's last share, so the portion sums to the earning.
      if (remainder > 0) earnings.back() += remainder;
    }
  }
  for (const std::int64_t queued : earnings) totalEarning += queued;

  const float queuedCount = static_cast<float>(earnings.size());
  deliveryFreq = defaultDeliveryFreq * queuedCount > maxDeliveryDuration ? maxDeliveryDuration / queuedCount
                                                                          : defaultDeliveryFreq;
  std::sort(earnings.begin(), earnings.end());

  // Nothing to send and no coin of an earlier payout on its way: nothing will ever land to
  // complete this payout, so it completes now rather than leave the screen blocked.
  if (isIdle()) CompleteCollection();
}

void EarningCollector::Update() {
  if (earnings.empty()) return;
  const double now = platform::Time::timeAsDouble();
  if (now < lastCollectTime) return;
  // Coins keep their cadence from one deadline to the next, so frames that land between
  // deadlines do not stretch the payout; after a pause the cadence starts afresh.
  const double from = now - lastCollectTime < deliveryFreq ? lastCollectTime : now;
  lastCollectTime = from + deliveryFreq;
  SendItem();
}

void EarningCollector::SendItem() {
  const std::int64_t share = earnings.front();
  earnings.erase(earnings.begin());
  totalEarning -= share;
  if (collectionLabel) collectionLabel->setText(Utilities::ShortenNumber(totalEarning, 0));

  EarningCollectorItem& item = TakeItem();
  item.earning = share;
  item.isLast = earnings.empty();
  item.gameObject().SetActive(true);
  if (target) {
    item.Fly(startPos, *target);
  } else {
    // Nowhere to fly: the share still arrives, at once.
    item.ShallDeliverEarning();
  }
}

EarningCollectorItem& EarningCollector::TakeItem() {
  EarningCollectorItem* item = nullptr;
  if (!itemPool.empty()) {
    item = itemPool.back();
    itemPool.pop_back();
  } else {
    platform::GameObject& made = itemTemplate.Instantiate(&transform());
    item = made.GetComponent<EarningCollectorItem>();
    if (!item) item = &made.AddComponent<EarningCollectorItem>();
    item->collector = this;
    made.transform().setLocalScale(glm::vec3(1.0f));
  }
  // Dressed on every flight: a collector may be switched to another currency between payouts.
  const auto index = static_cast<std::size_t>(currency) - 1;
  if (item->image && index < sprites.size() && sprites[index]) item->image->setSprite(sprites[index]);
  activeItems.push_back(item);
  return *item;
}

void EarningCollector::DidDeliverEarning(EarningCollectorItem& item) {
  std::erase(activeItems, &item);
  itemPool.push_back(&item);
  item.gameObject().SetActive(false);
  if (!item.isLast) return;
  item.isLast = false;
  CompleteCollection();
}

void EarningCollector::CompleteCollection() {
  if (completeEvent != GameEventType::None) Send(completeEvent);
  if (listener) listener->DidCompleteCollection();
  if (!disableTapBlocker) Send(GameEventType::DeactivateTapBlocker);
  if (currency == Currency::Ticket) {
    if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::RefreshRewardVideoButtons);
  }
}

}  // namespace Quillon
