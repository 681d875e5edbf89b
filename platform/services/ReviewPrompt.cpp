#include "platform/services/ReviewPrompt.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

namespace platform::services {

void ReviewPrompt::RequestReviewFlow(RequestCallback callback) {
  ++requestCount_;
  ReviewInfoResult result;
  if (requestFailure_.empty()) {
    issuedToken_ = nextToken_++;
    result.info.token = issuedToken_;
  } else {
    result.error = requestFailure_;
  }
  Log::Debug("review prompt: request ", result.ok() ? "granted" : "failed with " + result.error);
  MainThread::Post([callback = std::move(callback), result] {
    if (callback) callback(result);
  });
}

void ReviewPrompt::LaunchReviewFlow(const ReviewInfo& info, LaunchCallback callback) {
  std::string error;
  if (info.token == 0 || info.token != issuedToken_) {
    error = "InvalidRequest";
  } else {
    issuedToken_ = 0;
    ++launchCount_;
  }
  Log::Debug("review prompt: launch ", error.empty() ? "shown" : "failed with " + error);
  MainThread::Post([callback = std::move(callback), error] {
    if (callback) callback(error);
  });
}

void ReviewPrompt::Reset() {
  requestFailure_.clear();
  issuedToken_ = 0;
  nextToken_ = 1;
  requestCount_ = 0;
  launchCount_ = 0;
}

}  // namespace platform::services
