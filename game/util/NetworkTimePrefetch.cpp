#include "game/util/NetworkTimePrefetch.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "game/util/Utilities.h"
#include "platform/net/NtpClient.h"

namespace Quillon {

namespace {
struct Prefetch {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<platform::net::NtpResult> readings;  // arrived, not yet taken
  int begun = 0;                                  // begun and not yet taken
  std::string host;
  int port = 0;
  std::thread worker;
};

Prefetch& State() {
  static Prefetch prefetch;
  return prefetch;
}
}  // namespace

void NetworkTimePrefetch::Begin(int count) {
  Reset();
  if (count < 1) return;
  Prefetch& state = State();
  // The settings are read here, on the main thread; the worker only talks to the server.
  state.host = Utilities::NtpHost();
  state.port = Utilities::NtpPort();
  state.begun = count;
  state.worker = std::thread([&state, count, host = state.host, port = state.port,
                              timeout = Utilities::NtpReceiveTimeout()] {
    for (int i = 0; i < count; ++i) {
      platform::net::NtpResult result = platform::net::NtpClient::Ask(host, port, timeout);
      const std::lock_guard lock(state.mutex);
      state.readings.push_back(std::move(result));
      state.arrived.notify_all();
    }
  });
}

bool NetworkTimePrefetch::pending() {
  Prefetch& state = State();
  const std::lock_guard lock(state.mutex);
  return static_cast<int>(state.readings.size()) < state.begun;
}

std::optional<double> NetworkTimePrefetch::Take() {
  Prefetch& state = State();
  platform::net::NtpResult result;
  {
    std::unique_lock lock(state.mutex);
    if (state.begun == 0) return std::nullopt;
    state.arrived.wait(lock, [&state] { return !state.readings.empty(); });
    result = std::move(state.readings.front());
    state.readings.pop_front();
    --state.begun;
  }
  platform::net::NtpClient::Report(result, state.host, state.port);
  return result.ok ? static_cast<double>(result.milliseconds) : 0.0;
}

void NetworkTimePrefetch::Reset() {
  Prefetch& state = State();
  if (state.worker.joinable()) state.worker.join();
  const std::lock_guard lock(state.mutex);
  state.readings.clear();
  state.begun = 0;
}

}  // namespace Quillon
