/*
 * Signs in to the online services, fetches the remote settings and later turns them into stored
 * cohorts and switches. Start runs a coroutine that ends by registering a listener and asking for
 * the fetch; a successful response sets Config::kovaRemoteConfigReady and sends CheckRemoteConfig.
 * ApplyConfigs is a separate entry point: it parses the default configuration again, stops for old
 * installs, makes the draws while Config::didSetCohorts is false, then refreshes the switches.
 * Reads take their fallback from Keys(), and cohorts reach PlayerPrefs through SetCohort, which
 * leaves an existing key alone.
 */
#include "game/config/RemoteConfig.h"

#include <algorithm>
#include <stdexcept>

#include "game/config/CardProgConfig.h"
#include "game/config/Config.h"
#include "game/config/DefaultConfig.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/net/Reachability.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreTransaction.h"
#include "platform/time/Random.h"

namespace Quillon {

namespace {
using platform::PlayerPrefs;
using Service = platform::services::RemoteConfigService;

// The returned reference points into the static table of Keys(), which is never changed, so it
// stays valid. A name outside the table is a programming slip and throws instead of reading with a
// made-up default.
const RemoteConfig::Key& KeyNamed(std::string_view name) {
  const auto& keys = RemoteConfig::Keys();
  const auto it = std::find_if(keys.begin(), keys.end(), [name](const RemoteConfig::Key& key) { return key.name == name; });
  if (it == keys.end()) throw std::logic_error("not a remote key the game knows: " + std::string(name));
  return *it;
}

// Every read takes its default from the one table of keys.
float RemoteFloat(std::string_view name) { return Service::GetFloat(name, KeyNamed(name).fallback.get<float>()); }
// The fallback is converted by type, so the reader must match the key's row in Keys(): asking
// RemoteBool for a row that holds a number throws a JSON type error.
int RemoteInt(std::string_view name) { return Service::GetInt(name, KeyNamed(name).fallback.get<int>()); }
bool RemoteBool(std::string_view name) { return Service::GetBool(name, KeyNamed(name).fallback.get<bool>()); }
std::string RemoteJson(std::string_view name) {
  // A string fallback is already the text to parse and is passed on as it is; dump() would wrap it
  // in quotes and escape it. A fallback of another kind is turned into JSON text.
  const nlohmann::json& fallback = KeyNamed(name).fallback;
  return Service::GetJson(name, fallback.is_string() ? fallback.get<std::string>() : fallback.dump());
}

// What a step of the start routine waits for: the service answers on a later frame.
struct Answer {
  // Until done is true, ok and error carry no meaning: a false ok then means "not answered yet",
  // not "failed".
  bool done = false;
  bool ok = false;
  std::string error;
};

// The answer itself lives on in the service's callback should the routine be stopped
// first; the wait only looks at it. The condition holds a plain pointer: the compiler
// may destroy a co_await operand twice (g++ 12 does), harmless only for trivial captures.
platform::WaitUntil UntilAnswered(const Answer& answer) {
  const Answer* seen = &answer;
  return platform::WaitUntil([seen] { return seen->done; });
}
}  // namespace

const std::vector<RemoteConfig::Key>& RemoteConfig::Keys() {
  // Built on the first call and kept for the rest of the run. A key must have a row here before
  // one of the Remote readers can ask for it, and its fallback must have the type that reader
  // converts to.
  static const std::vector<Key> keys = {
      {"default_cfg", KeyType::Json, Config::defaultConfigStr()},
      {"enemy_default_chase", KeyType::Float, 0.0f},
      {"enemy_easy_chase", KeyType::Float, 0.0f},
      {"cohort_is_hf", KeyType::Float, 0.0f},
      {"cohort_is_lf", KeyType::Float, 0.0f},
      {"is_high_freq", KeyType::Float, 0.0f},
      {"is_low_freq", KeyType::Float, 0.0f},
      {"gb_enabled", KeyType::Float, 0.0f},
      {"gb_disabled", KeyType::Float, 0.0f},
      {"card_merge", KeyType::Json, ""},
      {"prog_control", KeyType::Float, 0.0f},
      {"prog_test", KeyType::Float, 0.0f},
      {"prog_test_cohort", KeyType::Int, 0},
      {"auto_merge_enable_level", KeyType::Int, 0},
      {"nexaExpired", KeyType::Bool, false},
      {"disabled_nexa_ad_transaction", KeyType::Bool, false},
      {"disable_ad_revenue_repeat_prevention", KeyType::Bool, false},
      {"show_username_box", KeyType::Bool, false},
  };
  return keys;
}

void RemoteConfig::Start() { StartCoroutine(StartRoutine()); }

void RemoteConfig::OnDestroy() {
  // The listener captures this, so it has to go before the component does. Zero means none was
  // registered, as when the component is destroyed while the routine still waits for sign-in.
  if (fetchListener_) Service::RemoveFetchCompletedListener(fetchListener_);
  fetchListener_ = 0;
}

platform::Routine RemoteConfig::StartRoutine() {
  // Without a connection both sign-in steps are skipped, yet the routine still sets the defaults,
  // registers the listener and asks for a fetch.
  if (isConnectedToInternet()) {
    auto initialized = std::make_shared<Answer>();
    Service::InitializeOnlineServices([initialized](bool ok, const std::string& error) {
      *initialized = {true, ok, error};
    });
    // The shared pointer sits in the coroutine's frame during the wait, which keeps the plain
    // pointer inside the condition valid.
    co_await UntilAnswered(*initialized);
    if (!initialized->ok) {
      // Stopping here leaves the listener unregistered and no fetch requested. startFinished_ is
      // set on this path too, so startFailure_ is what tells a failed start from a completed one.
      startFailure_ = "online services: " + initialized->error;
      startFinished_ = true;
      co_return;
    }
    // Asked only after initialization has succeeded; a player who is already signed in goes
    // straight on to the fetch.
    if (!Service::isSignedIn()) {
      auto signedIn = std::make_shared<Answer>();
      Service::SignInAnonymously([signedIn](bool ok, const std::string& error) { *signedIn = {true, ok, error}; });
      co_await UntilAnswered(*signedIn);
      if (!signedIn->ok) {
        startFailure_ = "anonymous sign-in: " + signedIn->error;
        startFinished_ = true;
        co_return;
      }
    }
  }
  SetDefaultConfig();
  // Registered before FetchConfigs, so that even a response delivered at once finds its listener.
  fetchListener_ = Service::AddFetchCompletedListener(
      [this](const platform::services::RemoteConfigResponse& response) { ApplyRemoteSettings(response); });
  Service::FetchConfigs();
  startFinished_ = true;
}

void RemoteConfig::ApplyRemoteSettings(const platform::services::RemoteConfigResponse& response) {
  Utilities::DevLog(std::string("Kova Remote Config : ") +
                    platform::services::RemoteConfigRequestStatusName(response.requestStatus));
  if (response.requestStatus != platform::services::RemoteConfigRequestStatus::Success) return;
  // Set before the event goes out, so a handler of CheckRemoteConfig already sees the flag as
  // true. A failed fetch returns above and leaves the flag as it was.
  Config::kovaRemoteConfigReady = true;
  Utilities::DevLog("Kova Check Remote Config");
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(GameEventType::CheckRemoteConfig);
}

void RemoteConfig::SetDefaultConfig() { DefaultConfig::Parse(RemoteJson("default_cfg"), Config::defaultConfig); }

void RemoteConfig::SetCohort(const std::string& type, const std::string& value) {
  const std::string key = "Cohort" + type;
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, value);
}

