/*
 * Pairs each review request with a one-use token that the launch must present. Outcomes and
 * counters are settled inside the call; only the callback waits for the main thread.
 */
#include "platform/services/ReviewPrompt.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

namespace platform::services {

void ReviewPrompt::RequestReviewFlow(RequestCallback callback) {
  ++state_.requestCount;
  ReviewInfoResult result;
  if (state_.requestFailure.empty()) {
    // Only the latest token is remembered: after requests hand out 1 and 2, launching with 1
    // fails.
    state_.issuedToken = state_.nextToken++;
    result.info.token = state_.issuedToken;
  } else {
    result.error = state_.requestFailure;
  }
  Log::Debug("review prompt: request ", result.ok() ? "granted" : "failed with " + result.error);
  MainThread::Post([callback = std::move(callback), result] {
    if (callback) callback(result);
  });
}

void ReviewPrompt::LaunchReviewFlow(const ReviewInfo& info, LaunchCallback callback) {
  std::string error;
  // Zero means none outstanding; without its own test, a default ReviewInfo would match a spent
  // token.
  if (info.token == 0 || info.token != state_.issuedToken) {
    error = "InvalidRequest";
  } else {
    state_.issuedToken = 0;
    ++state_.launchCount;
  }
  Log::Debug("review prompt: launch ", error.empty() ? "shown" : "failed with " + error);
  MainThread::Post([callback = std::move(callback), error] {
    if (callback) callback(error);
  });
}

}  // namespace platform::services
