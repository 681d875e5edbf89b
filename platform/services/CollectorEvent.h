#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::services {

namespace detail {
struct CollectorEventState {
  std::string userId;
  std::deque<nlohmann::ordered_json> recent;
};
}  // namespace detail

// What the stand-ins would upload, as the studio's collector receives it: one object per
// event, {"service", "name", "at" (unix seconds on the device clock), "user_id", then the
// call's own fields}. Real SDKs tag every upload with the installation's user; the start-up
// hands the stand-ins that identifier once it is known.
class CollectorEvent {
 public:
  static constexpr std::size_t kRecentKept = 200;  // for tests and the developer's look at a session

  static void SetUserId(std::string userId) { state_.userId = std::move(userId); }
  static const std::string& userId() { return state_.userId; }

  // fields must be an object (or null for none); its members follow the four shared ones.
  static nlohmann::ordered_json Make(std::string_view service, std::string_view name,
                                     const nlohmann::ordered_json& fields);
  // Hands a made event to the collector's queue.
  static void Enqueue(nlohmann::ordered_json event);
  // Makes the event now and hands it to the collector's queue.
  static void Queue(std::string_view service, std::string_view name, const nlohmann::ordered_json& fields) {
    Enqueue(Make(service, name, fields));
  }

  // The last events queued in this process, oldest first.
  static const std::deque<nlohmann::ordered_json>& recent() { return state_.recent; }
  static void Reset() { state_ = detail::CollectorEventState{}; }

 private:
  static inline detail::CollectorEventState state_;
};

}  // namespace platform::services
