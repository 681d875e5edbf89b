#pragma once

#include <string>
#include <vector>

#include "platform/services/AdInfo.h"

namespace Quillon {

struct BannerState {
  bool isInited = false;
  std::string adUnitID;
  double loadedCPM = 0;
  std::string transactionID;
  std::vector<std::string> paidTransactions;  // the latest kKeptTransactions
  // Made at Init for the list to fill from, so that paying a banner allocates nothing.
  std::vector<std::string> spareTransactionIDs;
  bool canShow = false;  // the game wants the banner on screen
};

// The banner at the bottom of the screen: shown from start-up on, hidden where the game
// needs the room. Every load (and every refresh while shown) is a new impression.
struct Banner {
 private:
  static inline BannerState state_;

 public:
  static constexpr std::size_t kKeptTransactions = 30;
  static constexpr std::size_t kTransactionIDRoom = 24;  // an identifier is 16 characters

  static constexpr bool& isInited = state_.isInited;
  static constexpr std::string& adUnitID = state_.adUnitID;
  static constexpr double& loadedCPM = state_.loadedCPM;
  static constexpr std::string& transactionID = state_.transactionID;
  static constexpr std::vector<std::string>& paidTransactions = state_.paidTransactions;
  static constexpr bool& canShow = state_.canShow;

  static void Init(const std::string& id);
  static void Show();
  static void Hide();

  static void OnBannerAdLoadedEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);
  static void OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::services::AdInfo& adInfo);

  static void Reset() { state_ = BannerState{}; }
};

}  // namespace Quillon