// Stored as an integer because the progression draws read "CohortProg" back with GetInt; the text
// cohorts go through the other overload.
void RemoteConfig::SetCohort(const std::string& type, int value) {
  const std::string key = "Cohort" + type;
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, value);
}

bool RemoteConfig::isConnectedToInternet() { return platform::net::Reachability::IsReachable(); }

bool RemoteConfig::DrawFirst(float w1, float w2) {
  // With weights 30 and 70, r falls between 0 and 100: 25 picks the first cohort, 60 the second.
  // The weights are relative and need not add up to 100.
  const float r = platform::Random::Range(0.0f, w1 + w2);
  return w1 >= r;
}

void RemoteConfig::ApplyConfigs() {
  // Done ahead of the version check, so older installs also get the default configuration parsed
  // from the current remote value.
  SetDefaultConfig();
  // Older installs take no remote cohorts or switches.
  if (Config::initialVersionNum < 1022) return;

  if (!Config::didSetCohorts) {
    // The draws and the mark that they were made reach the profile together.
    platform::StoreTransaction draws;
    if (Config::CohortEnabled("enemyChase")) DrawEnemyChase();
    if (Config::CohortEnabled("isFreq")) DrawInterstitialFreq();
    if (Config::CohortEnabled("goldBar")) DrawGoldBar();
    const bool progression = Config::CohortEnabled("progression");
    if (progression && Config::initialVersionNum > 1022)
      DrawProgression();
    else if (!progression && Config::initialVersionNum > 1027)
      SetDefaultConfig();
    Config::AssignCohorts();
    draws.Commit();
  }

  // Outside the draw block, so this switch follows the remote value on each call, while cohorts
  // stay as drawn.
  Config::autoMergeEnableLevel = RemoteInt("auto_merge_enable_level");
  // This works as a latch: once the flag is true the remote key is no longer read here, and a
  // later false cannot turn it back. The stored 1 records the expiry in the profile.
  if (!Config::didNexaExpire) {
    Config::didNexaExpire = RemoteBool("nexaExpired");
    if (Config::didNexaExpire) PlayerPrefs::SetInt("NexaExpired", 1);
  }
}

