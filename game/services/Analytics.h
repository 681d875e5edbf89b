#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/services/AdTypes.h"
#include "platform/services/AdInfo.h"
#include "platform/services/AttributionService.h"

namespace Quillon {

// What Analytics keeps for the process: the price statistics of loaded advertisements
// per AdType (indexed by its value) and whether the analytics service lists this build.
struct AnalyticsState {
  static constexpr std::size_t kAdTypes = 4;
  std::array<float, kAdTypes> minCPM{};
  std::array<float, kAdTypes> maxCPM{};
  std::array<float, kAdTypes> averageCPM{};
  std::array<int, kAdTypes> saveCount{};
  bool isInited = false;
  // The ad revenue record, filled anew for every impression paid: its strings keep their room.
  platform::services::AttributionAdRevenue adRevenue{platform::services::AttributionService::kAdRevenueSourceMediation};
};

// The game's one way to the analytics service and the two attribution services, and the
// keeper of the CPM logs (lowest, highest and mean value per thousand views of the loaded
// interstitials and rewarded videos, stored in the profile).
struct Analytics {
 private:
  static inline AnalyticsState state_;

 public:
  static constexpr std::array<float, AnalyticsState::kAdTypes>& minCPM = state_.minCPM;
  static constexpr std::array<float, AnalyticsState::kAdTypes>& maxCPM = state_.maxCPM;
  static constexpr std::array<float, AnalyticsState::kAdTypes>& averageCPM = state_.averageCPM;
  static constexpr std::array<int, AnalyticsState::kAdTypes>& saveCount = state_.saveCount;
  // The analytics service's builds list the running version.
  static constexpr bool& isInited = state_.isInited;

  static void Init();
  static void Reset() { state_ = AnalyticsState{}; }

  static void SendDesignEvent(const std::string& eventName);
  static void SendDesignEvent(const std::string& eventName, float eventValue);
  // "Level_" and the league number in three digits.
  static std::string ProgressionName(int league);
  static void SendStartProgressionEvent(int league);
  static void SendCompleteProgressionEvent(int league);
  static void SendFailProgressionEvent(int league);

  // The attribution service's game event, and for a few of them a progression event and a
  // milestone of the second attribution service.
  static void SendNexaGameEvent(const std::string& category, const std::string& type, const std::string& action,
                                int value);
  // Only the game event, with the value as given.
  static void SendNexaGameEvent(const std::string& category, const std::string& type, const std::string& action,
                                const std::string& value);
  static void SendNexaProgressionEvent(const std::string& type, int value);
  // The player's start level reached the highest character level.
  static void SendNexaAllCharactersUnlockedEvent(int level);
  // Sent unless the attribution service was switched off for good.
  static void TrackNexaEvent(const platform::services::AttributionEvent& event);
  static void TrackZenkaEvent(const std::string& eventName, int eventValue);

  // Advertising's reports.
  static void SendAdRevenue(const platform::services::AdInfo& adInfo, const std::string& placement,
                            const std::string& transactionID);
  static void LogRevenue(double revenue, const std::string& currency, const std::string& adUnitID);
  static void LogCPM(AdType adType, double value);
  static void InitializeCPMLogs();

  // Custom dimensions: 01 the build, 02 the A/B cohort, 03 the interstitial cohort.
  static void SetDimensions();
  static void SetCohortDimension(const std::string& dimension, int num);
  static void SetBuildDimension();
  static void SetBuildDimension(const std::string& buildDimension);

  // The analytics service's remote configuration is in force.
  static void RemoteConfigsDidUpdate();
  static void SetKovaRemoteConfigCohorts(const std::string& enabledCohorts);

  // The stored keys of a CPM log ("MinCPM_" + the type's name, ...).
  static std::string MinCPMKey(AdType adType);
  static std::string MaxCPMKey(AdType adType);
  static std::string AverageCPMKey(AdType adType);
  static std::string SaveCountCPMKey(AdType adType);
};

}  // namespace Quillon
