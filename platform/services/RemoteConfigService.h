#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/RemoteConfigValues.h"

namespace platform::services {

// What a fetch ended with, as the real service reports it.
enum class RemoteConfigRequestStatus { None, Failed, Success, Pending };
const char* RemoteConfigRequestStatusName(RemoteConfigRequestStatus status);  // "Success", ...

// Where the values in force after a fetch come from: none at all (the callers' defaults),
// the cache of an earlier launch, or the fetch itself.
enum class RemoteConfigOrigin { Default, Cached, Remote };
const char* RemoteConfigOriginName(RemoteConfigOrigin origin);

struct RemoteConfigResponse {
  RemoteConfigRequestStatus requestStatus = RemoteConfigRequestStatus::None;
  RemoteConfigOrigin origin = RemoteConfigOrigin::Default;
  int httpStatus = 0;  // 0: no answer, or offline
  std::string error;   // why it failed; empty on success
};

namespace detail {
struct RemoteConfigServiceState {
  std::string cachePath;  // empty: nothing is kept on disk
  RemoteConfigValues cached;
  RemoteConfigValues fetched;
  bool haveFetched = false;

  bool onlineServicesInitialized = false;
  bool initializing = false;
  bool signingIn = false;
  bool signedIn = false;
  bool fetching = false;

  std::vector<std::pair<int, std::function<void(const RemoteConfigResponse&)>>> listeners;
  int nextListenerId = 1;
  // Callbacks posted before a reset belong to a process state that is gone.
  std::uint64_t generation = 0;
};
}  // namespace detail

// The engine's remote-configuration service as the game reaches it: the online
// services' initialisation and anonymous sign-in, one fetch of key-value settings per
// launch, a fetch-completed notification and typed reads with defaults.
//
// Like the real SDK it never blocks: the initialisation, the sign-in and the fetch
// answer on a later frame on the main thread. The fetch is an HTTP GET of the operator
// setting remoteConfig.url that answers one JSON object of key to value; an empty URL
// is a device without a configured service, whose fetches fail. Reads take the values
// of this launch's successful fetch, else the cache of the last one beside the profile
// (<profile>.remote.json), which every successful fetch replaces. Every answer is one
// line in the service log.
class RemoteConfigService {
 public:
  using FetchCompleted = std::function<void(const RemoteConfigResponse&)>;
  using Done = std::function<void(bool ok, const std::string& error)>;

  // Reads the cache; reads see its values until a fetch succeeds. An empty path keeps
  // nothing on disk.
  static void Open(const std::string& cachePath);
  // Forgets the values, the listeners and everything under way: a freshly started process.
  static void Reset();

  // Succeeds on a later frame when the internet is reachable, as the real one does when
  // it can reach its servers; fails otherwise.
  static void InitializeOnlineServices(Done done);
  static bool isOnlineServicesInitialized() { return state_.onlineServicesInitialized; }

  // The anonymous player is kept in the profile, so a player signs in as the same one on
  // every launch. Needs the online services initialised.
  static bool isSignedIn();
  static void SignInAnonymously(Done done);
  static std::string playerId();

  // Listeners of the fetch-completed notification; the id takes one off again.
  static int AddFetchCompletedListener(FetchCompleted listener);
  static void RemoveFetchCompletedListener(int id);
  static std::size_t listenerCount() { return state_.listeners.size(); }

  // One fetch; a second one while the first is under way joins it.
  static void FetchConfigs();
  // A fetch or its start-up (initialisation, sign-in) is under way towards a configured
  // service: what a scripted run waits for before it plays, as a player's launch does
  // while the board is on screen. Never true offline (no URL).
  static bool startUpRequestsPending();

  // The answer of a fetch: a 2xx answer whose body is one JSON object replaces the
  // values and the cache; anything else changes nothing and is logged. The listeners
  // hear of it either way.
  static void CompleteFetch(int httpStatus, const std::string& body, const std::string& error);

  // Typed reads with the caller's default; source (when given) says where the value
  // came from.
  static bool GetBool(std::string_view key, bool fallback, RemoteValueSource* source = nullptr);
  static float GetFloat(std::string_view key, float fallback, RemoteValueSource* source = nullptr);
  static int GetInt(std::string_view key, int fallback, RemoteValueSource* source = nullptr);
  // A JSON-typed key: an object's text, or a string holding JSON, as it stands.
  static std::string GetJson(std::string_view key, const std::string& fallback, RemoteValueSource* source = nullptr);
  static bool Has(std::string_view key) { return inForce().Has(key); }

  // The values reads see, and the origin of the set.
  static const RemoteConfigValues& inForce() { return state_.haveFetched ? state_.fetched : state_.cached; }
  static RemoteConfigOrigin origin();
  static const std::string& cachePath() { return state_.cachePath; }

 private:
  static void Notify(const RemoteConfigResponse& response);
  template <class T, class Find>
  static T Read(std::string_view key, T fallback, RemoteValueSource* source, Find find);

  static inline detail::RemoteConfigServiceState state_;
};

}  // namespace platform::services
