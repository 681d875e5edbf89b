#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::services {

namespace detail {
struct SocialState {
  bool initializing = false;
  std::vector<std::function<void()>> onInitComplete;  // every caller's, while initialising
  bool initialized = false;
  bool failInit = false;
  int activations = 0;
  int activationEvents = 0;
  int purchases = 0;
};
}  // namespace detail

// The social network's SDK as the game reaches it: initialised asynchronously (the
// callback runs on a later frame, whether or not it succeeded, and the caller asks
// isInitialized; a second Init while the first runs waits for the same answer), then app
// activations and purchases. Calls before it is initialised are
// refused with a log line, as the SDK refuses them. Every call is one line in the
// service log; what the SDK would upload goes to the collector's queue.
class SocialService {
 public:
  // The SDK's standard purchase parameters.
  static constexpr const char* kParameterNumItems = "num_items";
  static constexpr const char* kParameterContentId = "content_id";

  static void Init(std::function<void()> onInitComplete);
  static bool isInitialized() { return state_.initialized; }
  static void ActivateApp();
  static void LogAppActivationEvent();
  static void LogPurchase(double value, const std::string& currency, const nlohmann::ordered_json& parameters);

  // Tests: the next initialisations fail (the callback still runs).
  static void SetInitFailure(bool fail) { state_.failInit = fail; }
  static int activationCount() { return state_.activations; }
  static int activationEventCount() { return state_.activationEvents; }
  static int purchaseCount() { return state_.purchases; }
  static void Reset() { state_ = detail::SocialState{}; }

 private:
  static bool Ready(const char* call);
  static inline detail::SocialState state_;
};

}  // namespace platform::services
