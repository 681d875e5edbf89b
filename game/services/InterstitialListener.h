#pragma once

#include <string>

#include "platform/services/AdInfo.h"
#include "platform/services/AdMediation.h"

namespace Quillon {

// Receives the mediation service's interstitial callbacks. A failed load is tried again
// after 2, 4, 8, 16, 32 and then every 64 seconds; any fill starts the count again.
class InterstitialListener {
 public:
  int retryAttempt = 0;

  // Hands the service this listener's callbacks.
  void Register();

  void OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const platform::services::AdError& error);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const platform::services::AdError& error,
                                            const platform::services::AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
};

}  // namespace Quillon
