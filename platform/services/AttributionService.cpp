/*
 * Checks attribution calls, holds the accepted ones while the start delay runs, and afterwards
 * passes them to the collector queue and to a record of sent packages. Start arms a timer whose
 * callback ends the delay and sends what was held. The started, enabled and delay flags in the
 * shared static state decide whether a call is dropped, held or sent. Ad revenue has its own path
 * that writes text directly, while other packages travel as JSON values.
 */
#include "platform/services/AttributionService.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/CollectorEvent.h"
#include "platform/services/MaskedText.h"
#include "platform/services/ServiceLog.h"

namespace platform::services {

namespace {
// Characters reserved for each kept package; longer fields still fit, but that slot then has to
// grow.
constexpr std::size_t kFieldsRoom = 384;

// An ad revenue record's fields, as the log and the collector receive them.
void WriteAdRevenueFields(JsonWriter& out, const AttributionAdRevenue& record) {
  // Writes members only; whoever calls this opens and closes the surrounding object, so the same
  // code serves the log, the collector and the kept text.
  out.Member("source", record.source)
      .Member("revenue", record.revenue)
      .Member("currency", record.currency)
      .Member("ad_revenue_network", record.adRevenueNetwork)
      .Member("ad_revenue_unit", record.adRevenueUnit)
      .Member("ad_revenue_placement", record.adRevenuePlacement);
  // Nested in an object of their own, so a callback key such as "source" cannot collide with the
  // record's own members.
  out.Key("callback_params").BeginObject();
  for (const auto& [key, value] : record.callbackParameters.entries()) out.Member(key, value);
  out.EndObject();
}

// The letter range is spelled out so that upper case fails: for length 6, "abc123" passes, while
// "Abc123" and "abc12" do not. The unsigned char parameter keeps isdigit within its valid input
// range.
bool IsLowerAlnum(const std::string& text, std::size_t length) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [](unsigned char c) {
           return std::isdigit(c) || (c >= 'a' && c <= 'z');
         });
}
}  // namespace

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
  return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* AttributionLogLevelName(AttributionLogLevel level) {
  switch (level) {
    case AttributionLogLevel::Verbose: return "verbose";
    case AttributionLogLevel::Debug: return "debug";
    case AttributionLogLevel::Info: return "info";
    case AttributionLogLevel::Warn: return "warn";
    case AttributionLogLevel::Error: return "error";
    case AttributionLogLevel::Suppress: return "suppress";
  }
  return "info";
}

bool AttributionService::IsValidAppToken(const std::string& token) { return IsLowerAlnum(token, 12); }
bool AttributionService::IsValidEventToken(const std::string& token) { return IsLowerAlnum(token, 6); }

// A missing or malformed token returns before the started flag is set, so a later call with a good
// token can still start the service.
void AttributionService::Start(const AttributionConfig& config) {
  ServiceLog::Write("attribution", "start",
                    {{"appToken", config.appToken},
                     {"environment", AttributionEnvironmentName(config.environment)},
                     {"logLevel", AttributionLogLevelName(config.logLevel)},
                     {"startDelaySeconds", config.startDelaySeconds}});
  if (state_.started) {
    Log::Warning("attribution: started already; the second start is ignored");
    return;
  }
  if (config.appToken.empty()) {
    Log::Info("attribution: no app token configured; the service does not start");
    return;
  }
  if (!IsValidAppToken(config.appToken)) {
    Log::Error("attribution: app token ", MaskedText(config.appToken),
               " is not 12 lower-case letters and digits; the service does not start");
    return;
  }
  // Set before the delay has passed, so calls made from here on are accepted and held instead of
  // dropped.
  state_.started = true;
  state_.config = config;
  if (config.logLevel == AttributionLogLevel::Verbose)
    Log::Info("attribution: starting in ", AttributionEnvironmentName(config.environment), " with app token ",
              MaskedText(config.appToken), ", first packages after ", config.startDelaySeconds, " s");
  // A negative delay counts as zero. Even then packages are held until SendHeld has run.
  MainThread::PostAfter([] { SendHeld(); }, std::max(0.0, config.startDelaySeconds));
}

// The switch is tested first, so a disabled service answers with a debug line even if it was never
// started. The argument is a noun phrase that is placed inside the log sentence.
bool AttributionService::Accepts(const char* call) {
  if (!state_.enabled) {
    Log::Debug("attribution: switched off; ", call, " is not sent");
    return false;
  }
  if (!state_.started) {
    Log::Warning("attribution: ", call, " before the service started is dropped");
    return false;
  }
  return true;
}

