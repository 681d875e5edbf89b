#pragma once

#include <functional>
#include <map>
#include <string>

namespace platform::services {

// What checking the push service's dependencies can answer, as the phone's SDK names it.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The push service's app handle, once its dependencies are resolved.
struct PushApp {
  std::string name;
};

struct PushMessage {
  std::string from;
  std::string messageId;
  std::map<std::string, std::string> data;
};

namespace detail {
struct PushMessagingState {
  DependencyStatus status = DependencyStatus::Available;
  bool resolved = false;
  PushApp app{"[DEFAULT]"};
  std::string token;
  int nextListener = 1;
  std::map<int, std::function<void(const std::string&)>> tokenListeners;
  std::map<int, std::function<void(const PushMessage&)>> messageListeners;
};
}  // namespace detail

// The push-messaging service. A desktop has no push service of its own, so the stand-in
// answers the dependency check with Available and then behaves as the phone's SDK does
// for a fresh registration: a token listener hears a registration token on a later
// frame (a new random one per launch, as after a reinstall). Messages arrive only from a
// sender; there is none here, so Deliver stands for one (tests and tools).
class PushMessaging {
 public:
  static constexpr double kTokenDelaySeconds = 0.5;  // the registration's round trip

  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // Null until the dependencies were found available.
  static PushApp* DefaultInstance();

  // Listener ids, for Unsubscribe.
  static int SubscribeTokenReceived(std::function<void(const std::string& token)> listener);
  static int SubscribeMessageReceived(std::function<void(const PushMessage&)> listener);
  static void Unsubscribe(int id);

  static void Deliver(const PushMessage& message);
  static const std::string& token() { return state_.token; }

  // Tests: what the next dependency checks answer.
  static void SetDependencyStatus(DependencyStatus status) { state_.status = status; }
  static void Reset() { state_ = detail::PushMessagingState{}; }

 private:
  static void DeliverToken(int id);
  static inline detail::PushMessagingState state_;
};

}  // namespace platform::services