void RemoteConfig::DrawEnemyChase() {
  const bool first = DrawFirst(RemoteFloat("enemy_default_chase"), RemoteFloat("enemy_easy_chase"));
  SetCohort("EnemyChase", first ? "DC" : "EC");
}

void RemoteConfig::DrawInterstitialFreq() {
  std::string cohort;
  // A stored cohort is reused instead of drawn again, so the interval below is chosen for the
  // group the player really belongs to.
  if (PlayerPrefs::HasKey("CohortInterstitialFreq")) {
    cohort = PlayerPrefs::GetString("CohortInterstitialFreq");
  } else {
    cohort = DrawFirst(RemoteFloat("cohort_is_hf"), RemoteFloat("cohort_is_lf")) ? "HF" : "LF";
    SetCohort("InterstitialFreq", cohort);
  }
  const float interval = RemoteFloat(cohort == "HF" ? "is_high_freq" : "is_low_freq");
  // No interval: the game settings' one stays in force.
  if (interval > 0) PlayerPrefs::SetFloat("InterstitialFreq", interval);
}

void RemoteConfig::DrawGoldBar() {
  const bool first = DrawFirst(RemoteFloat("gb_enabled"), RemoteFloat("gb_disabled"));
  SetCohort("GoldBar", first ? "BE" : "BD");
}

void RemoteConfig::DrawProgression() {
  // By install version: 1028 and later draw from the card merge configuration, 1023 to 1026 from
  // the control and test weights. A 1025 install that loses the control draw gets the index in
  // prog_test_cohort.
  if (Config::initialVersionNum > 1027) {
    DrawCardMergeCohort();
  } else if (Config::initialVersionNum >= 1023 && Config::initialVersionNum <= 1026) {
    const bool control = DrawFirst(RemoteFloat("prog_control"), RemoteFloat("prog_test"));
    const int index = control ? 0 : RemoteInt("prog_test_cohort");
    SetCohort("Prog", index);
    // The cohort in force is the one the player keeps.
    Config::progCohortIndex = PlayerPrefs::GetInt("CohortProg", index);
  }
  // Installs of 1.0.27 take no progression cohort.
}

void RemoteConfig::DrawCardMergeCohort() {
  const std::string text = RemoteJson("card_merge");
  if (text.empty()) return;
  CardProgConfig config;
  if (!CardProgConfig::Parse(text, config)) return;
  // Anything but a choice of two is not an experiment this game runs.
  if (config.cohorts.size() != 2) {
    platform::Log::Warning("card merge configuration has ", config.cohorts.size(), " cohorts, not 2; ignored");
    return;
  }
  const float w1 = config.cohorts[0].percent;
  const float w2 = config.cohorts[1].percent;
  // The same rule as DrawFirst: with percents 75 and 25, r of 75 still picks cohort 0 and 80 picks
  // cohort 1.
  const float r = platform::Random::Range(0.0f, w1 + w2);
  const CardProgConfig::Cohort& chosen = config.cohorts[r <= w1 ? 0 : 1];
  if (!chosen.mergeCounts.empty()) {
    Utilities::DevLog("Card Merge Counts : " + chosen.mergeCounts);
    // Stored before the game is told, because DeserializeInt is given the preference key and not
    // the text. With no Gamification instance the stored text is all that remains.
    PlayerPrefs::SetString("CardMergeCounts", chosen.mergeCounts);
    if (Gamification* game = Gamification::Instance())
      game->setCardMergeCounts(Utilities::DeserializeInt("CardMergeCounts", {}));
  }
  SetCohort("Prog", chosen.index);
  // Read back instead of taking chosen.index, since SetCohort keeps an index that was stored
  // earlier.
  Config::progCohortIndex = PlayerPrefs::GetInt("CohortProg", chosen.index);
}

}  // namespace Quillon
