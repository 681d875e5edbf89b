/*
 * Keeps one full-screen ad unit loaded and puts it on screen. Init registers the listener before
 * the first Load, so that load's result has a receiver; the listener then asks for later loads, at
 * once or through LoadWithDelay. The static names are references into one state object, which the
 * listener reads and writes too.
 */
#include "game/services/Interstitial.h"

#include "game/config/Config.h"
#include "game/services/AdViewBehaviour.h"
#include "game/services/Advertising.h"
#include "platform/core/MainThread.h"
#include "platform/services/AdMediation.h"

namespace Quillon {

using platform::services::AdMediation;

void Interstitial::Init(const std::string& id) {
  if (isInited) {
    Advertising::SendBugTracker("Interstitial", "InitRepeat");
    return;
  }
  transactionID = Advertising::NewImpressionID();
  paidTransactions.clear();
  adUnitID = id;
  state_.listener = std::make_unique<InterstitialListener>();
  state_.listener->Register();
  isInited = true;
  Load();
}

bool Interstitial::isAvailable() {
  return isInited && AdMediation::isInitialized() && AdMediation::IsInterstitialReady(adUnitID);
}

void Interstitial::Load() { AdMediation::LoadInterstitial(adUnitID); }

void Interstitial::Show() {
  if (!isAvailable()) return;
  // A new id for each show keeps this impression's revenue apart from the last one's, and the
  // repeat count starts again with it.
  transactionID = Advertising::NewImpressionID();
  transactionRepeatCount = 0;
  AdMediation::ShowInterstitial(adUnitID, "Interstitial");
  Config::shallWaitForinterstitial = true;
  Advertising::SendAdAction("RequestInsterstitial");
  Config::ResetInterstitial();
  if (AdViewBehaviour* counters = AdViewBehaviour::Current()) counters->Increment(AdViewBehaviour::kIsRequestCount);
}

void Interstitial::LoadWithDelay(float delay) {
  // A load asked for before a reset is dropped with the process's other pending work.
  platform::MainThread::PostAfter([] { Load(); }, delay);
}

}  // namespace Quillon
