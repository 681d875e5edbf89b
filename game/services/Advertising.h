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
  // A failed load of either kind is tried again after 2, 4, 8, 16, 32 and then every 64
  // seconds: the seconds before the next load after `attempt` failures in a row.
  static constexpr int kMaxBackOffExponent = 6;
  static float RetryDelay(int attempt);

  static void SendBugTracker(const std::string& action, const std::string& label);

  // The revenue of one impression: reported once per impression identifier (a repeat is
  // sent as a diagnostic with repeatLabel and dropped, unless the remote switch turns the
  // guard off). The list keeps at most keep identifiers (0: all). With logRevenue the
  // social service also logs it as a purchase. True when the impression was a repeat.
  // A full list gives its oldest string to the new identifier; a list still filling takes
  // one of spareIDs when given, so reporting allocates nothing.
  static bool ReportRevenue(std::vector<std::string>& paidTransactions, const std::string& transactionID,
                            const char* repeatLabel, const char* placement, const platform::services::AdInfo& info,
                            bool logRevenue, std::size_t keep = 0, std::vector<std::string>* spareIDs = nullptr);

  // A fresh identifier for an impression.
  static std::string NewImpressionID();
  // The same, written over `into` (in its own room).
  static void NewImpressionID(std::string& into);
};

}  // namespace Quillon
