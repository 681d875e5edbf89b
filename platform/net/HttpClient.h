#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::net {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::string body;
  std::vector<std::string> headers;  // "Name: value"
  int timeoutMs = 0;                 // 0: the http.timeoutMs setting; either is clamped to 100..30000
};

struct HttpResponse {
  int status = 0;  // 0: no answer (refused, timed out, bad or refused URL, body too large)
  std::string body;
  std::string error;  // why there is no answer; empty when there is one
  bool ok() const { return status >= 200 && status <= 299; }
};

// HTTP for the outside services, on libcurl. Requests go to one worker thread (started
// on the first Send) and never block a frame; the worker hands each finished request
// back through a queue that the frame loop drains once per frame (DeliverCompleted, after
// the main-thread callbacks), so every callback runs on the main thread, in a later frame
// than its Send, in the order the requests finished.
//
// Every request is bounded: connect and total time (the request's timeout or
// http.timeoutMs, clamped to kShortestTimeoutMs..kLongestTimeoutMs), only http and https,
// redirects followed only to those (at most kMaxRedirects), the answer's body at most
// kMaxBodyBytes (a longer one is a failure), TLS peers verified. Nothing throws: a
// request that gets no answer completes with status 0 and an error text. A response of
// any status (404, 500) is an answer; callers decide with ok().
//
// Threads: the main thread owns the callbacks and calls every function here; the worker
// owns the libcurl handles; the two share only the queues of requests and responses,
// under one mutex. Nothing here logs from the worker.
class HttpClient {
 public:
  static constexpr int kShortestTimeoutMs = 100;
  static constexpr int kLongestTimeoutMs = 30000;
  static constexpr int kDefaultTimeoutMs = 5000;
  static constexpr std::size_t kMaxBodyBytes = std::size_t{4} << 20;  // 4 MiB
  static constexpr long kMaxRedirects = 5;

  // Queues the request for the worker thread; done runs on the main thread in a later
  // frame, exactly once, even on failure, unless Shutdown comes first. Never blocks.
  // Returns the request's id (for DeliverNow).
  static std::uint64_t Send(HttpRequest request, std::function<void(const HttpResponse&)> done);
  // Sent and not yet delivered.
  static std::size_t inFlight();
  // Waits up to wallSeconds of real time for the requests in flight to finish on the
  // worker (they are delivered by the next frames, not here); true when none is left on
  // the worker. For quit and for a headless run's start-up, never during play.
  static bool WaitForWorker(double wallSeconds);
  // Runs the callbacks of the requests that finished, in the order they finished; a
  // request finished in the frame it was sent waits for the next. Called by the frame loop.
  static void DeliverCompleted();
  // For the last moments of a run, when no frame will come (the quit flush): waits up to
  // wallSeconds of real time for that one request to finish and runs its callback now,
  // whatever frame it was sent in; true when it did. Other answers keep waiting.
  static bool DeliverNow(std::uint64_t requestId, double wallSeconds);
  // Cancels every request still queued, running or waiting for delivery (their callbacks
  // are never called) and joins the worker. Called at quit and by the process reset; a
  // later Send starts a new worker.
  static void Shutdown();

  // The timeout a request gets: its own, or the setting, clamped.
  static int EffectiveTimeoutMs(int requestedMs);
};

}  // namespace platform::net
