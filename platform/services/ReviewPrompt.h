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
  static void SetRequestFailure(std::string errorName) { requestFailure_ = std::move(errorName); }
  static int requestCount() { return requestCount_; }
  static int launchCount() { return launchCount_; }
  static void Reset();

 private:
  static inline std::string requestFailure_;
  static inline std::uint64_t issuedToken_ = 0;
  static inline std::uint64_t nextToken_ = 1;
  static inline int requestCount_ = 0;
  static inline int launchCount_ = 0;
};

}  // namespace platform::services
