/*
 * Sends the game's events to an analytics service and two attribution services, and keeps running
 * price statistics of loaded advertisements. Init starts the analytics service, hooks up the
 * remote configuration and loads the stored statistics. A game event with a number is turned into
 * text for the first attribution service, and may then raise a progression event there and a
 * milestone in the second. The remote configuration callback stores its values in Config and
 * SpecialOfferController before it tells the game. The statistics and the reused ad revenue record
 * live in state_.
 */
#include "game/services/Analytics.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/progression/SpecialOfferController.h"
#include "game/services/QuillonBit.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/SecondAttributionService.h"
#include "platform/services/SocialService.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;
using platform::services::AnalyticsService;
using platform::services::AttributionAdRevenue;
using platform::services::AttributionEvent;
using platform::services::AttributionService;
using platform::services::SecondAttributionService;

namespace {

// The attribution event tokens are the operator's: one per role, from the settings.
AttributionEvent EventFor(const char* role) {
  // A role without a setting gives an event with an empty token.
  return AttributionEvent(platform::Settings::GetString(std::string("attribution.eventTokens.") + role, ""));
}

// Pads to at least three digits and cuts nothing off: 7 gives "007" and 1234 gives "1234".
std::string ThreeDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", value);
  return text;
}

std::string UserID() {
  // Before the start-up component exists, or after it has gone, the stored identifier stands in.
  if (const QuillonBit* bit = QuillonBit::Instance()) return bit->userID;
  return PlayerPrefs::GetString("UserID", "");
}

// Every attribution event names the player and the version first installed.
void AddPlayer(platform::services::CallbackParameters& parameters) {
  // The start-up component's copy, read in place: no string is made for it.
  if (const QuillonBit* bit = QuillonBit::Instance()) {
    parameters.Add("user_id", bit->userID);
    return;
  }
  parameters.Add("user_id", UserID());
}

// The enum value is the array index, so a new AdType must stay below AnalyticsState::kAdTypes.
std::size_t Slot(AdType adType) { return static_cast<std::size_t>(adType); }

// Must name the same types as kLoggedTypes: one accepted here but absent there would be logged
// without its stored statistics ever being loaded.
bool HasCPMLog(AdType adType) { return adType == AdType::RewardVideo || adType == AdType::Interstitial; }

constexpr AdType kLoggedTypes[] = {AdType::RewardVideo, AdType::Interstitial};

}  // namespace

void Analytics::Init() {
  // The service lives for the process; a scene reloaded runs this again, and must not
  // hear the remote configuration twice.
  const bool firstInProcess = !AnalyticsService::initializeRequested();
  // Must follow the reading of firstInProcess, which asks whether an initialization was requested
  // before this one.
  AnalyticsService::Initialize();
  if (firstInProcess) AnalyticsService::SubscribeRemoteConfigsUpdated(&Analytics::RemoteConfigsDidUpdate);
  SendDesignEvent("GameLaunch:" + Config::initialVersion());
  InitializeCPMLogs();
  const std::vector<std::string> builds = AnalyticsService::builds();
  // True when the service lists the running version, so false after Init does not mean that Init
  // failed to run.
  isInited = std::find(builds.begin(), builds.end(), Config::currentVersion()) != builds.end();
}

void Analytics::SendDesignEvent(const std::string& eventName) { AnalyticsService::DesignEvent(eventName); }

void Analytics::SendDesignEvent(const std::string& eventName, float eventValue) {
  AnalyticsService::DesignEvent(eventName, eventValue);
}

std::string Analytics::ProgressionName(int league) { return "Level_" + ThreeDigits(league); }

void Analytics::SendStartProgressionEvent(int league) {
  AnalyticsService::ProgressionEvent(AnalyticsService::ProgressionStatus::Start, ProgressionName(league));
}

void Analytics::SendCompleteProgressionEvent(int league) {
  AnalyticsService::ProgressionEvent(AnalyticsService::ProgressionStatus::Complete, ProgressionName(league));
}

void Analytics::SendFailProgressionEvent(int league) {
  AnalyticsService::ProgressionEvent(AnalyticsService::ProgressionStatus::Fail, ProgressionName(league));
}

