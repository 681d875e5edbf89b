#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/services/AdTypes.h"
#include "game/services/RewardVideoListener.h"

namespace Quillon {

struct RewardVideoState {
  bool isInited = false;
  std::string adUnitID;
  double loadedCPM = 0;
  std::string transactionID;
  std::vector<std::string> paidTransactions;
  std::unique_ptr<RewardVideoListener> listener;
  RewardVideoType type = RewardVideoType::None;  // what the video on screen pays
  // No show yet: the first tap is never taken for a second one.
  float lastCallTime = -std::numeric_limits<float>::infinity();
};

// The rewarded video: the player asks for one to earn something (the type says what);
// a video watched to the end raises the ad reward event once, which the scene driver pays.
struct RewardVideo {
 private:
  static inline RewardVideoState state_;

 public:
  // A second tap inside this many seconds of engine time starts nothing.
  static constexpr float kDoubleTapSeconds = 3.0f;
  static constexpr const char* kNotAvailableAlert = "REWARD VIDEO\nIS NOT AVAILABLE\n<size=36>TRY AGAIN LATER</size>";

  static constexpr bool& isInited = state_.isInited;
  static constexpr std::string& adUnitID = state_.adUnitID;
  static constexpr double& loadedCPM = state_.loadedCPM;
  static constexpr std::string& transactionID = state_.transactionID;
  static constexpr std::vector<std::string>& paidTransactions = state_.paidTransactions;
  static constexpr RewardVideoType& type = state_.type;
  static constexpr float& lastCallTime = state_.lastCallTime;
  static RewardVideoListener* listener() { return state_.listener.get(); }

  static void Init(const std::string& id);
  static bool isAvailable();
  static void Load();
  static void Show(RewardVideoType rewardVideoType);
  static void LoadWithDelay(float delay);

  static void Reset() { state_ = RewardVideoState{}; }
};

}  // namespace Quillon
