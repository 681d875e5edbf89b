#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/services/AdInfo.h"

namespace Quillon {

// What the three kinds of advertisement share: the start-up once the mediation service
// reports that it is ready, their analytics events, and the revenue report that counts
// an impression once.
class Advertising {
 public:
  // The mediation service's short name, the action of its diagnostics events.
  static constexpr const char* kMediationShortName = "Mediation";

  // The mediation service is initialised: hand it the user, subscribe the second
  // attribution service to its impressions, start the three kinds and show the banner
  // (only the banner again when the service start-up had started them already).
  static void OnMediationInitialized();

  static void SendAdAction(const std::string& action);
  static void SendBugTracker(const std::string& action, const std::string& label);

  // The revenue of one impression: reported once per impression identifier (a repeat is
  // sent as a diagnostic with repeatLabel and dropped, unless the remote switch turns the
  // guard off). The list keeps at most keep identifiers (0: all). With logRevenue the
  // social service also logs it as a purchase.
  static void ReportRevenue(std::vector<std::string>& paidTransactions, const std::string& transactionID,
                            const char* repeatLabel, const char* placement, const platform::services::AdInfo& info,
                            bool logRevenue, std::size_t keep = 0);

  // A fresh identifier for an impression.
  static std::string NewImpressionID();
};

}  // namespace Quillon
