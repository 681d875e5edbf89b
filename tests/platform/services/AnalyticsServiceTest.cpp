/*
 * Checks how remote configuration values reach the game and what is left of them at the next
 * launch. A document comes either straight through ReceiveRemoteDocument or over HTTP from a local
 * server; an accepted one takes effect, is reported to the subscriber and is written to a cache
 * file beside the player's profile, while a refused one changes nothing. A launch is a Reset, an
 * Initialize and a new subscription, followed by frames that deliver the first answers. The last
 * test follows events queued before the service is ready.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/CollectorEvent.h"
#include "platform/store/PlayerPrefs.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace platform::services {
namespace {

class AnalyticsRemote : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(dir.File("p.db")).ok()); }

  // A launch: the service initialised and subscribed, a frame for its first answers.
  void Launch() {
    AnalyticsService::Reset();
    AnalyticsService::Initialize();
    // Subscribed before the frames run, or the report of cached values would be missed. Each
    // launch subscribes again: the count of 1 after a second launch relies on Reset having dropped
    // the earlier listener.
    AnalyticsService::SubscribeRemoteConfigsUpdated([this] { ++updates; });
    loop.RunFrames(2);
  }

  std::string Offer() { return AnalyticsService::GetRemoteConfigsValueAsString("rv_cpm_offer", "none"); }

  testing_support::TempDir dir;
  std::string cache = dir.File("p.analytics-remote.json");
  FrameLoop loop;
  LogCapture log;
  int updates = 0;
};

TEST_F(AnalyticsRemote, AGoodDocumentIsInForceReportedOnceAndCachedForTheNextLaunch) {
  Launch();
  EXPECT_EQ(updates, 0) << "an offline first launch has nothing to report";
  EXPECT_EQ(Offer(), "none");

  AnalyticsService::ReceiveRemoteDocument(R"({"enabled_cohorts": "enemyChase,isFreq", "rv_cpm_offer": 12.5})");
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(AnalyticsService::remoteConfigsSource(), "fetched");
  // The value was sent as the number 12.5 and is read back as text, so both numbers and strings
  // are accepted.
  EXPECT_EQ(Offer(), "12.5");
  EXPECT_EQ(AnalyticsService::GetRemoteConfigsValueAsString("enabled_cohorts", ""), "enemyChase,isFreq");
  EXPECT_EQ(AnalyticsService::GetRemoteConfigsValueAsString("missing", "dflt"), "dflt");
  struct stat info {};
  ASSERT_EQ(::stat(cache.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // The next launch without an answer reports the cached values.
  updates = 0;
  Launch();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(AnalyticsService::remoteConfigsSource(), "cache");
  EXPECT_EQ(Offer(), "12.5");
}

TEST_F(AnalyticsRemote, ADocumentThatIsNotJsonOrNotOfTheShapeChangesNothing) {
  Launch();
  AnalyticsService::ReceiveRemoteDocument(R"({"rv_cpm_offer": "3"})");
  ASSERT_EQ(updates, 1);
  // The accepted shape is one object whose values are strings or numbers. Among these bodies are
  // text that is no JSON, an array on the outside, and an object, a list, null or a boolean as a
  // value.
  const char* refused[] = {
      "<html>busy</html>",
      R"(["rv_cpm_offer", 4])",
      R"({"rv_cpm_offer": {"value": 4}})",
      R"({"enabled_cohorts": ["enemyChase"]})",
      R"({"enabled_cohorts": null})",
      R"({"rv_cpm_offer": true})",
      "",
  };
  for (const char* body : refused) {
    log.Clear();
    AnalyticsService::ReceiveRemoteDocument(body);
    EXPECT_EQ(Offer(), "3") << body;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "analytics remote configuration")) << body;
  }
  // The cache still holds the last good document.
  AnalyticsService::Reset();
  Launch();
  EXPECT_EQ(Offer(), "3");
}

TEST_F(AnalyticsRemote, ADamagedCacheIsIgnored) {
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before Launch reads it. Its content is valid JSON of the wrong shape.
  std::ofstream(cache) << R"({"rv_cpm_offer": [1]})";
  Launch();
  EXPECT_EQ(updates, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cache"));
}

// The same through the transport, against a server on this machine.
class AnalyticsRemoteFetch : public AnalyticsRemote {
 protected:
  // Runs frames until the fetch has answered (bounded in wall time by the request's timeout).
  void LaunchAndWait() {
    AnalyticsService::Reset();
    AnalyticsService::Initialize();
    AnalyticsService::SubscribeRemoteConfigsUpdated([this] { ++updates; });
    // Each turn waits up to 0.05 seconds of real time for the worker and then runs a frame to hand
    // the answer over. 600 turns cap the wait at about 30 seconds.
    for (int frame = 0; frame < 600 && net::HttpClient::inFlight() > 0; ++frame) {
      net::HttpClient::WaitForWorker(0.05);
      loop.RunFrames(1);
    }
    loop.RunFrames(1);
  }

  testing_support::LocalHttpServer server;
};

TEST_F(AnalyticsRemoteFetch, EachLaunchFetchesOnceAndFallsBackToTheLastGoodDocument) {
  Settings::Set("analytics.remoteConfigUrl", server.url("/analytics/config"));
  Settings::Set("http.timeoutMs", 300);
  server.Answer(200, R"({"enabled_cohorts": "goldBar", "rv_cpm_offer": "4.5"})");
  LaunchAndWait();
  ASSERT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(server.requests()[0].method, "GET");
  EXPECT_EQ(server.requests()[0].path, "/analytics/config");
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(AnalyticsService::remoteConfigsSource(), "fetched");
  EXPECT_EQ(Offer(), "4.5");

  struct Case {
    const char* what;
    std::function<void()> serve;
  };
  // Stopping the server comes last, because nothing starts it again. Bodies that carry an offer
  // say 9, so a value wrongly taken from them would differ from the cached 4.5.
  const Case failures[] = {
      {"an error status", [&] { server.Answer(500, R"({"rv_cpm_offer": "9"})"); }},
      {"not JSON", [&] { server.Answer(200, "<html>maintenance</html>"); }},
      {"the wrong shape", [&] { server.Answer(200, R"({"rv_cpm_offer": [9]})"); }},
      {"no answer in time", [&] { server.Hang(); }},
      {"no server", [&] { server.Stop(); }},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.what);
    c.serve();
    updates = 0;
    LaunchAndWait();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(AnalyticsService::remoteConfigsSource(), "cache");
    EXPECT_EQ(Offer(), "4.5");
  }
}

TEST(AnalyticsEvents, EventsBeforeInitialisationGoOutOnceItIsReadyWithTheBuildsFromSettings) {
  FrameLoop loop;
  PlayerPrefs::OpenInMemory();
  AnalyticsService::DesignEvent("Early");
  AnalyticsService::Initialize();
  AnalyticsService::DesignEvent("GameLaunch:1.0.30");
  // Initialize alone sends nothing; the first frame makes the service ready, and both events then
  // go out in the order they were made.
  EXPECT_TRUE(CollectorEvent::recent().empty());
  loop.RunFrames(1);
  ASSERT_EQ(CollectorEvent::recent().size(), 2u);
  EXPECT_EQ(CollectorEvent::recent()[0]["event_id"], "Early");
  EXPECT_EQ(CollectorEvent::recent()[1]["service"], "analytics");
  AnalyticsService::SetCustomDimension(4, "x");
  EXPECT_EQ(CollectorEvent::recent().size(), 2u);

  EXPECT_TRUE(AnalyticsService::builds().empty());
  // The number 30 is left out and the two strings keep their order.
  Settings::Set("analytics.builds", nlohmann::json::array({"1.0.29", 30, "1.0.30"}));
  EXPECT_EQ(AnalyticsService::builds(), (std::vector<std::string>{"1.0.29", "1.0.30"}));
}

}  // namespace
}  // namespace platform::services
