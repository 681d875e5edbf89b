#include "game/util/NetworkTimePrefetch.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/util/Utilities.h"
#include "platform/net/NtpClient.h"

namespace Quillon {

namespace {
struct Prefetch {
  std::mutex mutex;
  std::condition_variable arrived;
  // One slot per reading begun, in the order they are taken; filled by its worker.
  std::vector<std::optional<platform::net::NtpResult>> readings;
  std::size_t taken = 0;
  std::string host;
  int port = 0;
  std::vector<std::thread> workers;

  // A launch that ends before it took its readings still waits for the queries (a
  // timeout at most) rather than leave a thread running past the program's end.
  ~Prefetch() {
    for (std::thread& worker : workers)
      if (worker.joinable()) worker.join();
  }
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
  // The settings are read here, on the main thread; the workers only talk to the server.
  state.host = Utilities::NtpHost();
  state.port = Utilities::NtpPort();
  state.readings.assign(static_cast<std::size_t>(count), std::nullopt);
  // All at once: a silent server then costs one timeout, not one per reading.
  const std::chrono::milliseconds timeout = Utilities::NtpReceiveTimeout();
  for (std::size_t i = 0; i < state.readings.size(); ++i)
    state.workers.emplace_back([&state, i, host = state.host, port = state.port, timeout] {
      platform::net::NtpResult result = platform::net::NtpClient::Ask(host, port, timeout);
      const std::lock_guard lock(state.mutex);
      state.readings[i] = std::move(result);
      state.arrived.notify_all();
    });
}

bool NetworkTimePrefetch::pending() {
  Prefetch& state = State();
  const std::lock_guard lock(state.mutex);
  for (std::size_t i = state.taken; i < state.readings.size(); ++i)
    if (!state.readings[i]) return true;
  return false;
}

std::optional<double> NetworkTimePrefetch::Take() {
  Prefetch& state = State();
  platform::net::NtpResult result;
  {
    std::unique_lock lock(state.mutex);
    if (state.taken >= state.readings.size()) return std::nullopt;
    const std::size_t next = state.taken;
    state.arrived.wait(lock, [&state, next] { return state.readings[next].has_value(); });
    result = std::move(*state.readings[next]);
    ++state.taken;
  }
  platform::net::NtpClient::Report(result, state.host, state.port);
  return result.ok ? static_cast<double>(result.milliseconds) : 0.0;
}

void NetworkTimePrefetch::Reset() {
  Prefetch& state = State();
  for (std::thread& worker : state.workers)
    if (worker.joinable()) worker.join();
  state.workers.clear();
  const std::lock_guard lock(state.mutex);
  state.readings.clear();
  state.taken = 0;
}

}  // namespace Quillon
