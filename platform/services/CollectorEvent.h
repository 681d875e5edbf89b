#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/JsonWriter.h"
#include "platform/services/KeptSlots.h"

namespace platform::services {

namespace detail {
inline constexpr std::size_t kCollectorEventsKept = 200;  // for tests and the developer's look at a session

struct CollectorEventState {
  std::string userId;
  JsonWriter event;  // the event being written
  // The last events as text; the slots keep their room, so queueing during play
  // allocates nothing once they are made.
  std::vector<std::string> recentTexts;
  KeptSlots recentSlots{kCollectorEventsKept};
  // The same events as values, made when someone asks for them.
  std::deque<nlohmann::ordered_json> recentValues;
  bool recentValuesCurrent = true;
};
}  // namespace detail

// What the stand-ins would upload, as the studio's collector receives it: one object per
// event, {"service", "name", "at" (unix seconds on the device clock), "user_id", then the
// call's own fields}. Real SDKs tag every upload with the installation's user; the start-up
// hands the stand-ins that identifier once it is known.
class CollectorEvent {
 public:
  static constexpr std::size_t kRecentKept = detail::kCollectorEventsKept;
  static constexpr std::size_t kEventRoom = 512;   // an event's text as most are

  static void SetUserId(std::string userId) { state_.userId = std::move(userId); }
  static const std::string& userId() { return state_.userId; }

  // fields must be an object (or null for none); its members follow the four shared ones.
  static nlohmann::ordered_json Make(std::string_view service, std::string_view name,
                                     const nlohmann::ordered_json& fields);
  // Hands a made event to the collector's queue.
  static void Enqueue(const nlohmann::ordered_json& event);
  // Makes the event now and hands it to the collector's queue.
  static void Queue(std::string_view service, std::string_view name, const nlohmann::ordered_json& fields) {
    Enqueue(Make(service, name, fields));
  }
  // The same, its own fields written in place by fields(JsonWriter&) after the four shared
  // ones (none of them named like those): what the services queue during play, since it
  // builds no JSON value.
  template <class Fields>
  static void QueueWith(std::string_view service, std::string_view name, Fields&& fields) {
    JsonWriter& event = BeginEvent(service, name);
    fields(event);
    event.EndObject();
    Keep(event.text());
  }

  // The last events queued in this process, oldest first.
  static const std::deque<nlohmann::ordered_json>& recent();
  static void Reset() { state_ = detail::CollectorEventState{}; }

 private:
  static JsonWriter& BeginEvent(std::string_view service, std::string_view name);
  // Stores the event's text in the queue and among the recent ones.
  static void Keep(std::string_view text);

  static inline detail::CollectorEventState state_;
};

}  // namespace platform::services
