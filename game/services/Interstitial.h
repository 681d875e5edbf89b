#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/services/InterstitialListener.h"

namespace Quillon {

struct InterstitialState {
  bool isInited = false;
  std::string adUnitID;
  double loadedCPM = 0;  // the loaded ad's revenue × 1000
  std::string transactionID;  // the impression on screen
  int transactionRepeatCount = 0;
  std::vector<std::string> paidTransactions;
  std::unique_ptr<InterstitialListener> listener;
};

// The interstitial: loaded once the mediation service is up, shown before some matches
// (Config::shallShowInterstitial), loaded again after every close or failure.
struct Interstitial {
 private:
  static inline InterstitialState state_;

 public:
  static constexpr bool& isInited = state_.isInited;
  static constexpr std::string& adUnitID = state_.adUnitID;
  static constexpr double& loadedCPM = state_.loadedCPM;
  static constexpr std::string& transactionID = state_.transactionID;
  static constexpr int& transactionRepeatCount = state_.transactionRepeatCount;
  static constexpr std::vector<std::string>& paidTransactions = state_.paidTransactions;
  static InterstitialListener* listener() { return state_.listener.get(); }

  static void Init(const std::string& id);
  static bool isAvailable();
  static void Load();
  // Nothing unless one is ready; otherwise it takes the screen and the start of the
  // match waits (Config::shallWaitForinterstitial) until it is closed.
  static void Show();
  static void LoadWithDelay(float delay);

  static void Reset() { state_ = InterstitialState{}; }
};

}  // namespace Quillon
