/*
 * Turns service calls into JSON event texts, stores each in the outbox and keeps the latest in a
 * ring for inspection. Events arrive either as JSON values through Enqueue or written in place
 * after BeginEvent, and both ways end in Keep. They share one writer, so one event must be
 * finished before another begins.
 */
#include "platform/services/CollectorEvent.h"

#include "platform/services/EventOutbox.h"
#include "platform/time/DeviceClock.h"

namespace platform::services {

nlohmann::ordered_json CollectorEvent::Make(std::string_view service, std::string_view name,
                                            const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json event = {{"service", service},
                                  {"name", name},
                                  {"at", DeviceClock::UtcSeconds()},
                                  {"user_id", state_.userId}};
  // A field named like a shared one replaces that value in place; null fields add nothing.
  if (fields.is_object())
    for (const auto& [key, value] : fields.items()) event[key] = value;
  return event;
}

// The object is left open: the caller writes its fields and closes it before the text goes to
// Keep.
JsonWriter& CollectorEvent::BeginEvent(std::string_view service, std::string_view name) {
  JsonWriter& event = state_.event;
  event.Clear();
  event.BeginObject();
  event.Member("service", service);
  event.Member("name", name);
  event.Member("at", DeviceClock::UtcSeconds());
  event.Member("user_id", state_.userId);
  return event;
}

void CollectorEvent::Enqueue(const nlohmann::ordered_json& event) {
  JsonWriter& text = state_.event;
  text.Clear();
  text.Value(event);
  Keep(text.text());
}

void CollectorEvent::Keep(std::string_view text) {
  // Stored in the profile before anything else: from here it survives a crash.
  EventOutbox::EnqueueText(text);
  std::vector<std::string>& ring = state_.recentTexts;
  if (ring.empty()) {
    ring.resize(kRecentKept);
    for (std::string& slot : ring) slot.reserve(kEventRoom);
  }
  // The ring takes the event even when the outbox had no open profile to store it in.
  ring[state_.recentSlots.Next()].assign(text);
  state_.recentValuesCurrent = false;
}

const std::deque<nlohmann::ordered_json>& CollectorEvent::recent() {
  // Parsing waits until someone asks, and repeated calls without a new event reuse the values.
  if (!state_.recentValuesCurrent) {
    state_.recentValues.clear();
    for (std::size_t i = 0; i < state_.recentSlots.count(); ++i)
      state_.recentValues.push_back(nlohmann::ordered_json::parse(state_.recentTexts[state_.recentSlots.At(i)]));
    state_.recentValuesCurrent = true;
  }
  return state_.recentValues;
}

}  // namespace platform::services