void Analytics::SendNexaGameEvent(const std::string& category, const std::string& type, const std::string& action,
                                  int value) {
  // Type "League" with value 7 is sent as "League-007", while 0 or less is sent as an empty value.
  // The conditional yields a std::string, which selects the text overload; an int here would call
  // this method again.
  SendNexaGameEvent(category, type, action, value > 0 ? type + "-" + ThreeDigits(value) : std::string());

  if (category == "Match") {
    if ((type == "Match" || type == "League") && action == "Complete") SendNexaProgressionEvent(type, value);
    // Only the completion of the last step completes the guided match: its start and a
    // skip during it carry the same step number.
    if (type == "Tutorial" && action == "Complete" && value == 4) {
      AttributionEvent event = EventFor("tutorialComplete");
      AddPlayer(event.callbackParameters);
      event.AddCallbackParameter("install_version", Config::initialVersion());
      Utilities::AddCohorts(event.callbackParameters);
      TrackNexaEvent(event);
    }
  }

  // Milestones of the second attribution service.
  if (category == "Merge" && type == "PlayerStartLevel") {
    // The level goes into the name, as in "PlayerLevel_012", and the 0 makes TrackZenkaEvent send
    // the name without a value.
    TrackZenkaEvent("PlayerLevel_" + ThreeDigits(value), 0);
  } else if (category == "Match" && type == "Match" && action == "Complete") {
    // Unlike the league below, the match number travels as the value, so all matches share the
    // name "MatchComplete".
    TrackZenkaEvent(type + "Complete", value);
  } else if (category == "Match" && type == "League" && action == "Complete") {
    TrackZenkaEvent(type + "Complete_" + ThreeDigits(value), 0);
  } else if (category == "Match" && type == "Tutorial" && action == "Complete") {
    // Step 2 gives "TutorialStep_002"; step 4 is the last and gives "TutorialComplete" instead.
    TrackZenkaEvent(value == 4 ? std::string("TutorialComplete") : "TutorialStep_" + ThreeDigits(value), 0);
  } else if (category == "Match" && type == "Tutorial" && action == "Skip") {
    TrackZenkaEvent("TutorialSkip", value);
  }
}

void Analytics::SendNexaGameEvent(const std::string& category, const std::string& type, const std::string& action,
                                  const std::string& value) {
  AttributionEvent event = EventFor("gameEvent");
  AddPlayer(event.callbackParameters);
  event.AddCallbackParameter("event_category", category);
  event.AddCallbackParameter("event_type", type);
  event.AddCallbackParameter("event_action", action);
  event.AddCallbackParameter("event_value", value);
  event.AddCallbackParameter("install_version", Config::initialVersion());
  Utilities::AddCohorts(event.callbackParameters);
  TrackNexaEvent(event);
}

void Analytics::SendNexaProgressionEvent(const std::string& type, int value) {
  // Any type but "League" takes the match token, so the caller must filter the types first.
  AttributionEvent event = EventFor(type == "League" ? "leagueProgression" : "matchProgression");
  AddPlayer(event.callbackParameters);
  event.AddCallbackParameter("event_value", type + "-" + ThreeDigits(value));
  event.AddCallbackParameter("install_version", Config::initialVersion());
  Utilities::AddCohorts(event.callbackParameters);
  TrackNexaEvent(event);
}

void Analytics::SendNexaAllCharactersUnlockedEvent(int level) {
  AttributionEvent event = EventFor("allCharactersUnlocked");
  AddPlayer(event.callbackParameters);
  event.AddCallbackParameter("install_version", Config::initialVersion());
  event.AddCallbackParameter("event_value", "PlayerStartLevel-" + ThreeDigits(level));
  Utilities::AddCohorts(event.callbackParameters);
  TrackNexaEvent(event);
}

void Analytics::TrackNexaEvent(const AttributionEvent& event) {
  // Checked here once for the events, so the senders can build theirs without asking.
  if (Config::didNexaExpire) return;
  AttributionService::TrackEvent(event);
}

void Analytics::TrackZenkaEvent(const std::string& eventName, int eventValue) {
  SecondAttributionService* zenka = SecondAttributionService::Instance();
  if (!zenka) return;
  // Zero or less means that there is no value to send, so a real count of 0 cannot be told from
  // none.
  if (eventValue <= 0) {
    zenka->SendEvent(eventName);
  } else {
    zenka->SendEvent(eventName, std::to_string(eventValue));
  }
}

