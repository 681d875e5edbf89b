/*
 * Drives the banner through the mediation service and its callbacks. Init comes first, because it
 * stores the ad unit that Show and Hide pass on. A load then sets the identifier and price of the
 * impression, and a payment is reported under the identifier held at that time.
 */
#include "game/services/Banner.h"

#include "game/services/Advertising.h"
#include "platform/services/AdMediation.h"

namespace Quillon {

using platform::services::AdMediation;

void Banner::Init(const std::string& id) {
  if (isInited) {
    Advertising::SendBugTracker("Banner", "InitRepeat");
    return;
  }
  Advertising::NewImpressionID(state_.transactionID);
  paidTransactions.clear();
  paidTransactions.reserve(kKeptTransactions);
  state_.spareTransactionIDs.resize(kKeptTransactions);
  // Inside this loop id is a spare string that hides the parameter, which is in view again just
  // after it.
  for (std::string& id : state_.spareTransactionIDs) id.reserve(kTransactionIDRoom);
  adUnitID = id;
  platform::services::BannerCallbacks callbacks;
  callbacks.onLoaded = &Banner::OnBannerAdLoadedEvent;
  callbacks.onRevenuePaid = &Banner::OnAdRevenuePaidEvent;
  AdMediation::SetBannerCallbacks(std::move(callbacks));
  AdMediation::CreateBanner(adUnitID, platform::services::BannerPosition::BottomCenter);
  AdMediation::SetBannerBackgroundColor(adUnitID, platform::Color(0.5f, 0.5f, 0.5f, 1.0f));
  isInited = true;
}

void Banner::Show() {
  canShow = true;
  AdMediation::ShowBanner(adUnitID);
}

void Banner::Hide() {
  canShow = false;
  AdMediation::HideBanner(adUnitID);
}

void Banner::OnBannerAdLoadedEvent(const std::string&, const platform::services::AdInfo& adInfo) {
  Advertising::NewImpressionID(state_.transactionID);
  // Revenue is per impression, so 0.002 gives 2 per thousand.
  loadedCPM = adInfo.revenue * 1000.0;
  // A load that arrives after Hide must not bring the banner back.
  if (canShow) AdMediation::ShowBanner(adUnitID);
}

void Banner::OnAdRevenuePaidEvent(const std::string&, const platform::services::AdInfo& adInfo) {
  // A banner's impressions are no purchases: the social service does not log them.
  Advertising::ReportRevenue(paidTransactions, transactionID, "BannerRevenueRepeat", "Banner", adInfo, false,
                             kKeptTransactions, &state_.spareTransactionIDs);
}

}  // namespace Quillon
