/*
 * Sends a game event through the start-up's analytics and checks the JSON that arrives over HTTP
 * at a server inside the test. The fixture points the collector address at that server before it
 * installs the outbox and initialises the configuration, so both start with the test's address. A
 * test queues events, runs game time past the start delay, calls Deliver to drain the outbox and
 * then reads the result with Received, which would miss events still queued if it were called
 * earlier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/config/Config.h"
#include "game/services/Analytics.h"
#include "game/services/QuillonBit.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/EventOutbox.h"
#include "support/GameFixture.h"
#include "support/LocalHttpServer.h"

namespace Quillon {
namespace {

using platform::services::EventOutbox;

// The start-up's services on the shipped settings, with the collector on this machine.
class CollectorEvents : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    Loop();
    ASSERT_TRUE(platform::Settings::Load(platform::Paths::DataFile("settings.json")));
    platform::Settings::Set("ntp.host", "");  // no network time in a test
    platform::Settings::Set("analytics.collectorUrl", server.url("/collect"));
    EventOutbox::Install(Loop());
    Config::Init();
  }
  void TearDown() override { platform::net::HttpClient::Shutdown(); }

  // Every event object the collector received, in order.
  std::vector<nlohmann::json> Received() {
    // Each body is iterated as a JSON array, so the result does not depend on how events were
    // batched: bodies of two events and one event give three entries.
    std::vector<nlohmann::json> events;
    for (const auto& request : server.requests())
      for (const nlohmann::json& event : nlohmann::json::parse(request.body)) events.push_back(event);
    return events;
  }

  // Runs the game until the collector has what was queued, bounded in wall time.
  void Deliver() {
    // Checking both length and sending keeps the loop going for a batch that is still under way.
    // Running out of the 2000 rounds raises no failure here; it shows up as a missing event in the
    // test's assertions.
    for (int i = 0; i < 2000 && (EventOutbox::length() > 0 || EventOutbox::sending()); ++i) {
      platform::net::HttpClient::WaitForWorker(0.05);
      Loop().RunFrames(1);
    }
  }

  testing_support::LocalHttpServer server;
};

TEST_F(CollectorEvents, AGameEventReachesTheCollectorAsOneObjectOfTheSharedShape) {
  QuillonBit& bit = Loop().scene().CreateObject("QuillonBit").AddComponent<QuillonBit>();
  Analytics::SendNexaGameEvent("Match", "Match", "Complete", 3);
  Loop().RunSeconds(5.5);  // the attribution service's start delay
  Deliver();

  const std::vector<nlohmann::json> events = Received();
  const nlohmann::json* generic = nullptr;
  for (const nlohmann::json& event : events)
    if (event["service"] == "attribution" && event["name"] == "trackEvent" &&
        event["event_token"] == platform::Settings::GetString("attribution.eventTokens.gameEvent", "?")) {
      generic = &event;
      break;
    }
  ASSERT_NE(generic, nullptr) << server.requestCount() << " requests";
  EXPECT_EQ((*generic)["user_id"], bit.userID);
  EXPECT_TRUE((*generic)["at"].is_number_integer());
  // The 3 passed above arrives zero-padded to three digits, hence Match-003.
  EXPECT_EQ((*generic)["callback_params"]["event_value"], "Match-003");
  EXPECT_EQ((*generic)["callback_params"]["user_id"], bit.userID);
  bool launch = false;
  for (const nlohmann::json& event : events)
    launch = launch || (event["service"] == "analytics" && event["event_id"] == "GameLaunch:1.0.30");
  EXPECT_TRUE(launch) << "the analytics service's events go the same way";
}

}  // namespace
}  // namespace Quillon
