/*
 * Loads one rewarded ad unit and shows it at the player's request. Init registers the listener
 * before the first Load, so that its result is received. Show records what the video pays in the
 * shared state, and the listener reads it there when the reward event comes.
 */
#include "game/services/RewardVideo.h"

#include "game/core/EventManager.h"
#include "game/services/AdViewBehaviour.h"
#include "game/services/Advertising.h"
#include "platform/core/MainThread.h"
#include "platform/services/AdMediation.h"
#include "platform/time/Time.h"

namespace Quillon {

using platform::services::AdMediation;

void RewardVideo::Init(const std::string& id) {
  if (isInited) {
    Advertising::SendBugTracker("RewardVideo", "InitRepeat");
    return;
  }
  transactionID = Advertising::NewImpressionID();
  paidTransactions.clear();
  adUnitID = id;
  state_.listener = std::make_unique<RewardVideoListener>();
  state_.listener->Register();
  isInited = true;
  Load();
}

bool RewardVideo::isAvailable() {
  return isInited && AdMediation::isInitialized() && AdMediation::IsRewardedAdReady(adUnitID);
}

void RewardVideo::Load() {
  // The old ad's value must not outlast it; the next fill sets a new one.
  loadedCPM = 0;
  AdMediation::LoadRewardedAd(adUnitID);
}

void RewardVideo::Show(RewardVideoType rewardVideoType) {
  const std::string name = RewardVideoTypeName(rewardVideoType);
  Advertising::SendAdAction("RequestRV" + name);
  if (isAvailable()) {
    const float now = platform::Time::time();
    // After a show at 10.0 a tap at 13.0 is still dropped, and one at 13.1 goes through.
    if (now - lastCallTime <= kDoubleTapSeconds) return;
    transactionID = Advertising::NewImpressionID();
    // Set before the ad is shown, because the listener's display and reward handlers read it.
    type = rewardVideoType;
    AdMediation::ShowRewardedAd(adUnitID, "Rewarded");
    lastCallTime = now;
    if (AdViewBehaviour* counters = AdViewBehaviour::Current()) counters->Increment(AdViewBehaviour::kRvRequestCount);
    return;
  }
  Advertising::SendAdAction("NotAvilableRV" + name);
  if (EventManager* bus = EventManager::Instance()) bus->SendAlertEvent(kNotAvailableAlert);
}

void RewardVideo::LoadWithDelay(float delay) {
  platform::MainThread::PostAfter([] { Load(); }, delay);
}

}  // namespace Quillon
