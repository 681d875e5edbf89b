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
  if (fields.is_object())
    for (const auto& [key, value] : fields.items()) event[key] = value;
  return event;
}

void CollectorEvent::Enqueue(nlohmann::ordered_json event) {
  // Stored in the profile before anything else: from here it survives a crash.
  EventOutbox::Enqueue(event);
  if (state_.recent.size() >= kRecentKept) state_.recent.pop_front();
  state_.recent.push_back(std::move(event));
}

}  // namespace platform::services
