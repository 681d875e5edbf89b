/*
 * Fetches a JSON object of settings over HTTP, keeps a copy in a cache file and answers typed
 * lookups, with the caller's fallback when a key yields no value. Open reads the cache,
 * InitializeOnlineServices has to succeed before SignInAnonymously can, and FetchConfigs, which
 * checks neither, ends in CompleteFetch, which tells the listeners. Results arrive through
 * callbacks that carry the generation they were started under; Reset raises it, so callbacks from
 * before a Reset do nothing.
 */
#include "platform/services/RemoteConfigService.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/services/ServiceLog.h"
#include "platform/store/PlayerPrefs.h"

namespace platform::services {

namespace {
// The anonymous player of the online services, kept in the profile as the real SDK
// keeps its session.
constexpr const char* kPlayerIdKey = "OnlineServicesPlayerId";
constexpr const char* kServiceName = "remoteConfig";

// A fresh anonymous player: 32 hex digits from the system's entropy, never from the
// game's seeded generator, whose draws a signed-in launch must not shift.
std::string NewPlayerId() {
  std::random_device entropy;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    // Eight digits and the terminator. Zero padding keeps the length fixed: 0x2a becomes 0000002a,
    // and four parts make 32 digits.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
    id += part;
  }
  return id;
}

std::string RemoteConfigUrl() { return Settings::GetString("remoteConfig.url", ""); }
}  // namespace

const char* RemoteConfigRequestStatusName(RemoteConfigRequestStatus status) {
  switch (status) {
    case RemoteConfigRequestStatus::None: return "None";
    case RemoteConfigRequestStatus::Failed: return "Failed";
    case RemoteConfigRequestStatus::Success: return "Success";
    case RemoteConfigRequestStatus::Pending: return "Pending";
  }
  return "?";
}

const char* RemoteConfigOriginName(RemoteConfigOrigin origin) {
  switch (origin) {
    case RemoteConfigOrigin::Default: return "Default";
    case RemoteConfigOrigin::Cached: return "Cached";
    case RemoteConfigOrigin::Remote: return "Remote";
  }
  return "?";
}

void RemoteConfigService::Open(const std::string& cachePath) {
  state_.cachePath = cachePath;
  // An empty path means no cache: nothing is read here and CompleteFetch writes nothing. Clearing
  // the fetched values makes origin() answer Cached or Default until the next successful fetch.
  state_.cached = cachePath.empty() ? RemoteConfigValues{} : RemoteConfigValues::ReadCache(cachePath);
  state_.fetched = {};
  state_.haveFetched = false;
}

void RemoteConfigService::Reset() {
  // Carried across the reset and raised by one; starting again from the default could match a
  // callback still waiting from before.
  const std::uint64_t generation = state_.generation + 1;
  state_ = detail::RemoteConfigServiceState{};
  state_.generation = generation;
}

void RemoteConfigService::InitializeOnlineServices(Done done) {
  state_.initializing = true;
  // Reachability is sampled at the call, while the outcome is applied in the posted task. A failed
  // attempt does not undo an earlier success.
  const bool reachable = net::Reachability::IsReachable();
  MainThread::Post([generation = state_.generation, reachable, done = std::move(done)] {
    if (generation != state_.generation) return;
    state_.initializing = false;
    if (reachable) state_.onlineServicesInitialized = true;
    const std::string error = reachable ? "" : "the online services cannot be reached";
    ServiceLog::Write(kServiceName, "initialize", {{"ok", reachable}});
    if (done) done(reachable, error);
  });
}

bool RemoteConfigService::isSignedIn() { return state_.signedIn; }

std::string RemoteConfigService::playerId() { return state_.signedIn ? PlayerPrefs::GetString(kPlayerIdKey, "") : ""; }

void RemoteConfigService::SignInAnonymously(Done done) {
  state_.signingIn = true;
  MainThread::Post([generation = state_.generation, done = std::move(done)] {
    if (generation != state_.generation) return;
    state_.signingIn = false;
    std::string error;
    if (!state_.onlineServicesInitialized)
      error = "the online services are not initialised";
    else if (!net::Reachability::IsReachable())
      error = "the online services cannot be reached";
    if (error.empty()) {
      // An id already in the profile is reused, so the same player signs in on later launches.
      if (PlayerPrefs::GetString(kPlayerIdKey, "").empty()) PlayerPrefs::SetString(kPlayerIdKey, NewPlayerId());
      state_.signedIn = true;
    }
    ServiceLog::Write(kServiceName, "signInAnonymously", {{"ok", error.empty()}});
    if (done) done(error.empty(), error);
  });
}

int RemoteConfigService::AddFetchCompletedListener(FetchCompleted listener) {
  const int id = state_.nextListenerId++;
  state_.listeners.emplace_back(id, std::move(listener));
  return id;
}

void RemoteConfigService::RemoveFetchCompletedListener(int id) {
  std::erase_if(state_.listeners, [id](const auto& entry) { return entry.first == id; });
}

// True while a step is under way and a service URL is configured. With no URL it is false even
// during those steps, as no fetch can bring values.
bool RemoteConfigService::startUpRequestsPending() {
  if (!state_.initializing && !state_.signingIn && !state_.fetching) return false;
  return !RemoteConfigUrl().empty();
}

