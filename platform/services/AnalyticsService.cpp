/*
 * Records analytics calls in a bounded list and turns them into collector events, which wait in a
 * second bounded list until initialisation completes. Initialisation also loads the cached remote
 * configuration and then starts a fetch. Both the good and the failed answer end in one function
 * that swaps in the values and tells the listeners. All of it shares one static state, and the
 * cache has to be loaded before the fetch, because the failure path falls back on it.
 */
#include "platform/services/AnalyticsService.h"

#include <filesystem>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/services/CollectorEvent.h"
#include "platform/services/ServiceLog.h"
#include "platform/store/PlayerPrefs.h"

namespace platform::services {

namespace {
constexpr std::size_t kKeptEvents = 2000;   // enough for a session's developer log
constexpr std::size_t kUnsentEvents = 500;  // what the SDK keeps before it is initialised
// Only these keys have their type checked; other keys in a remote document pass as they are.
constexpr const char* kRemoteKeys[] = {"enabled_cohorts", "rv_cpm_offer"};

const char* StatusName(AnalyticsService::ProgressionStatus status) {
  switch (status) {
    case AnalyticsService::ProgressionStatus::Start: return "Start";
    case AnalyticsService::ProgressionStatus::Complete: return "Complete";
    case AnalyticsService::ProgressionStatus::Fail: return "Fail";
  }
  return "?";
}
}  // namespace

// At the limit the oldest event gives way: with 2000 kept, the next call erases the first and
// appends the new one, so the list stays in call order.
void AnalyticsService::Keep(Event event) {
  if (state_.received.size() >= kKeptEvents) state_.received.erase(state_.received.begin());
  state_.received.push_back(std::move(event));
}

// The event is built before the branch, so a held event has the same form as one queued at once.
// When the unsent list is full, the oldest held event is lost, not the new one.
void AnalyticsService::Upload(const char* name, nlohmann::ordered_json fields) {
  nlohmann::ordered_json event = CollectorEvent::Make("analytics", name, fields);
  if (state_.initialized) {
    CollectorEvent::Enqueue(std::move(event));
    return;
  }
  if (state_.unsent.size() >= kUnsentEvents) state_.unsent.erase(state_.unsent.begin());
  state_.unsent.push_back(std::move(event));
}

// Either flag blocks a second run, so a call made while the first is still pending is ignored too,
// and the launch has one load and one fetch.
void AnalyticsService::Initialize() {
  ServiceLog::Write("analytics", "initialize");
  if (state_.initializing || state_.initialized) {
    Log::Info("analytics: initialised already; the second initialisation is ignored");
    return;
  }
  state_.initializing = true;
  // Until this job runs, Upload goes on holding events.
  MainThread::Post([] {
    state_.initializing = false;
    state_.initialized = true;
    std::vector<nlohmann::ordered_json> unsent;
    // The list is swapped out before the loop, which leaves the held list empty and passes the
    // events on in the order they were made.
    unsent.swap(state_.unsent);
    for (auto& event : unsent) CollectorEvent::Enqueue(std::move(event));
  });
  // The cache is only read here, not put in force; it has to be in place before any failure of the
  // fetch looks for it.
  LoadRemoteCache();
  FetchRemoteConfigs();
}

// An empty function is ignored. A listener added when values are already in force is not called
// for them, so a late subscriber has to check isRemoteConfigsReady itself.
void AnalyticsService::SubscribeRemoteConfigsUpdated(std::function<void()> listener) {
  if (listener) state_.remoteConfigsListeners.push_back(std::move(listener));
}

void AnalyticsService::DesignEvent(const std::string& name) {
  Keep({"design", name, std::nullopt});
  ServiceLog::Write("analytics", "designEvent", {{"eventId", name}});
  Upload("designEvent", {{"event_id", name}});
}

void AnalyticsService::DesignEvent(const std::string& name, float value) {
  Keep({"design", name, value});
  ServiceLog::Write("analytics", "designEvent", {{"eventId", name}, {"value", value}});
  Upload("designEvent", {{"event_id", name}, {"value", value}});
}

// The kept name joins the status and the levels with colons and leaves out empty ones: Start with
// "world1", "level3" and "" becomes "Start:world1:level3". The logged and uploaded fields keep the
// empty levels as empty strings.
void AnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02, const std::string& progression03) {
  std::string name = std::string(StatusName(status)) + ":" + progression01;
  if (!progression02.empty()) name += ":" + progression02;
  if (!progression03.empty()) name += ":" + progression03;
  Keep({"progression", name, std::nullopt});
  nlohmann::ordered_json fields = {{"status", StatusName(status)}, {"progression01", progression01},
                                   {"progression02", progression02}, {"progression03", progression03}};
  ServiceLog::Write("analytics", "progressionEvent", fields);
  Upload("progressionEvent", std::move(fields));
}

