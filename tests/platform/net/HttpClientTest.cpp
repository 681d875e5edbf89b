/*
 * Drives HttpClient against small HTTP servers on this machine and checks what reaches the
 * callbacks. A request passes through two stages: a worker carries it out after Send, and a later
 * frame of the FrameLoop runs its callback on the main thread. WaitForWorker marks the end of the
 * first stage and loop.Frame the second, so the tests can look at the state in between. The client
 * is used through static calls, so its requests, timeout setting and shutdown state do not belong
 * to one fixture object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "support/LocalHttpServer.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/time/Time.h"

namespace platform::net {
namespace {

using testing::HasSubstr;
using testing_support::LocalHttpServer;

// Generous: only a broken client comes near it, and a loaded machine never does.
constexpr double kWallLimit = 20.0;

// A timeout of 0 leaves the choice to the http.timeoutMs setting or, without one, to the client's
// default. Other values are clamped, as the last test shows: 10 becomes 100 and 60000 becomes
// 30000.
HttpRequest Get(std::string url, int timeoutMs = 0) {
  HttpRequest request;
  request.url = std::move(url);
  request.timeoutMs = timeoutMs;
  return request;
}

// The calls are counted rather than flagged, so a second delivery of the same response shows up as
// 2.
struct Delivery {
  HttpResponse response;
  std::int64_t frame = 0;
  std::thread::id thread;
  int calls = 0;
};

class HttpClientTest : public testing::Test {
 protected:
  // The callback records what it got, in which frame and on which thread.
  std::function<void(const HttpResponse&)> Recorder(Delivery& into) {
    // The callback holds a reference, so the Delivery must stay alive until the request is
    // delivered or cancelled.
    return [&into](const HttpResponse& response) {
      into.response = response;
      into.frame = Time::frameCount();
      into.thread = std::this_thread::get_id();
      ++into.calls;
    };
  }

  // Lets the worker finish, then one frame delivers what it finished.
  void FinishAndDeliver() {
    // A failed ASSERT leaves just this helper and not the calling test, so callers still check
    // what was delivered.
    ASSERT_TRUE(HttpClient::WaitForWorker(kWallLimit));
    loop.Frame(1.0 / 60);
  }

  FrameLoop loop;
};

TEST_F(HttpClientTest, AnswerReachesTheMainThreadInALaterFrameWithWhatWasSent) {
  LocalHttpServer server;
  // Status 201 instead of 200 shows that ok() accepts more than the one success code.
  server.Answer(201, R"({"stored":2})");
  Delivery got;
  HttpRequest request;
  request.method = "POST";
  request.url = server.url("/events?v=1");
  request.body = R"([{"a":1},{"b":2}])";
  request.headers = {"Content-Type: application/json"};
  HttpClient::Send(request, Recorder(got));
  // No frame has run since Send, so this is still the number of the frame that sent the request.
  const std::int64_t sentInFrame = Time::frameCount();
  EXPECT_EQ(HttpClient::inFlight(), 1u);

  // Finished on the worker, but only a frame hands it over.
  ASSERT_TRUE(HttpClient::WaitForWorker(kWallLimit));
  EXPECT_EQ(got.calls, 0);
  // A finished request counts as in flight until its callback has run, so waiting for the worker
  // does not lower the count.
  EXPECT_EQ(HttpClient::inFlight(), 1u);
  loop.Frame(1.0 / 60);

  ASSERT_EQ(got.calls, 1);
  // Strictly greater: a delivery inside the sending frame would fail here.
  EXPECT_GT(got.frame, sentInFrame);
  EXPECT_EQ(got.thread, std::this_thread::get_id());
  EXPECT_EQ(got.response.status, 201);
  EXPECT_TRUE(got.response.ok());
  EXPECT_EQ(got.response.body, R"({"stored":2})");
  EXPECT_EQ(got.response.error, "");
  EXPECT_EQ(HttpClient::inFlight(), 0u);

  ASSERT_EQ(server.requestCount(), 1u);
  const auto received = server.requests()[0];
  EXPECT_EQ(received.method, "POST");
  // The query string has to arrive as part of the path, unchanged.
  EXPECT_EQ(received.path, "/events?v=1");
  EXPECT_EQ(received.body, request.body);
  EXPECT_EQ(received.header("content-type"), "application/json");
  // With an Expect header the client could pause for an interim 100 answer before sending the
  // body.
  EXPECT_EQ(received.header("expect"), "");

  // Further frames must not deliver the same response again.
  loop.RunFrames(3);
  EXPECT_EQ(got.calls, 1);
}

TEST_F(HttpClientTest, RequestFinishedInTheFrameItWasSentWaitsForTheNextFrame) {
  LocalHttpServer server;
  Delivery got;
  // The value -1 remains if the posted work does not run, and the check after the first frame then
  // fails.
  std::int64_t sentInFrame = -1;
  // Main-thread work runs just before the delivery, in the same frame.
  MainThread::Post([&] {
    // Sending and waiting inside the posted work means the response is already finished when this
    // frame reaches its delivery step. That is the one moment at which a same-frame delivery could
    // happen.
    HttpClient::Send(Get(server.url("/")), Recorder(got));
    sentInFrame = Time::frameCount();
    ASSERT_TRUE(HttpClient::WaitForWorker(kWallLimit));
  });
  loop.Frame(1.0 / 60);
  // The frame counter still holds the sending frame's number after Frame returns, which lets the
  // test expect the delivery at exactly one more.
  ASSERT_EQ(sentInFrame, Time::frameCount());
  EXPECT_EQ(got.calls, 0);
  loop.Frame(1.0 / 60);
  EXPECT_EQ(got.calls, 1);
  EXPECT_EQ(got.frame, sentInFrame + 1);
  EXPECT_EQ(got.response.status, 200);
}

// One way for a request to fail. A status of 0 means that no usable HTTP answer came, and then the
// error text is checked; with any other status the error text must be empty.
struct FailureCase {
  const char* what;
  // Puts the fresh server of this case into the wanted state and builds the request for it, before
  // anything is sent.
  std::function<HttpRequest(LocalHttpServer&)> prepare;
  int status;
  const char* body;
  const char* error;  // a fragment of the error text
};

TEST_F(HttpClientTest, EveryFailureIsDeliveredOnceAsAStatusAndAnErrorText) {
  const std::vector<FailureCase> cases = {
      {"server error",
       [](LocalHttpServer& s) {
         s.Answer(500, "down");
         return Get(s.url("/"));
       },
       500, "down", ""},
      {"refused",
       [](LocalHttpServer& s) {
         // Nothing listens on the port after Stop, so the connection attempt is refused instead of
         // running into a timeout.
         s.Stop();
         return Get(s.url("/"));
       },
       0, "", "Couldn't connect"},
      {"hang past the timeout",
       [](LocalHttpServer& s) {
         s.Hang();
         // 150 ms lies above the lower bound of 100 ms, so it is used as given and the case stays
         // quick.
         return Get(s.url("/"), 150);
       },
       0, "", "Timeout"},
      {"body over the cap",
       [](LocalHttpServer& s) {
         // One byte over the cap, 4194305 in all. The expected body is empty: the part read before
         // the cap was hit is not handed over.
         s.Answer(200, std::string(HttpClient::kMaxBodyBytes + 1, 'x'));
         return Get(s.url("/"));
       },
       0, "", "larger than 4194304 bytes"},
      {"redirect to another protocol",
       [](LocalHttpServer& s) {
         // The client follows the redirect and then refuses its scheme, so the result is status 0
         // with an error and not a 302.
         s.Answer(302, "", {"Location: ftp://127.0.0.1/file"});
         return Get(s.url("/"));
       },
       0, "", "Unsupported protocol"},
      {"another protocol", [](LocalHttpServer&) { return Get("file:///etc/passwd"); }, 0, "",
       "Unsupported protocol"},
      {"no URL", [](LocalHttpServer&) { return Get(""); }, 0, "", "URL"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    LocalHttpServer server;
    Delivery got;
    HttpClient::Send(c.prepare(server), Recorder(got));
    FinishAndDeliver();
    ASSERT_EQ(got.calls, 1);
    // Both kinds of failure must read as not ok: the 500 that came with a body and the requests
    // that ended with status 0.
    EXPECT_FALSE(got.response.ok());
    EXPECT_EQ(got.response.status, c.status);
    EXPECT_EQ(got.response.body, c.body);
    if (c.status == 0) EXPECT_THAT(got.response.error, HasSubstr(c.error));
    else EXPECT_EQ(got.response.error, "");
  }
}

TEST_F(HttpClientTest, AnswerJustUnderTheCapArrivesWhole) {
  LocalHttpServer server;
  // The body is exactly as long as the cap, so the cap itself is still allowed; the failure table
  // covers one byte more.
  const std::string body(HttpClient::kMaxBodyBytes, 'y');
  server.Answer(200, body);
  Delivery got;
  HttpClient::Send(Get(server.url("/")), Recorder(got));
  FinishAndDeliver();
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(got.response.status, 200);
  // Comparing sizes keeps a failure message to two numbers instead of four megabytes of text.
  EXPECT_EQ(got.response.body.size(), body.size());
}

TEST_F(HttpClientTest, CallbacksRunInTheOrderTheRequestsFinished) {
  LocalHttpServer hanging;
  hanging.Hang();
  LocalHttpServer answering;
  std::vector<std::string> order;
  // Sent first but finished last, since it ends with its 300 ms timeout while the other server
  // answers at once.
  HttpClient::Send(Get(hanging.url("/"), 300), [&](const HttpResponse&) { order.push_back("slow"); });
  HttpClient::Send(Get(answering.url("/")), [&](const HttpResponse&) { order.push_back("quick"); });
  // Both requests are finished before the single frame runs, so the order seen is the one in which
  // the client kept them and not the effect of two separate frames.
  FinishAndDeliver();
  EXPECT_EQ(order, (std::vector<std::string>{"quick", "slow"}));
}

TEST_F(HttpClientTest, ShutdownCancelsWithoutCallingBackAndALaterSendStartsAfresh) {
  LocalHttpServer server;
  server.Hang();
  Delivery cancelled;
  HttpClient::Send(Get(server.url("/")), Recorder(cancelled));
  Delivery waitingForDelivery;
  LocalHttpServer answering;
  HttpClient::Send(Get(answering.url("/")), Recorder(waitingForDelivery));
  // Both servers must have seen their request before the shutdown; otherwise it might cancel
  // transfers that had not begun. The first request is then held by its server, and the second is
  // answered or about to be.
  ASSERT_TRUE(server.WaitForRequests(1, kWallLimit));
  ASSERT_TRUE(answering.WaitForRequests(1, kWallLimit));

  HttpClient::Shutdown();
  EXPECT_EQ(HttpClient::inFlight(), 0u);
  // A limit of 0 leaves no time to wait, so true means that the worker has nothing left to do.
  EXPECT_TRUE(HttpClient::WaitForWorker(0));
  loop.RunFrames(5);
  EXPECT_EQ(cancelled.calls, 0);
  EXPECT_EQ(waitingForDelivery.calls, 0);

  Delivery later;
  // Send has to work again after Shutdown without any other call to restart the client.
  HttpClient::Send(Get(answering.url("/")), Recorder(later));
  FinishAndDeliver();
  EXPECT_EQ(later.calls, 1);
  EXPECT_EQ(later.response.status, 200);
}

TEST_F(HttpClientTest, ShutdownFromACallbackStopsTheRestOfThatFramesDeliveries) {
  LocalHttpServer server;
  int laterCalls = 0;
  HttpClient::Send(Get(server.url("/a")), [](const HttpResponse&) { HttpClient::Shutdown(); });
  // Waiting between the two sends fixes the order in which they finish. Both responses are then
  // ready when the first frame runs, with the one that shuts the client down in front.
  ASSERT_TRUE(HttpClient::WaitForWorker(kWallLimit));
  HttpClient::Send(Get(server.url("/b")), [&](const HttpResponse&) { ++laterCalls; });
  ASSERT_TRUE(HttpClient::WaitForWorker(kWallLimit));
  loop.RunFrames(3);
  EXPECT_EQ(laterCalls, 0);
  EXPECT_EQ(HttpClient::inFlight(), 0u);
}

TEST_F(HttpClientTest, WaitForWorkerGivesUpAtItsLimitOnAHangingRequest) {
  LocalHttpServer server;
  server.Hang();
  // The longest timeout allowed keeps the request from ending by itself during the short wait
  // below.
  HttpClient::Send(Get(server.url("/"), HttpClient::kLongestTimeoutMs), [](const HttpResponse&) {});
  ASSERT_TRUE(server.WaitForRequests(1, kWallLimit));
  EXPECT_FALSE(HttpClient::WaitForWorker(0.05));
  // Giving up the wait does not cancel the request; it is still in flight.
  EXPECT_EQ(HttpClient::inFlight(), 1u);
}

TEST(HttpClientTimeout, RequestOrSettingClampedToItsBounds) {
  LogCapture log;
  struct Case {
    // Without a value the setting stays unset, which brings in the client's default.
    std::optional<int> setting;
    int requested;
    int expected;
  };
  // A request above 0 wins over the setting, and the bounds of 100 and 30000 apply to whichever is
  // used. With a setting of 2500, a request of 0 gives 2500, 700 gives 700 and 10 gives 100.
  const std::vector<Case> cases = {
      {std::nullopt, 0, HttpClient::kDefaultTimeoutMs},
      {2500, 0, 2500},
      {50, 0, 100},
      {99999, 0, 30000},
      {2500, 700, 700},
      {2500, 10, 100},
      {2500, 60000, 30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "setting " << c.setting.value_or(-1) << ", request " << c.requested);
    // Settings outlive a case, so without this the value of the case before would still be in
    // force.
    Settings::Clear();
    if (c.setting) Settings::Set("http.timeoutMs", *c.setting);
    EXPECT_EQ(HttpClient::EffectiveTimeoutMs(c.requested), c.expected);
  }
  // Checked once after the loop: at least one of the out-of-range values must have led to a
  // warning that names the setting.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "http.timeoutMs"));
}

}  // namespace
}  // namespace platform::net