void RemoteConfigService::FetchConfigs() {
  // A call during a running fetch starts no second one; its caller hears the first one's result
  // through the listeners.
  if (state_.fetching) return;
  state_.fetching = true;
  net::HttpRequest request;
  request.url = RemoteConfigUrl();
  if (request.url.empty()) {
    // Without a configured service the fetch fails as one without network does: later.
    MainThread::Post([generation = state_.generation] {
      if (generation != state_.generation) return;
      // Status 0 lies outside 200 to 299, so CompleteFetch takes the failure path and reports this
      // text.
      CompleteFetch(0, "", "no remote configuration service is configured (remoteConfig.url is empty)");
    });
    return;
  }
  request.headers.push_back("Accept: application/json");
  net::HttpClient::Send(std::move(request), [generation = state_.generation](const net::HttpResponse& response) {
    if (generation != state_.generation) return;
    CompleteFetch(response.status, response.body, response.error);
  });
}

void RemoteConfigService::CompleteFetch(int httpStatus, const std::string& body, const std::string& error) {
  // Cleared before the listeners are told, so one of them can start the next fetch.
  state_.fetching = false;
  RemoteConfigResponse response;
  response.httpStatus = httpStatus;
  nlohmann::ordered_json line = {{"httpStatus", httpStatus}};
  if (httpStatus < 200 || httpStatus > 299) {
    // The error text passed in wins; a 404 without one becomes "HTTP 404".
    response.error = error.empty() ? "HTTP " + std::to_string(httpStatus) : error;
  } else {
    std::string parseError;
    nlohmann::json values = ParseJson<nlohmann::json>(body, parseError);
    if (!parseError.empty())
      response.error = "the answer is not JSON (" + parseError + ")";
    else if (!values.is_object())
      response.error = "the answer is not one JSON object";
    if (response.error.empty()) {
      // The count has to be taken before values is moved from.
      line["keys"] = values.size();
      state_.fetched = RemoteConfigValues(std::move(values), RemoteValueSource::Fetched);
      state_.haveFetched = true;
      if (!state_.cachePath.empty())
        if (const std::string failure = state_.fetched.WriteCache(state_.cachePath); !failure.empty())
          Log::Warning("cannot keep the remote configuration cache: ", failure);
    }
  }
  response.requestStatus = response.error.empty() ? RemoteConfigRequestStatus::Success : RemoteConfigRequestStatus::Failed;
  // Asked after the values were replaced, so success reports Remote. After a failure it names what
  // is still in force: Remote if an earlier fetch succeeded, else Cached or Default.
  response.origin = origin();
  line["result"] = RemoteConfigRequestStatusName(response.requestStatus);
  if (!response.error.empty()) {
    line["error"] = response.error;
    Log::Warning("remote configuration fetch failed: ", response.error, "; the values in force stay");
  }
  ServiceLog::Write(kServiceName, "fetch", std::move(line));
  Notify(response);
}

void RemoteConfigService::Notify(const RemoteConfigResponse& response) {
  // A listener may take itself off, or add another, while it hears.
  const auto listeners = state_.listeners;
  for (const auto& [id, listener] : listeners) {
    // Checks the live list, so a listener removed by an earlier one in this round is not called;
    // one added meanwhile waits for the next.
    const bool stillListening = std::any_of(state_.listeners.begin(), state_.listeners.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
    if (stillListening && listener) listener(response);
  }
}

RemoteConfigOrigin RemoteConfigService::origin() {
  // A flag rather than emptiness decides, so a fetched {} counts as Remote.
  if (state_.haveFetched) return RemoteConfigOrigin::Remote;
  return state_.cached.empty() ? RemoteConfigOrigin::Default : RemoteConfigOrigin::Cached;
}

// Shared by the typed getters, which differ in the find they pass. The source pointer may be null;
// otherwise it receives BuiltIn when the fallback is returned. T is deduced from the fallback, so
// what find yields is converted to that type.
template <class T, class Find>
T RemoteConfigService::Read(std::string_view key, T fallback, RemoteValueSource* source, Find find) {
  const RemoteConfigValues& values = inForce();
  if (auto value = find(values, key)) {
    if (source) *source = values.source();
    return *value;
  }
  if (source) *source = RemoteValueSource::BuiltIn;
  return fallback;
}

bool RemoteConfigService::GetBool(std::string_view key, bool fallback, RemoteValueSource* source) {
  return Read(key, fallback, source, [](const RemoteConfigValues& v, std::string_view k) { return v.FindBool(k); });
}

float RemoteConfigService::GetFloat(std::string_view key, float fallback, RemoteValueSource* source) {
  return Read(key, fallback, source, [](const RemoteConfigValues& v, std::string_view k) { return v.FindFloat(k); });
}

int RemoteConfigService::GetInt(std::string_view key, int fallback, RemoteValueSource* source) {
  return Read(key, fallback, source, [](const RemoteConfigValues& v, std::string_view k) { return v.FindInt(k); });
}

std::string RemoteConfigService::GetJson(std::string_view key, const std::string& fallback, RemoteValueSource* source) {
  return Read(key, fallback, source, [](const RemoteConfigValues& v, std::string_view k) { return v.FindJson(k); });
}

}  // namespace platform::services
