/*
 * Declares the object that RewardVideo::Init creates, registers and keeps in its state. After
 * Register the service drives it through the handlers, which work on RewardVideo's shared state;
 * the listener itself holds only the retry count.
 */
#pragma once

#include <string>

#include "platform/services/AdInfo.h"
#include "platform/services/AdMediation.h"

namespace Quillon {

// Receives the mediation service's rewarded-video callbacks: the back-off after failed
// loads (as the interstitial's), and the one reward per video.
class RewardVideoListener {
 public:
  // Failed loads since the last fill. It has no upper bound here; Advertising::RetryDelay turns it
  // into a wait.
  int retryAttempt = 0;

  // Call it on the object that will stay in place, because the callbacks keep its address.
  void Register();

  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const platform::services::AdError& error);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const platform::services::AdError& error,
                                        const platform::services::AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const platform::services::AdReward& reward,
                                       const platform::services::AdInfo& adInfo);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
};

}  // namespace Quillon
