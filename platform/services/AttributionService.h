#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/CallbackParameters.h"
#include "platform/services/JsonWriter.h"
#include "platform/services/KeptSlots.h"

namespace platform::services {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Suppress };

const char* AttributionEnvironmentName(AttributionEnvironment environment);
const char* AttributionLogLevelName(AttributionLogLevel level);

struct AttributionConfig {
  std::string appToken;  // 12 lower-case letters and digits
  AttributionEnvironment environment = AttributionEnvironment::Sandbox;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  double startDelaySeconds = 0;  // of engine time
};

// One event of the game: its token (6 lower-case letters and digits) names what happened.
struct AttributionEvent {
  std::string token;
  CallbackParameters callbackParameters;

  explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
  void AddCallbackParameter(std::string_view key, std::string_view value) { callbackParameters.Add(key, value); }
};

// What one advertisement earned, reported to the attribution service by the source that
// mediated it.
struct AttributionAdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string adRevenueNetwork;
  std::string adRevenueUnit;
  std::string adRevenuePlacement;
  CallbackParameters callbackParameters;

  explicit AttributionAdRevenue(std::string sourceName) : source(std::move(sourceName)) {}
  void SetRevenue(double amount, std::string currencyCode) {
    revenue = amount;
    currency = std::move(currencyCode);
  }
  void AddCallbackParameter(std::string_view key, std::string_view value) { callbackParameters.Add(key, value); }
};

namespace detail {
inline constexpr std::size_t kAttributionSentKept = 500;  // the session's record for tests and the developer
struct AttributionState {
  bool started = false;
  bool enabled = true;
  AttributionConfig config;
  bool delayOver = false;  // the start delay has run out and what it held was sent
  std::string pushToken;
  struct Package {
    std::string name;  // "trackEvent", "adRevenue", "pushToken"
    nlohmann::ordered_json fields;
  };
  std::vector<Package> held;  // tracked during the start delay
  // The packages sent, kept as text in slots that keep their room, so sending during
  // play allocates nothing; as values only when someone asks.
  std::vector<std::string> sentNames;
  std::vector<std::string> sentFields;
  KeptSlots sentSlots{kAttributionSentKept};
  JsonWriter fields;
  std::vector<Package> sentValues;
  bool sentValuesCurrent = true;
};
}  // namespace detail

// The attribution service ("Nexa") as its SDK behaves: started once with the app token
// and an environment; what is tracked before the start delay has run out is held and
// sent, in order, when it ends; switched off, it drops what it holds and sends nothing
// more for the rest of the process (the game remembers across launches that it switched
// it off). Every call is one line in the service log; every package sent goes to the
// collector's queue. Calls before the start, or with a malformed token, are refused with
// a log line, as the SDK refuses them.
class AttributionService {
 public:
  // The SDK's name for revenue that came through the advertising mediation service.
  static constexpr const char* kAdRevenueSourceMediation = "mediation";

  static void Start(const AttributionConfig& config);
  static void TrackEvent(const AttributionEvent& event);
  static void TrackAdRevenue(const AttributionAdRevenue& record);
  static void SetPushToken(const std::string& token);
  // Off for good: nothing held or tracked later is sent.
  static void Disable();

  static bool isStarted() { return state_.started; }
  static bool isEnabled() { return state_.enabled; }
  static const AttributionConfig& config() { return state_.config; }
  static const std::string& pushToken() { return state_.pushToken; }
  static std::size_t heldCount() { return state_.held.size(); }
  // The packages sent in this process, oldest first (the last 500).
  static const std::vector<detail::AttributionState::Package>& sent();
  static void Reset() { state_ = detail::AttributionState{}; }

  static bool IsValidAppToken(const std::string& token);
  static bool IsValidEventToken(const std::string& token);

 private:
  static void Send(detail::AttributionState::Package package);
  // Keeps a sent package: its fields as text.
  static void RecordSent(std::string_view name, std::string_view fields);
  static void SendHeld();
  static bool Accepts(const char* call);

  static inline detail::AttributionState state_;
};

}  // namespace platform::services
