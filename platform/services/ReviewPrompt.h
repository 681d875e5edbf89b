#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace platform::services {

// What a successful request hands back; launching needs it, once.
struct ReviewInfo {
  std::uint64_t token = 0;
};

struct ReviewInfoResult {
  ReviewInfo info;
  std::string error;  // the error's name; empty on success
  bool ok() const { return error.empty(); }
};

namespace detail {
struct ReviewPromptState {
  std::string requestFailure;
  std::uint64_t issuedToken = 0;
  std::uint64_t nextToken = 1;
  int requestCount = 0;
  int launchCount = 0;
};
}  // namespace detail

// The store's in-app review prompt. As the store's SDK does, both steps answer on a
// later frame through the main thread, never inside the call. On a desktop there is no
// store dialog: the launch is logged and reported as done.
class ReviewPrompt {
 public:
  using RequestCallback = std::function<void(const ReviewInfoResult&)>;
  using LaunchCallback = std::function<void(const std::string& error)>;  // empty error: done

  static void RequestReviewFlow(RequestCallback callback);
  // A token that was not handed out, or was launched already, fails with "InvalidRequest".
  static void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback callback);

  // Tests: every request from now on fails with this error name; empty succeeds again.
  static void SetRequestFailure(std::string errorName) { state_.requestFailure = std::move(errorName); }
  static int requestCount() { return state_.requestCount; }
  static int launchCount() { return state_.launchCount; }
  static void Reset() { state_ = detail::ReviewPromptState{}; }

 private:
  static inline detail::ReviewPromptState state_;
};

}  // namespace platform::services
