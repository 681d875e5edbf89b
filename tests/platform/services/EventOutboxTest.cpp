/*
 * Follows events from Enqueue to the collector: they are stored in the player's profile, sent
 * oldest first in batches of one POST each, and deleted when an answer of success comes back. The
 * outbox is static and its pump runs on the frame loop, so a launch means a Reset, a new loop and
 * an Install. Three kinds of time are kept apart: frames move the pump, a hand-set device clock
 * decides retries, and real time passes while a local server answers. The tests cover failure,
 * restarts, a changed profile, the queue's bound and the flush at quit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/services/EventOutbox.h"
#include "platform/services/ServiceLog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreTransaction.h"
#include "platform/time/DeviceClock.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace platform::services {
namespace {

using nlohmann::json;
using testing_support::LocalHttpServer;
using testing_support::TempDir;

// Generous: only a broken outbox comes near it, and a loaded machine never does.
constexpr double kWallLimit = 20.0;

nlohmann::ordered_json Event(int n) { return {{"service", "analytics"}, {"name", "designEvent"}, {"n", n}}; }

// The n fields of the events in one POST's body, in order.
std::vector<int> NumbersIn(const std::string& body) {
  std::vector<int> numbers;
  for (const json& event : json::parse(body)) numbers.push_back(event.at("n").get<int>());
  return numbers;
}

class EventOutboxTest : public testing::Test {
 protected:
  EventOutboxTest() {
    // The clock, the profile and the collector's address are in place before Launch installs the
    // pump. The clock stands still until a test advances it.
    DeviceClock::Install(clock);
    EXPECT_TRUE(PlayerPrefs::Open(profile).ok());
    ServiceLog::Open(dir.File("profile.services.jsonl"));
    Settings::Set("analytics.collectorUrl", server.url("/collect"));
    Launch();
  }

  ~EventOutboxTest() override {
    // Requests end first, while the loop and the server they may still use exist.
    net::HttpClient::Shutdown();
    engine.reset();
  }

  // A launch of the game on the profile: a fresh engine with the pump.
  void Launch() {
    // The old loop is destroyed before the new one is built; assigning over it would have both
    // alive for a moment.
    engine.reset();
    EventOutbox::Reset();
    engine = std::make_unique<FrameLoop>();
    EventOutbox::Install(*engine);
  }

  // Frames until the POST the pump sent is answered and handled.
  void Exchange() {
    // The first frame lets the pump send, or hands over an answer that is already in. After that
    // each turn waits in real time for the worker and runs one frame to deliver the result.
    engine->Frame(1.0 / 60);
    for (int i = 0; i < 1000 && EventOutbox::sending(); ++i) {
      ASSERT_TRUE(net::HttpClient::WaitForWorker(kWallLimit));
      engine->Frame(1.0 / 60);
    }
    ASSERT_FALSE(EventOutbox::sending());
  }

  std::vector<json> ServiceLines(const std::string& call) {
    std::vector<json> lines;
    std::ifstream in(dir.File("profile.services.jsonl"));
    for (std::string line; std::getline(in, line);) {
      const json parsed = json::parse(line);
      if (parsed["service"] == "collector" && parsed["call"] == call) lines.push_back(parsed["details"]);
    }
    return lines;
  }

  LogCapture log;
  TempDir dir;
  std::string profile = dir.File("profile.db");
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1767225600);
  LocalHttpServer server;
  std::unique_ptr<FrameLoop> engine;
};

TEST_F(EventOutboxTest, SendsTheOldestBatchAsAJsonArrayAndDeletesOnlyTheRowsThatWent) {
  for (int n = 0; n < 120; ++n) EventOutbox::Enqueue(Event(n));
  EXPECT_EQ(EventOutbox::length(), 120u);

  engine->Frame(1.0 / 60);
  ASSERT_TRUE(EventOutbox::sending());
  // Queued while the first batch is out: not part of it, and not lost with it.
  EventOutbox::Enqueue(Event(120));
  ASSERT_TRUE(server.WaitForRequests(1, kWallLimit));
  Exchange();
  // 121 events less the 50 of the first batch leave 71. The two exchanges that follow carry 50 and
  // 21.
  EXPECT_EQ(EventOutbox::length(), 71u);

  Exchange();
  Exchange();
  EXPECT_EQ(EventOutbox::length(), 0u);
  engine->RunFrames(10);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  std::vector<int> sent;
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/collect");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    const std::vector<int> numbers = NumbersIn(request.body);
    sent.insert(sent.end(), numbers.begin(), numbers.end());
  }
  EXPECT_EQ(NumbersIn(requests[0].body).size(), EventOutbox::kBatchSize);
  std::vector<int> expected(121);
  for (int n = 0; n <= 120; ++n) expected[n] = n;
  EXPECT_EQ(sent, expected);
  // The event is stored and sent as it was given, fields in order.
  EXPECT_EQ(nlohmann::ordered_json::parse(requests[0].body)[0].dump(), R"({"service":"analytics","name":"designEvent","n":0})");

  const auto sends = ServiceLines("send");
  const auto answers = ServiceLines("answer");
  ASSERT_EQ(sends.size(), 3u);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(sends[0], json({{"events", 50}}));
  EXPECT_EQ(answers[2], json({{"events", 21}, {"status", 200}}));
}

TEST_F(EventOutboxTest, FailedSendsWaitLongerEachTimeOnTheDeviceClockAndKeepTheEvents) {
  server.Answer(500, "busy");
  for (int n = 0; n < 3; ++n) EventOutbox::Enqueue(Event(n));
  Exchange();
  ASSERT_EQ(server.requestCount(), 1u);

  // The wait doubles from 1 second and is held at 300, where 256 would have become 512.
  const std::vector<double> waits = {1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
  for (std::size_t i = 0; i < waits.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "after failure " << i + 1);
    EXPECT_DOUBLE_EQ(EventOutbox::retryDelaySeconds(), waits[i]);
    // Engine time alone, however long, does not bring the next try.
    engine->RunSeconds(1000);
    // Stops a hundredth of a second early to show that the wait is kept in full; the last 0.01
    // then releases the next try.
    clock->Advance(waits[i] - 0.01);
    engine->RunFrames(3);
    EXPECT_FALSE(EventOutbox::sending());
    EXPECT_EQ(server.requestCount(), i + 1);
    clock->Advance(0.01);
    Exchange();
    EXPECT_EQ(server.requestCount(), i + 2);
    EXPECT_EQ(EventOutbox::length(), 3u);
  }

  // An answer of 204 counts as success just as 200 does: the events go and the delay returns to 0.
  server.Answer(204);
  clock->Advance(300);
  Exchange();
  EXPECT_EQ(EventOutbox::length(), 0u);
  EXPECT_EQ(EventOutbox::retryDelaySeconds(), 0.0);
  EXPECT_EQ(ServiceLines("answer").front(), json({{"events", 3}, {"status", 500}}));
}

TEST_F(EventOutboxTest, AClockSetBackRestartsTheWaitInsteadOfStretchingIt) {
  server.Stop();
  EventOutbox::Enqueue(Event(0));
  Exchange();
  ASSERT_EQ(ServiceLines("answer").at(0)["status"], 0);
  server.Restart();
  // A day back. Waiting for a fixed moment would now take a day and a second; instead the three
  // frames notice the earlier time and start the one-second wait afresh from there.
  clock->Advance(-86400);
  engine->RunFrames(3);
  EXPECT_EQ(server.requestCount(), 0u);
  clock->Advance(EventOutbox::retryDelaySeconds());
  Exchange();
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(EventOutbox::length(), 0u);
}

TEST_F(EventOutboxTest, EventsQueuedOfflineStayInTheProfileAndGoOutAtALaterLaunch) {
  Settings::Set("analytics.collectorUrl", "");
  Launch();
  for (int n = 0; n < 5; ++n) EventOutbox::Enqueue(Event(n));
  engine->RunFrames(30);
  EXPECT_EQ(server.requestCount(), 0u);

  // A developer's tool reads the count while the game holds the profile.
  {
    KeyValueStore reader;
    ASSERT_TRUE(reader.OpenReadOnly(profile).ok());
    EXPECT_EQ(EventOutbox::Length(reader), 5u);
  }

  // The program ends without a word to the outbox; the next launch has a collector.
  engine.reset();
  // Nothing flushes the outbox here, so the five events can come back only from the profile on
  // disk.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(profile).ok());
  Settings::Set("analytics.collectorUrl", server.url("/collect"));
  Launch();
  EXPECT_EQ(EventOutbox::length(), 5u);
  Exchange();
  ASSERT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(NumbersIn(server.requests()[0].body), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(EventOutbox::length(), 0u);
}

TEST_F(EventOutboxTest, AnAnswerForAProfileClosedSinceDeletesNothingInTheOneOpenNow) {
  for (int n = 0; n < 2; ++n) EventOutbox::Enqueue(Event(n));
  engine->Frame(1.0 / 60);
  ASSERT_TRUE(EventOutbox::sending());
  // The worker has the answer now, but no frame runs, so it is still to be handed over when the
  // profile changes.
  ASSERT_TRUE(net::HttpClient::WaitForWorker(kWallLimit));
  // Another profile opens before the answer is handed over; its rows have the same ids.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dir.File("other.db")).ok());
  for (int n = 10; n < 12; ++n) EventOutbox::Enqueue(Event(n));
  Exchange();
  // Deleting by row id alone would have taken events 10 and 11, which had not been sent yet.
  EXPECT_EQ(EventOutbox::length(), 2u);
  Exchange();
  EXPECT_EQ(EventOutbox::length(), 0u);
  ASSERT_EQ(server.requestCount(), 2u);
  EXPECT_EQ(NumbersIn(server.requests()[1].body), (std::vector<int>{10, 11}));
}

TEST_F(EventOutboxTest, TheQueueKeepsTheNewestEventsUpToItsBound) {
  Settings::Set("analytics.collectorUrl", "");
  Launch();
  log.Clear();
  {
    // Queued inside a transaction, the events are its writes: one commit for all.
    StoreTransaction batch;
    for (int n = 0; n < static_cast<int>(EventOutbox::kMaxEvents) + 3; ++n) EventOutbox::Enqueue(Event(n));
  }
  EXPECT_EQ(EventOutbox::length(), EventOutbox::kMaxEvents);
  const auto oldest = PlayerPrefs::store()->OldestQueued(1);
  ASSERT_EQ(oldest.size(), 1u);
  // Three events over the bound push out numbers 0, 1 and 2, so 3 is now the oldest.
  EXPECT_EQ(json::parse(oldest[0].text)["n"], 3);
  // Long offline play past the bound says so when it starts and then now and again, not
  // once for every event.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped the 1 oldest so far"));
  {
    StoreTransaction batch;
    for (int n = 0; n < 2 * static_cast<int>(EventOutbox::kDropsPerReport); ++n) EventOutbox::Enqueue(Event(n));
  }
  // 2000 more drops bring the total to 2003. Reports come at drops 1, 1000 and 2000, hence three
  // warnings.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped the 1000 oldest so far"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped the 2000 oldest so far"));
  EXPECT_EQ(EventOutbox::length(), EventOutbox::kMaxEvents);
}

TEST_F(EventOutboxTest, AnUndoneTransactionTakesItsEventsWithIt) {
  {
    // The event is written inside the transaction, so abandoning it removes the row; the event
    // queued afterwards goes out alone.
    StoreTransaction undone;
    EventOutbox::Enqueue(Event(0));
    undone.Abandon();
  }
  EventOutbox::Enqueue(Event(1));
  Exchange();
  ASSERT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(NumbersIn(server.requests()[0].body), (std::vector<int>{1}));
}

TEST_F(EventOutboxTest, TheQuitFlushSendsWhatItCanDespiteTheBackOff) {
  server.Answer(503);
  for (int n = 0; n < 120; ++n) EventOutbox::Enqueue(Event(n));
  Exchange();
  ASSERT_EQ(EventOutbox::retryDelaySeconds(), 1.0);
  server.Answer(200);
  EventOutbox::FlushAtQuit(kWallLimit);
  EXPECT_EQ(EventOutbox::length(), 0u);
  // One failed try and then 50, 50 and 20 events make four requests. The device clock has not
  // moved, so the one-second wait was still running when the flush began.
  EXPECT_EQ(server.requestCount(), 4u);
}

TEST_F(EventOutboxTest, TheQuitFlushGivesUpOnAHangingCollectorAndKeepsTheEvents) {
  Settings::Set("http.timeoutMs", net::HttpClient::kLongestTimeoutMs);
  server.Hang();
  for (int n = 0; n < 2; ++n) EventOutbox::Enqueue(Event(n));
  const auto started = std::chrono::steady_clock::now();
  // Allowed 0.3 seconds while the request may take 30; the check of 10 below leaves a slow machine
  // room between the two.
  EventOutbox::FlushAtQuit(0.3);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The request's own timeout (30 s here) does not hold the quit up.
  EXPECT_LT(took, 10.0);
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(EventOutbox::length(), 2u);
  // Ending the abandoned request must not be taken for an answer, so the two events are counted
  // once more.
  net::HttpClient::Shutdown();
  EXPECT_EQ(EventOutbox::length(), 2u);
}

TEST(EventOutboxOffline, WithoutAProfileAnEventIsDroppedWithOneWarning) {
  LogCapture log;
  // No fixture, so no profile is open and there is nowhere to store the events; the second one is
  // dropped without a second warning.
  EventOutbox::Enqueue(Event(0));
  EventOutbox::Enqueue(Event(1));
  EXPECT_EQ(EventOutbox::length(), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace platform::services
