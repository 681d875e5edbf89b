#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::services {

namespace detail {
struct AnalyticsServiceState {
  struct Event {
    std::string kind;  // "design", "progression", "dimension", "build"
    std::string name;
    std::optional<float> value;
  };
  std::vector<Event> received;

  bool initializing = false;
  bool initialized = false;
  std::vector<nlohmann::ordered_json> unsent;  // collector events made before the service was initialised
  std::vector<std::function<void()>> remoteConfigsListeners;

  // The remote configuration: the values in force, where they came from, and the
  // document kept beside the profile for the next launch.
  nlohmann::json remoteConfigs = nlohmann::json::object();
  bool remoteConfigsReady = false;
  std::string remoteConfigsSource;  // "", "cache", "fetched"
  std::string remoteCachePath;
  std::optional<nlohmann::json> cachedRemoteConfigs;
};
}  // namespace detail

// The analytics service as the game reaches it: design events, progression events,
// custom dimensions, the build, the operator's list of builds (settings
// "analytics.builds") and a remote configuration of its own.
//
// As its SDK, it is initialised asynchronously: events sent before it is ready are kept
// and go out, in order, when it is. The stand-in keeps what it received (for tests and the
// developer log), writes one service-log line per call, and hands what the SDK would upload
// to the collector's queue.
//
// The remote configuration is fetched once per launch from "analytics.remoteConfigUrl"
// (GET, answering one JSON object). A document that is not an object, or whose
// "enabled_cohorts" or "rv_cpm_offer" is neither a string nor a number, changes nothing
// and is logged. The last good document is kept beside the profile
// ("<profile>.analytics-remote.json") and is what a launch without a good answer uses.
// The update listeners are told once per launch, when values are in force: after the
// fetch has answered with a good document, or, when it could not (offline, an error, a
// bad document), from the cache if there is one. Waiting for the fetch before falling
// back to the cache means a new player's cohort draw uses the experiments the studio
// enables now, never a stale list followed by a second report.
class AnalyticsService {
 public:
  enum class ProgressionStatus { Start, Complete, Fail };
  using Event = detail::AnalyticsServiceState::Event;

  // Initialises the SDK (ready on a later frame) and starts the launch's remote
  // configuration. The cache path follows the open profile; without a profile file
  // nothing is cached.
  static void Initialize();
  static bool isInitialized() { return state_.initialized; }
  // Initialize was called in this process (it may not have finished).
  static bool initializeRequested() { return state_.initializing || state_.initialized; }
  static void SubscribeRemoteConfigsUpdated(std::function<void()> listener);

  static void DesignEvent(const std::string& name);
  static void DesignEvent(const std::string& name, float value);
  static void ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                               const std::string& progression02 = "", const std::string& progression03 = "");
  // index 1, 2 or 3; others are refused with a log line, as the SDK has only three.
  static void SetCustomDimension(int index, const std::string& value);
  static void SetCustomDimension01(const std::string& value) { SetCustomDimension(1, value); }
  static void SetCustomDimension02(const std::string& value) { SetCustomDimension(2, value); }
  static void SetCustomDimension03(const std::string& value) { SetCustomDimension(3, value); }
  static void SetBuild(const std::string& build);
  // The operator's list of builds; empty when the setting is missing or not a list of texts.
  static std::vector<std::string> builds();

  // A remote value as text: a string as it is, a number as its decimal text; the
  // default when absent or before any values are in force.
  static std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& fallback);
  static bool isRemoteConfigsReady() { return state_.remoteConfigsReady; }
  static const std::string& remoteConfigsSource() { return state_.remoteConfigsSource; }

  // Why a remote document is not taken; empty when it is good.
  static std::string CheckRemoteDocument(const nlohmann::json& document);
  // The document answered by the remote configuration, as text (what a fetch hands over).
  // A good one is put in force, cached and reported; otherwise the cache (if any) is.
  static void ReceiveRemoteDocument(const std::string& body);
  // The fetch gave no document (offline, no answer, an error status).
  static void RemoteFetchFailed(const std::string& why);
  static std::string RemoteCachePathFor(const std::string& profilePath);

  static const std::vector<Event>& received() { return state_.received; }
  static void Reset() { state_ = detail::AnalyticsServiceState{}; }

 private:
  static void Keep(Event event);
  static void Upload(const char* name, nlohmann::ordered_json fields);
  static void LoadRemoteCache();
  static void FetchRemoteConfigs();
  static void PutInForce(nlohmann::json document, const char* source);

  static inline detail::AnalyticsServiceState state_;
};

}  // namespace platform::services