void Analytics::SendAdRevenue(const platform::services::AdInfo& adInfo, const std::string& placement,
                              const std::string& transactionID) {
  // The record still holds the previous impression, so every field that can differ must be
  // assigned again below. Assigning into the strings reuses their room.
  AttributionAdRevenue& record = state_.adRevenue;
  record.source.assign(AttributionService::kAdRevenueSourceMediation);
  record.revenue = adInfo.revenue;
  record.currency.assign("USD");
  record.adRevenueNetwork.assign(adInfo.networkName);
  record.adRevenueUnit.assign(adInfo.adUnitIdentifier);
  record.adRevenuePlacement.assign(placement);
  // Without this the parameters would pile up from one impression to the next.
  record.callbackParameters.Clear();
  AddPlayer(record.callbackParameters);
  record.AddCallbackParameter("install_version", Config::initialVersion());
  Utilities::AddCohorts(record.callbackParameters);
  // The identifier is an extra: with the switch set or an empty identifier, the revenue is still
  // reported, just without these two parameters.
  if (!Config::disableNexaAdTransaction && !transactionID.empty()) {
    record.AddCallbackParameter("event_type", "transaction");
    record.AddCallbackParameter("event_value", transactionID);
  }
  // Ad revenue does not pass through TrackNexaEvent, so it needs its own check of the switch.
  if (Config::didNexaExpire) return;
  AttributionService::TrackAdRevenue(record);
}

void Analytics::LogRevenue(double revenue, const std::string& currency, const std::string& adUnitID) {
  using platform::services::SocialService;
  SocialService::LogPurchase(revenue, currency,
                             {{SocialService::kParameterNumItems, 1}, {SocialService::kParameterContentId, adUnitID}});
}

// These names are the keys in the player's profile: a changed prefix or type name would leave the
// statistics saved so far unread.
std::string Analytics::MinCPMKey(AdType adType) { return std::string("MinCPM_") + AdTypeName(adType); }
std::string Analytics::MaxCPMKey(AdType adType) { return std::string("MaxCPM_") + AdTypeName(adType); }
std::string Analytics::AverageCPMKey(AdType adType) { return std::string("AverageCPM_") + AdTypeName(adType); }
std::string Analytics::SaveCountCPMKey(AdType adType) { return std::string("SaveCountCPM_") + AdTypeName(adType); }

void Analytics::InitializeCPMLogs() {
  // The rewarded video's minimum stands for the whole set: they are written together.
  const bool stored = PlayerPrefs::HasKey(MinCPMKey(AdType::RewardVideo));
  for (AdType adType : kLoggedTypes) {
    const std::size_t slot = Slot(adType);
    // The defaults cover a key missing from an otherwise stored set and match the start values of
    // a new one.
    if (stored) {
      minCPM[slot] = PlayerPrefs::GetFloat(MinCPMKey(adType), 100.0f);
      maxCPM[slot] = PlayerPrefs::GetFloat(MaxCPMKey(adType), 0.0f);
      averageCPM[slot] = PlayerPrefs::GetFloat(AverageCPMKey(adType), 0.0f);
      saveCount[slot] = PlayerPrefs::GetInt(SaveCountCPMKey(adType), 0);
    } else {
      // The start values lie at opposite ends so that the first price can move both: a CPM of 12
      // lowers the minimum from 100 and raises the maximum from 0.
      minCPM[slot] = 100.0f;
      maxCPM[slot] = 0.0f;
      averageCPM[slot] = 0.0f;
      saveCount[slot] = 0;
      PlayerPrefs::SetFloat(MinCPMKey(adType), minCPM[slot]);
      PlayerPrefs::SetFloat(MaxCPMKey(adType), maxCPM[slot]);
      PlayerPrefs::SetFloat(AverageCPMKey(adType), averageCPM[slot]);
      PlayerPrefs::SetInt(SaveCountCPMKey(adType), saveCount[slot]);
    }
  }
}

