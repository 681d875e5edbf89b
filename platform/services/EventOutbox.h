#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/JsonWriter.h"

namespace platform {
class FrameLoop;
class KeyValueStore;
}  // namespace platform

namespace platform::services {

namespace detail {
struct EventOutboxState {
  bool installed = false;
  std::string collectorUrl;  // read once at Install: empty means offline
  bool sending = false;
  std::uint64_t request = 0;  // the POST in flight
  // The store showed no rows at its last look: nothing to send until an event comes or
  // another store opens.
  bool knownEmpty = false;
  std::uint64_t storeSession = 0;
  int failures = 0;  // in a row
  std::chrono::system_clock::time_point failedAt{};
  std::chrono::system_clock::time_point retryAt{};
  bool warnedNoStore = false;
  // Oldest events dropped to the bound since the collector last took a batch.
  std::size_t droppedSinceSent = 0;
  JsonWriter text{512};  // an event's row as it is stored
};
}  // namespace detail

// The collector's queue: every event for the collector (analytics.collectorUrl) is a row
// in the profile's store the moment it is queued, and leaves the store only when the
// collector has answered 2xx to a POST of a JSON array holding it, so events survive
// offline play, a crash and a restart and go out at a later launch.
//
// The pump (a frame-loop module, Install) sends the oldest rows, up to kBatchSize, as one
// POST when the collector is set and no POST is in flight. A failed POST (no answer, or a
// status outside 2xx) is tried again after 1, 2, 4 ... seconds, at most
// kLongestRetrySeconds, counted on the device clock: the collector lives in real time, so
// a headless run on its fast virtual clock waits as long as a player's launch, and a
// clock set back restarts the wait rather than stretching it. At quit one more attempt
// (FlushAtQuit) waits at most about kQuitFlushSeconds of real time, whatever the back-off.
// The store keeps at most kMaxEvents rows: past that the oldest go, with a log line
// giving the count. Delivery is at least once: an answer lost on the way sends its batch
// again, and the collector tells repeats apart by their fields.
//
// Each send and each answer is one line in the service log ("collector", with counts and
// the status, never the events). Main thread only.
class EventOutbox {
 public:
  static constexpr std::size_t kBatchSize = 50;
  static constexpr std::size_t kMaxEvents = 10000;
  // A full queue drops an old event for every new one: the log says so when it starts and
  // then once per this many, not once per event.
  static constexpr std::size_t kDropsPerReport = 1000;
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kLongestRetrySeconds = 300.0;
  static constexpr double kQuitFlushSeconds = 1.5;

  // Stored at once in the open profile (its own commit, or part of the running
  // StoreTransaction); with no profile open it is dropped with a warning.
  static void Enqueue(const nlohmann::ordered_json& event);
  // The same for an event already written as JSON text (one object).
  static void EnqueueText(std::string_view event);
  // Rows waiting in the open profile.
  static std::size_t length();
  // Rows waiting in a store opened by a tool, read-only or not.
  static std::size_t Length(const KeyValueStore& store);

  // Reads the collector's address from the settings and adds the pump to the frame loop.
  static void Install(FrameLoop& loop);
  // One turn of the pump; the installed module calls it every frame.
  static void Pump();
  // At quit, after the scene's last events: sends what it can within wallSeconds.
  static void FlushAtQuit(double wallSeconds = kQuitFlushSeconds);

  static bool sending() { return state_.sending; }
  // The wait after the failures in a row so far (0 when the last POST succeeded).
  static double retryDelaySeconds();
  static void Reset();

 private:
  static bool SendBatch(int timeoutMs);
  static void OnAnswer(std::uint64_t generation, std::uint64_t session, std::int64_t firstId, std::int64_t lastId,
                       std::size_t count, int status, const std::string& error);

  static inline detail::EventOutboxState state_;
  static inline std::uint64_t generation_ = 0;  // answers to sends before a reset are ignored
};

}  // namespace platform::services