void AttributionService::TrackEvent(const AttributionEvent& event) {
  nlohmann::ordered_json fields = {{"event_token", event.token},
                                   {"callback_params", event.callbackParameters.ToJson()}};
  // Logged ahead of the checks, so a dropped event still leaves its line; the fields are copied
  // here and moved only when sent.
  ServiceLog::Write("attribution", "trackEvent", fields);
  if (!Accepts("an event")) return;
  if (!IsValidEventToken(event.token)) {
    Log::Error("attribution: event token ", MaskedText(event.token),
               " is not 6 lower-case letters and digits; the event is dropped");
    return;
  }
  Send({"trackEvent", std::move(fields)});
}

void AttributionService::TrackAdRevenue(const AttributionAdRevenue& record) {
  // Written member by member rather than built as a value: a banner pays every refresh.
  const auto fields = [&record](JsonWriter& out) { WriteAdRevenueFields(out, record); };
  ServiceLog::WriteWith("attribution", "trackAdRevenue", fields);
  if (!Accepts("an ad revenue record")) return;
  if (record.source.empty() || record.currency.empty()) {
    Log::Error("attribution: an ad revenue record without source or currency is dropped");
    return;
  }
  // The writer above only refers to the caller's record, which may be gone when the delay ends, so
  // a held record is turned into a value of its own.
  if (!state_.delayOver) {
    JsonWriter text;
    text.BeginObject();
    fields(text);
    text.EndObject();
    state_.held.push_back({"adRevenue", nlohmann::ordered_json::parse(text.text())});
    return;
  }
  // This bypasses Send to avoid building a JSON value. The fields are written once for the
  // collector and once into the shared writer, which has to be cleared first, for the sent record.
  CollectorEvent::QueueWith("attribution", "adRevenue", fields);
  JsonWriter& text = state_.fields;
  text.Clear();
  text.BeginObject();
  fields(text);
  text.EndObject();
  RecordSent("adRevenue", text.text());
}

void AttributionService::SetPushToken(const std::string& token) {
  ServiceLog::Write("attribution", "setPushToken", {{"pushToken", token}});
  if (!Accepts("the push token")) return;
  // The token is remembered once accepted, even if its package is still held: setting "a", "a",
  // "b" makes two packages. A call refused above is not remembered, so the same token can be
  // reported later.
  if (token.empty() || token == state_.pushToken) return;  // the SDK only reports a change
  state_.pushToken = token;
  Send({"pushToken", {{"push_token", token}}});
}

// The start timer is not cancelled; when it fires, SendHeld sees the switch and sends nothing.
void AttributionService::Disable() {
  ServiceLog::Write("attribution", "disable", {{"held", state_.held.size()}});
  if (!state_.held.empty()) Log::Info("attribution: switched off with ", state_.held.size(), " packages unsent");
  state_.enabled = false;
  state_.held.clear();
}

void AttributionService::Send(detail::AttributionState::Package package) {
  if (!state_.delayOver) {
    state_.held.push_back(std::move(package));
    return;
  }
  CollectorEvent::Queue("attribution", package.name, package.fields);
  JsonWriter& text = state_.fields;
  text.Clear();
  text.Value(package.fields);
  RecordSent(package.name, text.text());
}

void AttributionService::RecordSent(std::string_view name, std::string_view fields) {
  // The first package sets up all the slots at once, and the empty list marks that this has not
  // happened yet.
  if (state_.sentFields.empty()) {
    state_.sentNames.resize(detail::kAttributionSentKept);
    state_.sentFields.resize(detail::kAttributionSentKept);
    for (std::string& slot : state_.sentFields) slot.reserve(kFieldsRoom);
  }
  const std::size_t slot = state_.sentSlots.Next();
  state_.sentNames[slot].assign(name);
  // The view passed in may point into the shared writer, so its text is copied here before that
  // writer is used again.
  state_.sentFields[slot].assign(fields);
  state_.sentValuesCurrent = false;
}

// Parses the kept texts only if something was sent since the last request. The returned list is
// rebuilt in place by a later request, so references to its elements must not be kept across
// sends.
const std::vector<detail::AttributionState::Package>& AttributionService::sent() {
  if (!state_.sentValuesCurrent) {
    state_.sentValues.clear();
    for (std::size_t i = 0; i < state_.sentSlots.count(); ++i) {
      const std::size_t slot = state_.sentSlots.At(i);
      state_.sentValues.push_back({state_.sentNames[slot], nlohmann::ordered_json::parse(state_.sentFields[slot])});
    }
    state_.sentValuesCurrent = true;
  }
  return state_.sentValues;
}

void AttributionService::SendHeld() {
  if (!state_.started || state_.delayOver) return;
  // Set before the loop, because Send puts packages back on the held list for as long as this is
  // false.
  state_.delayOver = true;
  if (!state_.enabled) return;
  std::vector<detail::AttributionState::Package> held;
  held.swap(state_.held);
  if (!held.empty()) ServiceLog::Write("attribution", "startDelayOver", {{"sending", held.size()}});
  for (auto& package : held) Send(std::move(package));
}

}  // namespace platform::services
