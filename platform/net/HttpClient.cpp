#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/Settings.h"
#include "platform/time/Time.h"

namespace platform::net {

namespace {

using Callback = std::function<void(const HttpResponse&)>;

struct Queued {
  std::uint64_t id;
  HttpRequest request;
  int timeoutMs;
};

struct Finished {
  std::uint64_t id;
  HttpResponse response;
};

// One request while libcurl runs it; the worker's alone.
struct Transfer {
  std::uint64_t id = 0;
  HttpRequest request;  // libcurl reads the body from here while it sends
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > HttpClient::kMaxBodyBytes) {
    transfer->tooLarge = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

std::string TooLargeText() {
  return "the answer's body is larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes";
}

// The worker thread and what it shares with the main thread. Everything under `mutex`
// is shared; `multi` and the transfers are the worker's, except curl_multi_wakeup, which
// libcurl lets any thread call.
class Worker {
 public:
  Worker() : multi_(curl_multi_init()) {
    if (!multi_) return;
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: the requests fail (Enqueue) rather than the game.
      curl_multi_cleanup(multi_);
      multi_ = nullptr;
    }
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
    if (multi_) curl_multi_cleanup(multi_);
  }

  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Enqueue(Queued queued) {
    {
      std::lock_guard lock(mutex_);
      if (!multi_) {
        // libcurl could not start (no memory): every request fails, none waits forever.
        finished_.push_back({queued.id, {0, "", "the HTTP client could not start"}});
        return;
      }
      queued_.push_back(std::move(queued));
    }
    curl_multi_wakeup(multi_);
  }

  // Takes the finished requests, oldest first, while `deliverable` says yes; stops at the
  // first it refuses, so delivery keeps the order of finishing.
  template <class Predicate>
  std::vector<Finished> TakeFinished(Predicate deliverable) {
    std::vector<Finished> taken;
    std::lock_guard lock(mutex_);
    while (!finished_.empty() && deliverable(finished_.front().id)) {
      taken.push_back(std::move(finished_.front()));
      finished_.pop_front();
    }
    return taken;
  }

  // Waits until the request finished, then takes it out of the finished ones.
  std::optional<Finished> WaitAndTake(std::uint64_t id, std::chrono::steady_clock::duration limit) {
    std::unique_lock lock(mutex_);
    const auto isIt = [id](const Finished& f) { return f.id == id; };
    if (!idle_.wait_for(lock, limit, [&] { return std::any_of(finished_.begin(), finished_.end(), isIt); })) {
      return std::nullopt;
    }
    const auto found = std::find_if(finished_.begin(), finished_.end(), isIt);
    Finished taken = std::move(*found);
    finished_.erase(found);
    return taken;
  }

  bool WaitUntilIdle(std::chrono::steady_clock::duration limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return queued_.empty() && running_ == 0; });
  }

 private:
  void Run() {
    if (!multi_) return;
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
      std::deque<Queued> starting;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        starting.swap(queued_);
        running_ += starting.size();
      }
      for (Queued& queued : starting) {
        auto transfer = Start(std::move(queued));
        if (!transfer->easy || curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
          Finish(*transfer, CURLE_FAILED_INIT);
          continue;
        }
        active.emplace(transfer->easy, std::move(transfer));
      }

