/*
 * Stands in for a push service: posted tasks answer the dependency check and hand a locally
 * generated registration token to token listeners, while Deliver passes a message to message
 * listeners. The check must have found Available before a token is delivered or DefaultInstance
 * returns the app. The state is static and shared, and the token is generated at the first
 * delivery and reused after that.
 */
#include "platform/services/PushMessaging.h"

#include <cstdio>
#include <random>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/MaskedText.h"
#include "platform/services/ServiceLog.h"

namespace platform::services {

namespace {
// A registration token's shape: an instance id, a colon and a long random part.
std::string NewToken() {
  // The alphabet has 26 + 26 + 10 + 2 = 64 characters, so % 64 reaches each of them and not the
  // terminator. The finished token is 11 + 1 + 140 = 152 characters long.
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::random_device entropy;
  std::string token;
  for (int i = 0; i < 11; ++i) token += kAlphabet[entropy() % 64];
  token += ':';
  for (int i = 0; i < 140; ++i) token += kAlphabet[entropy() % 64];
  return token;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

void PushMessaging::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  ServiceLog::Write("push", "checkAndFixDependencies");
  MainThread::Post([done = std::move(done)] {
    // The status is read when the task runs, so a change made after the call still counts; a later
    // check that is not Available makes DefaultInstance null again.
    state_.resolved = state_.status == DependencyStatus::Available;
    ServiceLog::Write("push", "dependencies", {{"status", DependencyStatusName(state_.status)}});
    if (done) done(state_.status);
  });
}

PushApp* PushMessaging::DefaultInstance() { return state_.resolved ? &state_.app : nullptr; }

int PushMessaging::SubscribeTokenReceived(std::function<void(const std::string&)> listener) {
  ServiceLog::Write("push", "subscribeTokenReceived");
  // One counter serves both listener maps, so an id is in at most one of them and Unsubscribe can
  // erase from both.
  const int id = state_.nextListener++;
  state_.tokenListeners[id] = std::move(listener);
  // Registration starts with the first listener; later ones hear the same token.
  MainThread::PostAfter([id] { DeliverToken(id); }, kTokenDelaySeconds);
  return id;
}

int PushMessaging::SubscribeMessageReceived(std::function<void(const PushMessage&)> listener) {
  ServiceLog::Write("push", "subscribeMessageReceived");
  const int id = state_.nextListener++;
  state_.messageListeners[id] = std::move(listener);
  return id;
}

void PushMessaging::Unsubscribe(int id) {
  state_.tokenListeners.erase(id);
  state_.messageListeners.erase(id);
}

void PushMessaging::DeliverToken(int id) {
  auto it = state_.tokenListeners.find(id);
  // The posted task carries the id, not the listener, so unsubscribing during the delay cancels
  // the delivery here.
  if (it == state_.tokenListeners.end()) return;
  if (!state_.resolved) {
    Log::Warning("push messaging: no registration before the dependencies are available");
    // Nothing posts this delivery again; the listener would have to subscribe anew.
    return;
  }
  if (state_.token.empty()) state_.token = NewToken();
  ServiceLog::Write("push", "tokenReceived", {{"token", state_.token}});
  Log::Debug("push messaging: registration token ", MaskedText(state_.token));
  const auto listener = it->second;  // the listener may unsubscribe itself
  listener(state_.token);
}

void PushMessaging::Deliver(const PushMessage& message) {
  ServiceLog::Write("push", "messageReceived", {{"from", message.from}, {"messageId", message.messageId}});
  // The copy lets a listener subscribe or unsubscribe during the loop; one removed midway still
  // hears this message, and one added waits for the next.
  const auto listeners = state_.messageListeners;
  for (const auto& [id, listener] : listeners) listener(message);
}

}  // namespace platform::services
