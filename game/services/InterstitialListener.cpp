/*
 * Turns the mediation service's interstitial events into new loads, Config flags and reported
 * actions. A fill clears the retry count and records the ad's value, while a failed load schedules
 * another try. A close or a failed display loads the next ad and ends the wait that
 * Interstitial::Show began. The handlers ignore the unit name and work on Interstitial's one
 * shared state.
 */
#include "game/services/InterstitialListener.h"

#include "game/config/Config.h"
#include "game/services/AdViewBehaviour.h"
#include "game/services/Advertising.h"
#include "game/services/Analytics.h"
#include "game/services/Interstitial.h"

namespace Quillon {

using platform::services::AdError;
using platform::services::AdInfo;
using platform::services::AdMediation;

// The callbacks capture a bare pointer to this listener, so it has to stay alive for as long as
// the service can call them. Interstitial's state owns it.
void InterstitialListener::Register() {
  platform::services::FullscreenAdCallbacks callbacks;
  callbacks.onLoaded = [this](const std::string& unit, const AdInfo& info) { OnInterstitialLoadedEvent(unit, info); };
  callbacks.onLoadFailed = [this](const std::string& unit, const AdError& e) { OnInterstitialLoadFailedEvent(unit, e); };
  callbacks.onDisplayed = [this](const std::string& unit, const AdInfo& info) {
    OnInterstitialDisplayedEvent(unit, info);
  };
  callbacks.onDisplayFailed = [this](const std::string& unit, const AdError& e, const AdInfo& info) {
    OnInterstitialAdFailedToDisplayEvent(unit, e, info);
  };
  callbacks.onClicked = [this](const std::string& unit, const AdInfo& info) { OnInterstitialClickedEvent(unit, info); };
  callbacks.onHidden = [this](const std::string& unit, const AdInfo& info) { OnInterstitialHiddenEvent(unit, info); };
  callbacks.onRevenuePaid = [this](const std::string& unit, const AdInfo& info) { OnAdRevenuePaidEvent(unit, info); };
  AdMediation::SetInterstitialCallbacks(std::move(callbacks));
}

void InterstitialListener::OnInterstitialLoadedEvent(const std::string&, const AdInfo& adInfo) {
  retryAttempt = 0;
  Advertising::SendAdAction("InsterstitialLoaded");
  // A revenue of 0.004 is stored as 4. A value of zero is stored as well, but not logged.
  Interstitial::loadedCPM = adInfo.revenue * 1000.0;
  if (Interstitial::loadedCPM > 0) Analytics::LogCPM(AdType::Interstitial, Interstitial::loadedCPM);
}

void InterstitialListener::OnInterstitialLoadFailedEvent(const std::string&, const AdError&) {
  // Counted before the delay is asked for, so a first failure passes 1 and a third in a row passes
  // 3. A fill in between brings the next failure back to 1.
  ++retryAttempt;
  Interstitial::LoadWithDelay(Advertising::RetryDelay(retryAttempt));
  Advertising::SendAdAction("InsterstitialLoadFailed");
}

void InterstitialListener::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {
  Config::ResetInterstitial();
  Advertising::SendAdAction("OpenInsterstitial");
  if (AdViewBehaviour* counters = AdViewBehaviour::Current()) counters->Increment(AdViewBehaviour::kIsWatchCount);
}

void InterstitialListener::OnInterstitialAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
  Interstitial::Load();
  // Show set this flag and the start of the match waits on it. An ad that never opened has no
  // close to clear it, so it is cleared here too.
  Config::shallWaitForinterstitial = false;
  Advertising::SendAdAction("InsterstitialDisplayFailed");
}

void InterstitialListener::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {
  Advertising::SendAdAction("ClickedInsterstitial");
  Config::ResetInterstitial();
}

void InterstitialListener::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
  Interstitial::Load();
  Config::ResetInterstitial();
  Config::shallWaitForinterstitial = false;
  Advertising::SendAdAction("HiddenInsterstitial");
}

void InterstitialListener::OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  // The count rises only when ReportRevenue returns true for the current impression id; Show sets
  // it back to zero.
  if (Advertising::ReportRevenue(Interstitial::paidTransactions, Interstitial::transactionID,
                                 "InterstitialRevenueRepeat", "Interstitial", adInfo, true))
    ++Interstitial::transactionRepeatCount;
}

}  // namespace Quillon
