/*
 * Follows a rewarded video from load to payout. A fill clears the retry count, stores the ad's
 * value and refreshes the buttons, while a failed load schedules another try through
 * RewardVideo::LoadWithDelay. A close or a failed display only loads the next ad; the payout hangs
 * on the separate reward event. RewardVideo::type links the two classes: Show sets it, and the
 * reward handler pays it and clears it.
 */
#include "game/services/RewardVideoListener.h"

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/services/AdViewBehaviour.h"
#include "game/services/Advertising.h"
#include "game/services/Analytics.h"
#include "game/services/RewardVideo.h"

namespace Quillon {

using platform::services::AdError;
using platform::services::AdInfo;
using platform::services::AdMediation;
using platform::services::AdReward;

// Each callback forwards to the handler of this very object through a bare pointer, so the
// listener must outlive its registration. RewardVideo's state holds it.
void RewardVideoListener::Register() {
  platform::services::FullscreenAdCallbacks callbacks;
  callbacks.onLoaded = [this](const std::string& unit, const AdInfo& info) { OnRewardedAdLoadedEvent(unit, info); };
  callbacks.onLoadFailed = [this](const std::string& unit, const AdError& e) { OnRewardedAdLoadFailedEvent(unit, e); };
  callbacks.onDisplayed = [this](const std::string& unit, const AdInfo& info) { OnRewardedAdDisplayedEvent(unit, info); };
  callbacks.onDisplayFailed = [this](const std::string& unit, const AdError& e, const AdInfo& info) {
    OnRewardedAdFailedToDisplayEvent(unit, e, info);
  };
  callbacks.onClicked = [this](const std::string& unit, const AdInfo& info) { OnRewardedAdClickedEvent(unit, info); };
  callbacks.onHidden = [this](const std::string& unit, const AdInfo& info) { OnRewardedAdHiddenEvent(unit, info); };
  callbacks.onReceivedReward = [this](const std::string& unit, const AdReward& reward, const AdInfo& info) {
    OnRewardedAdReceivedRewardEvent(unit, reward, info);
  };
  callbacks.onRevenuePaid = [this](const std::string& unit, const AdInfo& info) { OnAdRevenuePaidEvent(unit, info); };
  AdMediation::SetRewardedCallbacks(std::move(callbacks));
}

void RewardVideoListener::OnRewardedAdLoadedEvent(const std::string&, const AdInfo& adInfo) {
  retryAttempt = 0;
  Advertising::SendAdAction("DidLoadRV");
  // A revenue of 0.02 is stored as 20. The value is written before the refresh goes out, so a
  // receiver that reads it sees the new ad's and not the zero left by Load.
  RewardVideo::loadedCPM = adInfo.revenue * 1000.0;
  if (Bus()) Bus()->SendEvent(UIRefreshType::RefreshMergeRewardVideoButtons);
  if (RewardVideo::loadedCPM > 0) Analytics::LogCPM(AdType::RewardVideo, RewardVideo::loadedCPM);
}

void RewardVideoListener::OnRewardedAdLoadFailedEvent(const std::string&, const AdError&) {
  // Raised first, so the delay is asked for attempt 1 after the first failure and attempt 2 after
  // the second, until a fill sets the count to 0.
  ++retryAttempt;
  RewardVideo::LoadWithDelay(Advertising::RetryDelay(retryAttempt));
  Advertising::SendAdAction("FailedToLoadRV");
}

void RewardVideoListener::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
  if (Bus()) Bus()->SendEvent(UIRefreshType::RefreshMergeRewardVideoButtons);
  Advertising::SendAdAction(std::string("DisplayedRV") + RewardVideoTypeName(RewardVideo::type));
}

void RewardVideoListener::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
  RewardVideo::Load();
  Advertising::SendAdAction(std::string("FailedToDisplayRV") + RewardVideoTypeName(RewardVideo::type));
}

void RewardVideoListener::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

// Closing pays nothing by itself. A video closed without a reward event leaves the type set, and
// the next Show overwrites it.
void RewardVideoListener::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
  RewardVideo::Load();
  Advertising::SendAdAction(std::string("HideRV") + RewardVideoTypeName(RewardVideo::type));
}

void RewardVideoListener::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {
  // Copied up front, so the event, the action's name and the test below all use one value.
  const RewardVideoType paid = RewardVideo::type;
  if (paid == RewardVideoType::None) {
    // The network reported one video's reward twice: it pays once.
    Advertising::SendBugTracker(Advertising::kMediationShortName, "RewardRepeat");
    return;
  }
  Config::ResetInterstitial();
  if (Bus()) Bus()->SendAdRewardEvent(paid);
  // An AchievementClaim video is paid and counted like the others; only this action is left out
  // for it.
  if (paid != RewardVideoType::AchievementClaim) Advertising::SendAdAction(std::string("AwardRV") + RewardVideoTypeName(paid));
  if (AdViewBehaviour* counters = AdViewBehaviour::Current()) counters->Increment(AdViewBehaviour::kRvWatchCount);
  // This marks the video as paid: a second reward report finds None and takes the early return
  // above. Without it the same video would pay again.
  RewardVideo::type = RewardVideoType::None;
}

void RewardVideoListener::OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  Advertising::ReportRevenue(RewardVideo::paidTransactions, RewardVideo::transactionID, "RewardRevenueRepeat",
                             "Rewarded", adInfo, true);
}

}  // namespace Quillon
