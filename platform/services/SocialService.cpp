/*
 * Counts app activations and purchases in one static state, and queues activation events and
 * purchases for the collector. Reporting calls write their service-log line before the Ready
 * check, so a refused call still shows there but changes no counter. Init opens that check from a
 * task posted to the main thread.
 */
#include "platform/services/SocialService.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/CollectorEvent.h"
#include "platform/services/ServiceLog.h"

namespace platform::services {

void SocialService::Init(std::function<void()> onInitComplete) {
  ServiceLog::Write("social", "init");
  // Stored before the early return, so a call made while another is pending still gets its
  // callback.
  if (onInitComplete) state_.onInitComplete.push_back(std::move(onInitComplete));
  if (state_.initializing) return;
  state_.initializing = true;
  MainThread::Post([] {
    state_.initializing = false;
    // Failure leaves initialized untouched, so an earlier success survives a later failed Init.
    if (state_.failInit) {
      Log::Warning("social: initialisation failed");
    } else {
      state_.initialized = true;
    }
    ServiceLog::Write("social", "initComplete", {{"initialized", state_.initialized}});
    std::vector<std::function<void()>> callbacks;
    // Emptied before the loop: a callback that calls Init again adds to the fresh list, not the
    // one being walked.
    callbacks.swap(state_.onInitComplete);
    for (const auto& done : callbacks) done();
  });
}

bool SocialService::Ready(const char* call) {
  if (state_.initialized) return true;
  Log::Warning("social: ", call, " before the service is initialised is dropped");
  return false;
}

void SocialService::ActivateApp() {
  ServiceLog::Write("social", "activateApp");
  if (!Ready("activating the app")) return;
  ++state_.activations;
}

void SocialService::LogAppActivationEvent() {
  ServiceLog::Write("social", "logAppActivation");
  if (!Ready("the app activation event")) return;
  ++state_.activationEvents;
  CollectorEvent::Queue("social", "appActivation", nlohmann::ordered_json::object());
}

void SocialService::LogPurchase(double value, const std::string& currency, const nlohmann::ordered_json& parameters) {
  nlohmann::ordered_json fields = {{"value", value}, {"currency", currency}, {"params", parameters}};
  ServiceLog::Write("social", "logPurchase", fields);
  if (!Ready("a purchase")) return;
  // NaN and infinities are refused; zero and negative values pass.
  if (!std::isfinite(value) || currency.size() != 3) {
    Log::Warning("social: a purchase needs a finite value and a three-letter currency; dropped");
    return;
  }
  ++state_.purchases;
  CollectorEvent::Queue("social", "purchase", fields);
}

}  // namespace platform::services
