#include "platform/services/EventOutbox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/services/ServiceLog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/DeviceClock.h"

namespace platform::services {

namespace {

using Clock = std::chrono::system_clock;

class OutboxPump final : public FrameLoopModule {
 public:
  void AfterUpdate() override { EventOutbox::Pump(); }
};

Clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

void EventOutbox::Enqueue(const nlohmann::ordered_json& event) {
  // Text from the game may hold broken UTF-8, which JSON cannot carry: it is replaced
  // rather than thrown about.
  JsonWriter& text = state_.text;
  text.Clear();
  text.Value(event);
  EnqueueText(text.text());
}

void EventOutbox::EnqueueText(std::string_view text) {
  KeyValueStore* store = PlayerPrefs::store();
  if (!store) {
    if (!state_.warnedNoStore) {
      state_.warnedNoStore = true;
      Log::Warning("collector: no profile is open, an event is dropped (later ones too, unlogged)");
    }
    return;
  }
  state_.warnedNoStore = false;
  const KeyValueStore::QueueAppend appended = store->AppendQueued(text, kMaxEvents);
  if (appended.stored) state_.knownEmpty = false;
  if (appended.dropped > 0) {
    const std::size_t before = state_.droppedSinceSent;
    state_.droppedSinceSent += appended.dropped;
    if (before == 0 || before / kDropsPerReport != state_.droppedSinceSent / kDropsPerReport) {
      Log::Warning("collector: the queue holds at most ", kMaxEvents, " events; dropped the ",
                   state_.droppedSinceSent, " oldest so far");
    }
  }
}

std::size_t EventOutbox::length() {
  const KeyValueStore* store = PlayerPrefs::store();
  return store ? Length(*store) : 0;
}

std::size_t EventOutbox::Length(const KeyValueStore& store) { return store.QueuedCount(); }

void EventOutbox::Install(FrameLoop& loop) {
  state_.installed = true;
  state_.collectorUrl = Settings::GetString("analytics.collectorUrl", "");
  state_.knownEmpty = false;
  loop.AddModule(std::make_unique<OutboxPump>());
}

double EventOutbox::retryDelaySeconds() {
  if (state_.failures <= 0) return 0.0;
  return std::min(kLongestRetrySeconds, kFirstRetrySeconds * std::ldexp(1.0, std::min(state_.failures - 1, 30)));
}

void EventOutbox::Pump() {
  if (!state_.installed || state_.sending || state_.collectorUrl.empty()) return;
  const KeyValueStore* store = PlayerPrefs::store();
  if (!store) return;
  if (store->session() != state_.storeSession) {
    state_.storeSession = store->session();
    state_.knownEmpty = false;
  }
  if (state_.knownEmpty) return;
  if (state_.failures > 0) {
    const Clock::time_point now = DeviceClock::Current().Now();
    if (now < state_.failedAt) {
      // The clock was set back: the wait starts again from now instead of lasting until
      // the old time comes round.
      state_.failedAt = now;
      state_.retryAt = now + Seconds(retryDelaySeconds());
    }
    if (now < state_.retryAt) return;
  }
  SendBatch(0);
}

bool EventOutbox::SendBatch(int timeoutMs) {
  KeyValueStore* store = PlayerPrefs::store();
  if (!store) return false;
  const std::vector<KeyValueStore::QueuedEvent> rows = store->OldestQueued(kBatchSize);
  if (rows.empty()) {
    state_.knownEmpty = true;
    return false;
  }
  const std::int64_t firstId = rows.front().id;
  const std::int64_t lastId = rows.back().id;
  // The rows are sent as they were stored; one that is no JSON (a hand-edited profile)
  // would spoil the whole array, so it is left out and goes with the batch.
  std::string body = "[";
  std::size_t count = 0;
  for (const KeyValueStore::QueuedEvent& row : rows) {
    if (!nlohmann::json::accept(row.text)) continue;
    if (count++ > 0) body += ',';
    body += row.text;
  }
  body += ']';
  if (count < rows.size()) {
    Log::Warning("collector: ", rows.size() - count, " queued events are not JSON and are dropped");
  }
  if (count == 0) {
    store->RemoveQueued(firstId, lastId);
    return true;
  }

  net::HttpRequest request;
  request.method = "POST";
  request.url = state_.collectorUrl;
  request.body = std::move(body);
  request.headers = {"Content-Type: application/json"};
  request.timeoutMs = timeoutMs;
  ServiceLog::Write("collector", "send", {{"events", count}});
  state_.sending = true;
  const std::uint64_t generation = generation_;
  const std::uint64_t session = store->session();
  state_.request = net::HttpClient::Send(std::move(request), [=](const net::HttpResponse& response) {
    OnAnswer(generation, session, firstId, lastId, count, response.status, response.error);
  });
  return true;
}

void EventOutbox::OnAnswer(std::uint64_t generation, std::uint64_t session, std::int64_t firstId,
                           std::int64_t lastId, std::size_t count, int status, const std::string& error) {
  if (generation != generation_) return;
  state_.sending = false;
  state_.request = 0;
  nlohmann::ordered_json details = {{"events", count}, {"status", status}};
  if (status == 0) details["error"] = error;
  ServiceLog::Write("collector", "answer", std::move(details));
  if (status >= 200 && status <= 299) {
    // Only the rows that went: events queued meanwhile have later ids. A store opened
    // anew since holds other rows under those ids, or the same ones again to be sent.
    KeyValueStore* store = PlayerPrefs::store();
    if (store && store->session() == session) store->RemoveQueued(firstId, lastId);
    state_.failures = 0;
    state_.knownEmpty = false;
    state_.droppedSinceSent = 0;
    return;
  }
  ++state_.failures;
  state_.failedAt = DeviceClock::Current().Now();
  state_.retryAt = state_.failedAt + Seconds(retryDelaySeconds());
  Log::Info("collector: ", count, " events not taken (", status == 0 ? error : "status " + std::to_string(status),
            "); next try in ", retryDelaySeconds(), " s");
}

void EventOutbox::FlushAtQuit(double wallSeconds) {
  if (!state_.installed || state_.collectorUrl.empty()) return;
  using Steady = std::chrono::steady_clock;
  const Steady::time_point deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                          std::chrono::duration<double>(wallSeconds));
  const auto remaining = [&] { return std::chrono::duration<double>(deadline - Steady::now()).count(); };
  // The last chance this run, whatever the back-off: batch after batch while each is
  // taken. A POST the pump sent and still out counts as the first.
  for (;;) {
    if (!state_.sending) {
      const int leftMs = static_cast<int>(remaining() * 1000.0);
      if (leftMs < net::HttpClient::kShortestTimeoutMs) return;
      if (!SendBatch(leftMs)) return;  // nothing left to send
      if (!state_.sending) continue;   // only rows that were no JSON, gone now
    }
    const int failuresBefore = state_.failures;
    if (!net::HttpClient::DeliverNow(state_.request, std::max(0.0, remaining()))) return;  // no answer in time
    if (state_.sending || state_.failures > failuresBefore) return;
  }
}

void EventOutbox::Reset() {
  state_ = {};
  ++generation_;
}

}  // namespace platform::services
