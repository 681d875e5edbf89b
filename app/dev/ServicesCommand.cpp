// stompfest-dev services: what the outside services left in a profile: the remote
// values in force and where each came from, the analytics service's own remote
// configuration, the cohorts and what decides whether they are drawn, the advertising
// counters and value logs, and the events still waiting to go out.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dev/DevCommands.h"
#include "game/config/RemoteConfig.h"
#include "game/util/Utilities.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/services/EventOutbox.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/KeyValueStore.h"

namespace stompfest::dev {

namespace {
using platform::KeyValueStore;
using platform::services::RemoteConfigService;
using platform::services::RemoteValueSource;
using Json = nlohmann::ordered_json;

// Builds one JSON report about a profile and prints it either as it stands or as readable text.
// The profile is opened read-only, and the paths of two cache files beside it are derived from its
// name; section functions then fill the report from the store, the cache files and the static
// remote configuration service. That service must be opened on its cache before its values are
// read, and the optional fetch comes last because it reopens the same service. The text printer
// finds its data by member name, so both sides must agree on those names.
struct ServicesOptions {
  std::string profile;
  bool json = false;
  bool fetch = false;
};

// A fetch that gets no answer ends by the transport's own timeout; this only bounds the
// tool should a callback never come.
constexpr double kFetchWallLimitSeconds = 40.0;

// Identifiers are never shown whole: the last four characters tell two apart.
std::string Masked(const std::string& secret) {
  // "abcdef12" becomes "...ef12". Four characters or fewer turn into stars, since showing the last
  // four would show the whole identifier.
  if (secret.empty()) return "";
  return secret.size() <= 4 ? std::string(secret.size(), '*') : "..." + secret.substr(secret.size() - 4);
}

// Walks the game's own key table, so a key added there appears here without a change. The key's
// type picks both the getter and the type its fallback is read as, and the getter reports the
// value's origin through the source pointer.
Json RemoteValues() {
  using KeyType = Quillon::RemoteConfig::KeyType;
  Json values = Json::object();
  for (const Quillon::RemoteConfig::Key& key : Quillon::RemoteConfig::Keys()) {
    // Declared inside the loop so that one key's source cannot carry over to the next.
    RemoteValueSource source = RemoteValueSource::BuiltIn;
    Json value;
    switch (key.type) {
      case KeyType::Bool: value = RemoteConfigService::GetBool(key.name, key.fallback.get<bool>(), &source); break;
      case KeyType::Float: value = RemoteConfigService::GetFloat(key.name, key.fallback.get<float>(), &source); break;
      case KeyType::Int: value = RemoteConfigService::GetInt(key.name, key.fallback.get<int>(), &source); break;
      case KeyType::Json:
        value = RemoteConfigService::GetJson(key.name, key.fallback.get<std::string>(), &source);
        break;
    }
    values[key.name] = {{"value", value}, {"source", platform::services::RemoteValueSourceName(source)}};
  }
  return values;
}

// Only the members the game reads: nothing else in the document is shown.
Json AnalyticsRemote(const std::string& path) {
  platform::JsonReadOptions options;
  options.links = platform::LinkPolicy::Refuse;
  const auto document = platform::ReadJsonFile<Json>(path, options);
  // The outcomes stay distinguishable: a missing file gives null, which the text output shows as
  // none cached, while an unreadable file or one that is not an object gives an object with an
  // error member.
  if (document.missing()) return nullptr;
  if (!document.ok()) return {{"error", document.error}};
  if (!document.value.is_object()) return {{"error", path + ": not a JSON object"}};
  Json shown = Json::object();
  // A member the document lacks is shown as null, so both names are present whenever the file
  // could be read.
  for (const char* key : {"enabled_cohorts", "rv_cpm_offer"})
    shown[key] = document.value.contains(key) ? document.value[key] : Json(nullptr);
  return shown;
}

// One fetch now, with the settings the game would use for this profile. The answer is
// shown, not kept: the tool leaves the cache as it found it.
Json FetchNow(const std::string& profilePath) {
  platform::Settings::Load(platform::Paths::DataFile("settings.json"));
  // The settings file in the profile's folder goes on top of the one from the data folder, so it
  // has to come second.
  platform::Settings::Overlay(platform::Paths::FolderOf(profilePath) + "/settings.json");
  RemoteConfigService::Reset();
  RemoteConfigService::Open("");
  std::optional<platform::services::RemoteConfigResponse> heard;
  // The listener is in place before the fetch starts, so that an early answer is not missed. It
  // copies the response into heard, which also ends the wait below.
  RemoteConfigService::AddFetchCompletedListener(
      [&heard](const platform::services::RemoteConfigResponse& response) { heard = response; });
  platform::FrameLoop loop;
  RemoteConfigService::FetchConfigs();
  // The steady clock keeps the limit unaffected by changes to the system time.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kFetchWallLimitSeconds);
  // Each round waits on the HTTP worker and then runs one frame, until the listener has filled
  // heard or the limit has passed.
  while (!heard && std::chrono::steady_clock::now() < giveUp) {
    platform::net::HttpClient::WaitForWorker(0.5);
    loop.RunFrames(1);
  }
  // Runs whether or not an answer came, before heard is examined.
  platform::net::HttpClient::Shutdown();
  if (!heard) return {{"status", "no answer"}};
  Json fetched = {{"status", platform::services::RemoteConfigRequestStatusName(heard->requestStatus)},
                  {"httpStatus", heard->httpStatus},
                  {"error", heard->error}};
  // Values are added only after a successful fetch. They are read through the service again, so
  // they carry the sources in force after it.
  if (heard->requestStatus == platform::services::RemoteConfigRequestStatus::Success) fetched["values"] = RemoteValues();
  return fetched;
}

Json Cohorts(const KeyValueStore& store) {
  Json stored = Json::object();
  // rfind with position 0 is a starts-with test, so it accepts CohortSlot. ABCohort begins
  // differently and is named on its own; DidSetCohorts matches neither test and is reported
  // separately below.
  for (const platform::StoreEntry& entry : store.Entries())
    if (entry.key.rfind("Cohort", 0) == 0 || entry.key == "ABCohort")
      std::visit([&](const auto& v) { stored[entry.key] = v; }, entry.value);
  const std::string version = store.GetString("InitialVersion", "");
  // An empty version gives 0 without being converted.
  const int versionNum = version.empty() ? 0 : Quillon::Utilities::ConvertVersion(version);
  const bool flagStored = store.HasKey("DidSetCohorts");
  // As the game decides at start: installs up to 1.0.21 predate the draw.
  const bool didSetCohorts = (!version.empty() && versionNum <= 1021) || flagStored;
  return {{"didSetCohorts", didSetCohorts},
          {"initialVersion", version.empty() ? Json(nullptr) : Json(version)},
          {"initialVersionNum", versionNum},
          {"didSetCohortsStored", flagStored},
          {"stored", stored}};
}

Json AdCounters(const KeyValueStore& store) {
  Json counters = Json::object();
  for (const char* key : {"AdRvRequestCount", "AdRvWatchCount", "AdIsRequestCount", "AdIsWatchCount"})
    counters[key] = store.GetInt(key, 0);
  return counters;
}

// The stored value logs per ad type, with the defaults a fresh profile reads.
Json CpmLogs(const KeyValueStore& store) {
  // The default minimum of 100 lies above the default maximum of 0, so a type without stored
  // values shows a minimum greater than its maximum.
  Json logs = Json::object();
  for (const char* type : {"RewardVideo", "Interstitial"}) {
    const std::string name(type);
    logs[name] = {{"MinCPM_" + name, store.GetFloat("MinCPM_" + name, 100.0f)},
                  {"MaxCPM_" + name, store.GetFloat("MaxCPM_" + name, 0.0f)},
                  {"AverageCPM_" + name, store.GetFloat("AverageCPM_" + name, 0.0f)},
                  {"SaveCountCPM_" + name, store.GetInt("SaveCountCPM_" + name, 0)}};
  }
  return logs;
}

// Strings are returned bare because dump would put quotes around them. Anything else becomes JSON
// text, so a null prints as null.
std::string Shown(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

void PrintValues(const Json& values) {
  for (const auto& [key, entry] : values.items()) {
    // snprintf cuts off at the buffer's size, so only the name and source columns go through it.
    // The value can be of any length and is streamed directly.
    char line[160];
    std::snprintf(line, sizeof line, "  %-38s %-9s ", key.c_str(), Shown(entry["source"]).c_str());
    std::cout << line << Shown(entry["value"]) << "\n";
  }
}

// Indexing a const JSON object with a missing key is undefined, so members that may be absent are
// tested with contains first. The others must be set by Services on every run.
void PrintText(const Json& report) {
  std::cout << "profile " << Shown(report["profile"]) << "\n";
  std::cout << "\nremote configuration: values from " << Shown(report["remote"]["origin"]) << " ("
            << Shown(report["remote"]["cache"]) << ")\n";
  if (!report["remote"]["player"].is_null())
    std::cout << "  signed-in player " << Shown(report["remote"]["player"]) << "\n";
  PrintValues(report["remote"]["values"]);
  std::cout << "\nanalytics remote configuration (" << Shown(report["analyticsRemote"]["cache"]) << "): ";
  const Json& analytics = report["analyticsRemote"]["values"];
  // A cache file that could not be read arrives as an object and takes the other branch, where its
  // error prints like an ordinary member.
  if (analytics.is_null()) {
    std::cout << "none cached\n";
  } else {
    std::cout << "\n";
    for (const auto& [key, value] : analytics.items()) std::cout << "  " << key << " = " << Shown(value) << "\n";
  }
  const Json& cohorts = report["cohorts"];
  std::cout << "\ncohorts: " << (cohorts["didSetCohorts"].get<bool>() ? "set" : "not set yet") << " (first version "
            << Shown(cohorts["initialVersion"]) << ", number " << cohorts["initialVersionNum"].get<int>()
            << "; DidSetCohorts " << (cohorts["didSetCohortsStored"].get<bool>() ? "stored" : "not stored") << ")\n";
  for (const auto& [key, value] : cohorts["stored"].items()) std::cout << "  " << key << " = " << Shown(value) << "\n";
  std::cout << "\nadvertising counters\n";
  for (const auto& [key, value] : report["adCounters"].items()) std::cout << "  " << key << " = " << value << "\n";
  std::cout << "\nCPM logs\n";
  for (const auto& [type, log] : report["cpmLogs"].items())
    for (const auto& [key, value] : log.items()) std::cout << "  " << key << " = " << value << "\n";
  std::cout << "\noutgoing events waiting for the collector: " << report["outbox"]["length"] << "\n";
  if (!report.contains("fetch")) return;
  const Json& fetch = report["fetch"];
  std::cout << "\nfetch now: " << Shown(fetch["status"]);
  // A fetch without an answer carries a status alone, so the HTTP status and the error are each
  // tested before use.
  if (fetch.contains("httpStatus")) std::cout << " (HTTP " << fetch["httpStatus"] << ")";
  if (fetch.contains("error") && !fetch["error"].get<std::string>().empty()) std::cout << ": " << Shown(fetch["error"]);
  std::cout << "\n";
  if (fetch.contains("values")) PrintValues(fetch["values"]);
}

int Services(const ServicesOptions& options) {
  const std::string path = options.profile.empty() ? platform::Paths::DefaultProfilePath() : options.profile;
  KeyValueStore store;
  const platform::StoreOpenResult opened = store.OpenReadOnly(path);
  if (!opened.ok()) {
    std::cerr << "stompfest-dev services: " << opened.message << "\n";
    return 1;
  }
  // Only the last extension is replaced: a profile at saves/player.db leads to
  // saves/player.remote.json and saves/player.analytics-remote.json.
  const std::string stem = std::filesystem::path(path).replace_extension().string();
  const std::string remoteCache = stem + ".remote.json";
  const std::string analyticsCache = stem + ".analytics-remote.json";

  // The service only reads here: the cache is replaced by a fetch, and none is made.
  RemoteConfigService::Open(remoteCache);
  Json report;
  report["profile"] = path;
  // An absent player id becomes null, which makes the text output leave out its line; a stored one
  // is masked before it enters the report.
  const std::string player = store.GetString("OnlineServicesPlayerId", "");
  report["remote"] = {{"cache", remoteCache},
                      {"origin", platform::services::RemoteConfigOriginName(RemoteConfigService::origin())},
                      {"player", player.empty() ? Json(nullptr) : Json(Masked(player))},
                      {"values", RemoteValues()}};
  report["analyticsRemote"] = {{"cache", analyticsCache}, {"values", AnalyticsRemote(analyticsCache)}};
  report["cohorts"] = Cohorts(store);
  report["adCounters"] = AdCounters(store);
  report["cpmLogs"] = CpmLogs(store);
  report["outbox"] = {{"length", platform::services::EventOutbox::Length(store)}};
  // This must stay after the other sections: it reloads the settings and reopens the static
  // service that the cached values above were read from.
  if (options.fetch) report["fetch"] = FetchNow(path);

  if (options.json)
    std::cout << report.dump() << "\n";
  else
    PrintText(report);
  return 0;
}
}  // namespace

void AddServicesCommand(CLI::App& app, DevContext& context) {
  auto options = std::make_shared<ServicesOptions>();
  CLI::App* command = app.add_subcommand(
      "services", "Show what the outside services left in a profile: remote values and their sources, cohorts, "
                  "advertising counters, value logs, waiting events");
  command->add_option("--profile", options->profile, "the profile file (default: the player's)");
  command->add_flag("--json", options->json, "one JSON object for scripts");
  command->add_flag("--fetch", options->fetch, "also fetch the remote configuration once now and show the answer");
  command->callback([options, &context] { context.exitCode = Services(*options); });
}

}  // namespace stompfest::dev