// The service log line comes before the range check, so a refused call is still logged. Index 4
// then stops with a warning, while index 2 with "b" is kept as "2:b".
void AnalyticsService::SetCustomDimension(int index, const std::string& value) {
  ServiceLog::Write("analytics", "setCustomDimension", {{"index", index}, {"value", value}});
  if (index < 1 || index > 3) {
    Log::Warning("analytics: there is no custom dimension ", index, "; only 1 to 3");
    return;
  }
  Keep({"dimension", std::to_string(index) + ":" + value, std::nullopt});
  Upload("customDimension", {{"index", index}, {"value", value}});
}

void AnalyticsService::SetBuild(const std::string& build) {
  Keep({"build", build, std::nullopt});
  ServiceLog::Write("analytics", "setBuild", {{"build", build}});
  Upload("build", {{"build", build}});
}

std::vector<std::string> AnalyticsService::builds() {
  std::vector<std::string> list;
  const nlohmann::json* setting = Settings::Find("analytics.builds");
  if (!setting) return list;
  if (!setting->is_array()) {
    Log::Warning("setting analytics.builds is not a list; no builds");
    return list;
  }
  // A bad entry costs only itself; the texts around it are still returned, in their order.
  for (const nlohmann::json& build : *setting) {
    if (build.is_string()) {
      list.push_back(build.get<std::string>());
    } else {
      Log::Warning("setting analytics.builds holds ", build.dump(), ", not a version text; skipped");
    }
  }
  return list;
}

// ---- remote configuration ----

std::string AnalyticsService::RemoteCachePathFor(const std::string& profilePath) {
  // An empty result means that nothing is cached. Otherwise the last extension is replaced:
  // "saves/player.json" gives "saves/player.analytics-remote.json".
  if (profilePath.empty() || profilePath == KeyValueStore::kInMemoryPath) return "";
  return std::filesystem::path(profilePath).replace_extension().string() + ".analytics-remote.json";
}

// A missing key is fine, but a key present as null is refused like any other wrong type. For
// {"rv_cpm_offer": true} the answer is the text: "rv_cpm_offer" is boolean, not a text or a
// number.
std::string AnalyticsService::CheckRemoteDocument(const nlohmann::json& document) {
  if (!document.is_object()) return "not a JSON object";
  for (const char* key : kRemoteKeys) {
    auto it = document.find(key);
    if (it != document.end() && !it->is_string() && !it->is_number())
      return std::string("\"") + key + "\" is " + it->type_name() + ", not a text or a number";
  }
  return "";
}

void AnalyticsService::LoadRemoteCache() {
  // Cleared first, so each early return below leaves no cached document rather than one from an
  // earlier load.
  state_.cachedRemoteConfigs.reset();
  const KeyValueStore* store = PlayerPrefs::store();
  state_.remoteCachePath = RemoteCachePathFor(store ? store->path() : "");
  if (state_.remoteCachePath.empty()) return;
  JsonReadOptions options;
  options.links = LinkPolicy::Refuse;  // the file is the game's own; a link there is not
  JsonDocument<nlohmann::json> cache = ReadJsonFile<nlohmann::json>(state_.remoteCachePath, options);
  if (cache.missing()) return;
  // A cached document passes the same check as a fetched one, so whatever is later put in force is
  // an object with usable values.
  std::string why = cache.ok() ? CheckRemoteDocument(cache.value) : cache.error;
  if (!why.empty()) {
    Log::Warning("analytics remote configuration cache ", state_.remoteCachePath, ": ", why, "; ignored");
    return;
  }
  state_.cachedRemoteConfigs = std::move(cache.value);
}