void Analytics::LogCPM(AdType adType, double value) {
  // None and Banner have slots in the arrays but no stored log, so they leave before anything is
  // changed.
  if (!HasCPMLog(adType)) {
    platform::Log::Debug("no CPM log for ", AdTypeName(adType));
    return;
  }
  const std::size_t slot = Slot(adType);
  const float cpm = static_cast<float>(value);
  if (cpm < minCPM[slot]) {
    minCPM[slot] = cpm;
    PlayerPrefs::SetFloat(MinCPMKey(adType), cpm);
  }
  if (cpm > maxCPM[slot]) {
    maxCPM[slot] = cpm;
    PlayerPrefs::SetFloat(MaxCPMKey(adType), cpm);
  }
  const int oldCount = saveCount[slot];
  // The count stops at the largest int, as adding one more would overflow.
  const int count = oldCount < std::numeric_limits<int>::max() ? oldCount + 1 : oldCount;
  // The old mean times the old count restores the sum: a mean of 4 over 3 loads and a new 8 give
  // (4 * 3 + 8) / 4 = 5. With no loads yet, the mean becomes the new price itself.
  averageCPM[slot] = (averageCPM[slot] * static_cast<float>(oldCount) + cpm) / static_cast<float>(count);
  saveCount[slot] = count;
  PlayerPrefs::SetInt(SaveCountCPMKey(adType), count);
  PlayerPrefs::SetFloat(AverageCPMKey(adType), averageCPM[slot]);
}

void Analytics::SetDimensions() {
  // Without an A/B cohort neither dimension is set, even when the cohort list has a third entry.
  if (Config::abCohort.empty()) return;
  AnalyticsService::SetCustomDimension02(Config::abCohort);
  // The size check guards the index. Two characters of the third entry are sent, so "abc" becomes
  // "ab", and a shorter entry goes whole.
  if (Config::cohorts.size() > 2) AnalyticsService::SetCustomDimension03(Config::cohorts[2].substr(0, 2));
}

void Analytics::SetCohortDimension(const std::string& dimension, int num) {
  // Numbers other than 2 and 3 are ignored; dimension 01 belongs to SetBuildDimension.
  if (num == 3) {
    AnalyticsService::SetCustomDimension03(dimension);
  } else if (num == 2) {
    AnalyticsService::SetCustomDimension02(dimension);
  }
}

void Analytics::SetBuildDimension() { AnalyticsService::SetCustomDimension01(Config::initialVersion()); }

void Analytics::SetBuildDimension(const std::string& buildDimension) {
  AnalyticsService::SetCustomDimension01(buildDimension);
}

void Analytics::RemoteConfigsDidUpdate() {
  const std::string offer = AnalyticsService::GetRemoteConfigsValueAsString("rv_cpm_offer", "0");
  // The conversion sets errno on a range error but does not clear it on success, so an old error
  // would otherwise spoil a good value.
  errno = 0;
  char* end = nullptr;
  const double floor = std::strtod(offer.c_str(), &end);
  // The whole text must be one finite number: "0.5" is taken, while "", "0.5x", "1e999" and "inf"
  // fall back to 0.
  if (end == offer.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(floor)) {
    platform::Log::Warning("remote value rv_cpm_offer \"", offer, "\" is not a number; the offer floor is 0");
    SpecialOfferController::specialOfferCPMFloor = 0;
  } else {
    SpecialOfferController::specialOfferCPMFloor = floor;
  }
  SetKovaRemoteConfigCohorts(AnalyticsService::GetRemoteConfigsValueAsString("enabled_cohorts", ""));
  // Set after the floor and the cohorts and before the event, so a listener that reacts to
  // CheckRemoteConfig finds all of them in place. Without an EventManager the flag still records
  // that the values came.
  Config::plenRemoteConfigReady = true;
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(GameEventType::CheckRemoteConfig);
}

void Analytics::SetKovaRemoteConfigCohorts(const std::string& enabledCohorts) {
  std::vector<std::string> list;
  if (!enabledCohorts.empty()) {
    std::size_t begin = 0;
    while (true) {
      const std::size_t comma = enabledCohorts.find(',', begin);
      // Pieces are kept as they stand, with spaces and empty ones included: "a,,b" gives "a", ""
      // and "b", and "a," gives "a" and "".
      list.push_back(enabledCohorts.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
      if (comma == std::string::npos) break;
      begin = comma + 1;
    }
  }
  // An empty text leaves the earlier cohorts in force instead of clearing them.
  if (!list.empty()) Config::kovaRemoteConfigCohorts = std::move(list);
}

}  // namespace Quillon