      int stillRunning = 0;
      curl_multi_perform(multi_, &stillRunning);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = active.find(message->easy_handle);
        if (found == active.end()) continue;
        curl_multi_remove_handle(multi_, found->first);
        Finish(*found->second, message->data.result);
        active.erase(found);
      }
      // Sleeps until a socket is ready, a timeout of libcurl's is due, or Enqueue or the
      // destructor wakes it.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi_, easy);
  }

  std::unique_ptr<Transfer> Start(Queued queued) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = queued.id;
    transfer->request = std::move(queued.request);
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    if (!easy) return transfer;
    const HttpRequest& request = transfer->request;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    // Signals would reach the game's threads; the threaded resolver needs none.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(queued.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(queued.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpClient::kMaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // whatever libcurl can decode

    if (request.method == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
      if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      if (request.method == "POST" || !request.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      }
    }
    for (const std::string& header : request.headers) {
      if (curl_slist* grown = curl_slist_append(transfer->headers, header.c_str())) transfer->headers = grown;
    }
    // A body is sent at once: waiting for "100 Continue" costs a second with servers
    // that never send it.
    if (curl_slist* grown = curl_slist_append(transfer->headers, "Expect:")) transfer->headers = grown;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    return transfer;
  }

  void Finish(Transfer& transfer, CURLcode result) {
    Finished finished{transfer.id, {}};
    HttpResponse& response = finished.response;
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      response.error = TooLargeText();
    } else if (result != CURLE_OK) {
      // The code's name, then libcurl's own account when it says more.
      response.error = curl_easy_strerror(result);
      const std::string detail = transfer.error;
      if (!detail.empty() && detail.find(response.error) == std::string::npos) response.error += ": " + detail;
      else if (!detail.empty()) response.error = detail;
    } else {
      long status = 0;
      curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
      if (status <= 0) {
        response.error = "no HTTP status in the answer";
      } else {
        response.status = static_cast<int>(status);
        response.body = std::move(transfer.body);
      }
    }
    {
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(finished));
      --running_;
    }
    idle_.notify_all();
  }

  CURLM* multi_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<Queued> queued_;
  std::deque<Finished> finished_;
  std::size_t running_ = 0;  // taken off queued_ and not yet finished
  bool stopping_ = false;
};

struct Waiting {
  Callback done;
  std::int64_t sentInFrame;
};

// The main thread's side.
struct ClientState {
  std::unique_ptr<Worker> worker;
  std::map<std::uint64_t, Waiting> waiting;  // by request id: sent and not yet delivered
  std::uint64_t nextId = 1;
};

ClientState& State() {
  static ClientState state;
  return state;
}

void InitialiseLibcurlOnce() {
  // Before the first worker exists, on the main thread, as libcurl asks.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

}  // namespace

int HttpClient::EffectiveTimeoutMs(int requestedMs) {
  if (requestedMs > 0) return std::clamp(requestedMs, kShortestTimeoutMs, kLongestTimeoutMs);
  return Settings::GetClampedInt("http.timeoutMs", kDefaultTimeoutMs, kShortestTimeoutMs, kLongestTimeoutMs);
}

std::uint64_t HttpClient::Send(HttpRequest request, std::function<void(const HttpResponse&)> done) {
  ClientState& state = State();
  InitialiseLibcurlOnce();
  if (!state.worker) state.worker = std::make_unique<Worker>();
  const std::uint64_t id = state.nextId++;
  const int timeoutMs = EffectiveTimeoutMs(request.timeoutMs);
  state.waiting.emplace(id, Waiting{std::move(done), Time::frameCount()});
  state.worker->Enqueue({id, std::move(request), timeoutMs});
  return id;
}

std::size_t HttpClient::inFlight() { return State().waiting.size(); }

bool HttpClient::WaitForWorker(double wallSeconds) {
  ClientState& state = State();
  if (!state.worker) return true;
  const auto limit = std::chrono::duration<double>(std::max(0.0, wallSeconds));
  return state.worker->WaitUntilIdle(std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit));
}

bool HttpClient::DeliverNow(std::uint64_t requestId, double wallSeconds) {
  ClientState& state = State();
  auto found = state.waiting.find(requestId);
  if (!state.worker || found == state.waiting.end()) return false;
  const auto limit = std::chrono::duration<double>(std::max(0.0, wallSeconds));
  std::optional<Finished> finished = state.worker->WaitAndTake(
      requestId, std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit));
  if (!finished) return false;
  Callback done = std::move(found->second.done);
  state.waiting.erase(found);
  if (done) done(finished->response);
  return true;
}

void HttpClient::DeliverCompleted() {
  ClientState& state = State();
  if (!state.worker) return;
  const std::int64_t frame = Time::frameCount();
  std::vector<Finished> finished = state.worker->TakeFinished([&](std::uint64_t id) {
    auto found = state.waiting.find(id);
    return found == state.waiting.end() || found->second.sentInFrame < frame;
  });
  for (Finished& item : finished) {
    // Gone when a callback before it shut the client down.
    auto found = state.waiting.find(item.id);
    if (found == state.waiting.end()) continue;
    Callback done = std::move(found->second.done);
    state.waiting.erase(found);
    if (done) done(item.response);
  }
}

void HttpClient::Shutdown() {
  ClientState& state = State();
  state.worker.reset();  // stops the transfers still running and joins the thread
  state.waiting.clear();
}

}  // namespace platform::net