void AnalyticsService::FetchRemoteConfigs() {
  const std::string url = Settings::GetString("analytics.remoteConfigUrl", "");
  if (url.empty()) {
    // Offline, as an SDK without network: the answer that never comes is a failure on a later frame.
    MainThread::Post([] { RemoteFetchFailed("no remote configuration address (offline)"); });
    return;
  }
  ServiceLog::Write("analytics", "fetchRemoteConfigs", {{"url", url}});
  net::HttpRequest request;
  request.url = url;
  request.headers = {"Accept: application/json"};
  // Each answer ends in exactly one of the two handlers. Status 0 is taken as no HTTP answer at
  // all, and then the transport's error text is the reason, if it has one.
  net::HttpClient::Send(std::move(request), [](const net::HttpResponse& response) {
    if (response.ok()) {
      ReceiveRemoteDocument(response.body);
    } else if (response.status != 0) {
      RemoteFetchFailed("answered " + std::to_string(response.status));
    } else {
      RemoteFetchFailed(response.error.empty() ? std::string("no answer") : response.error);
    }
  });
}

void AnalyticsService::ReceiveRemoteDocument(const std::string& body) {
  std::string why;
  nlohmann::json document = ParseJson<nlohmann::json>(body, why);
  // The document is checked only if it parsed, so the parse error is not overwritten by a
  // complaint about its type.
  if (why.empty()) why = CheckRemoteDocument(document);
  if (!why.empty()) {
    ServiceLog::Write("analytics", "remoteConfigsRefused", {{"why", why}});
    Log::Warning("analytics remote configuration: ", why, "; nothing changes");
    // A refused document touches neither the cache file nor the cached copy, so the last good
    // values remain available.
    if (state_.cachedRemoteConfigs) PutInForce(*state_.cachedRemoteConfigs, "cache");
    return;
  }
  // Failing to write the file is only logged; the fetched values still take effect for this
  // launch.
  if (!state_.remoteCachePath.empty()) {
    if (const std::string error = ReplaceFile(state_.remoteCachePath, document.dump()); !error.empty())
      Log::Warning("cannot keep the analytics remote configuration cache: ", error);
  }
  // Copied here because the next line moves the document away.
  state_.cachedRemoteConfigs = document;
  PutInForce(std::move(document), "fetched");
}

void AnalyticsService::RemoteFetchFailed(const std::string& why) {
  ServiceLog::Write("analytics", "remoteConfigsFailed", {{"why", why}, {"cache", state_.cachedRemoteConfigs.has_value()}});
  Log::Info("analytics remote configuration: ", why, state_.cachedRemoteConfigs ? "; the cached values are used" : "");
  // Without a cached document nothing is put in force: the listeners are not called, and lookups
  // keep giving their fallback if no values were ready before.
  if (state_.cachedRemoteConfigs) PutInForce(*state_.cachedRemoteConfigs, "cache");
}

// Values, ready flag and source are all set before the listeners run, so a listener can read the
// new configuration through the getters. The document is taken by value, which leaves the cached
// copy intact when the caller passes that.
void AnalyticsService::PutInForce(nlohmann::json document, const char* source) {
  state_.remoteConfigs = std::move(document);
  state_.remoteConfigsReady = true;
  state_.remoteConfigsSource = source;
  ServiceLog::Write("analytics", "remoteConfigsUpdated", {{"source", source}, {"values", state_.remoteConfigs}});
  // A listener may subscribe another; those hear the next update.
  const std::vector<std::function<void()>> listeners = state_.remoteConfigsListeners;
  for (const auto& listener : listeners) listener();
}

// A string is returned directly because dump would put quotes around it. Other values come back as
// JSON text, so 1.5 gives "1.5"; a null counts as absent.
std::string AnalyticsService::GetRemoteConfigsValueAsString(const std::string& key, const std::string& fallback) {
  if (!state_.remoteConfigsReady) return fallback;
  auto it = state_.remoteConfigs.find(key);
  if (it == state_.remoteConfigs.end() || it->is_null()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

}  // namespace platform::services
