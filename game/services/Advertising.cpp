/*
 * Starts the kinds of advertisement once the mediation service is ready, and turns a paid
 * impression into revenue reports. Start-up takes its identifiers from QuillonBit and sets
 * areAdsInitialized there, so a later ready report just shows the banner. ReportRevenue works on a
 * list owned by the caller, whose identifiers come from NewImpressionID. Diagnostics go through
 * the EventManager and are dropped when there is none.
 */
#include "game/services/Advertising.h"

#include <algorithm>
#include <cmath>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/services/Analytics.h"
#include "game/services/Banner.h"
#include "game/services/Interstitial.h"
#include "game/services/RewardVideo.h"
#include "game/services/QuillonBit.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/services/AdMediation.h"
#include "platform/services/SecondAttributionService.h"
#include "platform/time/Random.h"

namespace Quillon {

using platform::services::AdInfo;
using platform::services::AdMediation;

void Advertising::SendAdAction(const std::string& action) {
  if (EventManager* bus = EventManager::Instance()) bus->SendAnalyticsEvent(AnalyticsType::AdAction, action, "", 0);
}

void Advertising::SendBugTracker(const std::string& action, const std::string& label) {
  if (EventManager* bus = EventManager::Instance()) bus->SendAnalyticsEvent(AnalyticsType::BugTracker, action, label, 0);
}

// The exponent is held within 0 to 6: attempt 3 gives 8 seconds, attempt 9 gives 64, and 0 or less
// gives 1.
float Advertising::RetryDelay(int attempt) { return std::ldexp(1.0f, std::clamp(attempt, 0, kMaxBackOffExponent)); }

bool Advertising::ReportRevenue(std::vector<std::string>& paidTransactions, const std::string& transactionID,
                                const char* repeatLabel, const char* placement,
                                const platform::services::AdInfo& info, bool logRevenue, std::size_t keep,
                                std::vector<std::string>* spareIDs) {
  const bool repeat =
      std::find(paidTransactions.begin(), paidTransactions.end(), transactionID) != paidTransactions.end();
  if (repeat) {
    SendBugTracker(kMediationShortName, repeatLabel);
    // With the guard switched off a repeat goes on: its identifier is entered again and its
    // revenue sent again, yet the result is still true.
    if (!Config::disableAdRevenueRepeatPrevention) return true;
  }
  // With keep at 3 and a, b, c stored, the rotation gives b, c, a, and the new identifier then
  // overwrites a.
  if (keep > 0 && paidTransactions.size() >= keep) {
    // The oldest goes; its string takes the new identifier.
    std::rotate(paidTransactions.begin(), paidTransactions.begin() + 1, paidTransactions.end());
    while (paidTransactions.size() > keep) paidTransactions.erase(paidTransactions.begin());
    paidTransactions.back().assign(transactionID);
  } else if (spareIDs && !spareIDs->empty()) {
    // Moving the spare string keeps its reserved room, so the assignment needs no new memory while
    // the identifier fits.
    std::string id = std::move(spareIDs->back());
    spareIDs->pop_back();
    id.assign(transactionID);
    paidTransactions.push_back(std::move(id));
  } else {
    paidTransactions.push_back(transactionID);
  }
  if (logRevenue) Analytics::LogRevenue(info.revenue, "USD", info.adUnitIdentifier);
  Analytics::SendAdRevenue(info, placement, transactionID);
  return repeat;
}

void Advertising::OnMediationInitialized() {
  QuillonBit* bit = QuillonBit::Instance();
  if (!bit) {
    // The start-up component went (a scene load) before the service answered; the next
    // one starts the advertising again.
    platform::Log::Info("ads: the mediation service is up, but no service start-up is there to take it");
    return;
  }
  AdMediation::SetUserId(bit->userID);
  if (bit->areAdsInitialized) {
    SendBugTracker(kMediationShortName, "InitRepeat");
    Banner::Show();
    return;
  }
  // Subscribed before the kinds start, so the second attribution service is in place for their
  // first impression.
  AdMediation::SubscribeImpressions("secondAttribution", [](platform::services::AdFormat, const AdInfo& adInfo) {
    platform::services::SecondAttributionService::OnAdImpression(adInfo);
  });
  Interstitial::Init(bit->interstitialID);
  Banner::Init(bit->bannerID);
  RewardVideo::Init(bit->rewardedID);
  bit->areAdsInitialized = true;
  // Comes after Banner::Init, which stores the ad unit that Show passes on.
  Banner::Show();
}

std::string Advertising::NewImpressionID() {
  std::string id;
  NewImpressionID(id);
  return id;
}

void Advertising::NewImpressionID(std::string& into) {
  // How many impressions a run sees depends on fills and timing: their identifiers must
  // not move what a seed replays.
  platform::RandomSideStream ownDraws;
  Utilities::GenerateUserID(into);
}

}  // namespace Quillon
