/*
 * Checks what the attribution service sends, holds and refuses. An accepted event waits in a queue
 * while the configured start delay runs and goes out at once afterwards; tests run the frame loop
 * past the delay and then read the service's own list of what was sent. What is sent also reaches
 * the collector's list of recent events in a shared shape, which carries the user id set there.
 * Events that have a malformed token, come before the start or come after a switch-off are not
 * sent.
 */
#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/services/AttributionService.h"
#include "platform/services/CollectorEvent.h"

namespace platform::services {
namespace {

AttributionConfig Configured(double delay) {
  AttributionConfig config;
  config.appToken = "k2mwfxrs6cet";
  config.environment = AttributionEnvironment::Sandbox;
  config.logLevel = AttributionLogLevel::Verbose;
  config.startDelaySeconds = delay;
  return config;
}

// The value tells events apart when their order is checked; the two parameters are added in the
// order the dumped JSON is expected to show.
AttributionEvent Event(const std::string& token, const std::string& value) {
  AttributionEvent event(token);
  event.AddCallbackParameter("user_id", "u1");
  event.AddCallbackParameter("event_value", value);
  return event;
}

class Attribution : public testing::Test {
 protected:
  FrameLoop loop;
  LogCapture log;
};

TEST_F(Attribution, EventsTrackedDuringTheStartDelayAreHeldThenSentInOrder) {
  CollectorEvent::SetUserId("player-7");
  AttributionService::Start(Configured(5.0));
  AttributionService::TrackEvent(Event("bthohn", "first"));
  loop.RunSeconds(4.0);
  AttributionService::TrackEvent(Event("bthohn", "second"));
  EXPECT_EQ(AttributionService::heldCount(), 2u);
  EXPECT_TRUE(AttributionService::sent().empty());
  EXPECT_TRUE(CollectorEvent::recent().empty());

  // 4.0 and 1.2 seconds make 5.2, just past the delay of 5.0, so both held events are due although
  // the second was tracked much later.
  loop.RunSeconds(1.2);
  ASSERT_EQ(AttributionService::sent().size(), 2u);
  EXPECT_EQ(AttributionService::heldCount(), 0u);
  EXPECT_EQ(AttributionService::sent()[0].fields["callback_params"]["event_value"], "first");
  EXPECT_EQ(AttributionService::sent()[1].fields["callback_params"]["event_value"], "second");

  // After the delay an event goes at once; the collector gets the shared shape.
  AttributionService::TrackEvent(Event("bthohn", "third"));
  ASSERT_EQ(CollectorEvent::recent().size(), 3u);
  const nlohmann::ordered_json& uploaded = CollectorEvent::recent().back();
  std::vector<std::string> keys;
  for (const auto& [key, value] : uploaded.items()) keys.push_back(key);
  // An ordered_json object keeps its fields as they were inserted, so this compares their order as
  // well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"service", "name", "at", "user_id", "event_token", "callback_params"}));
  EXPECT_EQ(uploaded["service"], "attribution");
  EXPECT_EQ(uploaded["name"], "trackEvent");
  EXPECT_EQ(uploaded["user_id"], "player-7");
  EXPECT_GT(uploaded["at"].get<std::int64_t>(), 1'700'000'000);
  EXPECT_EQ(uploaded["event_token"], "bthohn");
  EXPECT_EQ(uploaded["callback_params"].dump(), R"({"user_id":"u1","event_value":"third"})");
}

TEST_F(Attribution, RefusesWhatTheSdkRefuses) {
  // Before the start, and with a malformed app token, nothing is sent.
  AttributionService::TrackEvent(Event("bthohn", "early"));
  AttributionConfig bad = Configured(0);
  bad.appToken = "K2MWFXRS6CET";
  AttributionService::Start(bad);
  EXPECT_FALSE(AttributionService::isStarted());
  EXPECT_FALSE(log.Contains("K2MWFXRS")) << "the token reached the debug log in the clear";
  // Of the twelve characters the first eight are replaced by asterisks and the last four stay
  // readable.
  EXPECT_TRUE(log.Contains("********6CET"));

  AttributionService::Start(Configured(0));
  loop.RunFrames(2);
  // The accepted form is that of bthohn, six lower-case letters; among these are one too short,
  // one too long, one in upper case and one with a hyphen. A refusal does not stop the service, as
  // the good event after them goes out.
  for (const char* token : {"bthoh", "bthohn1", "BTHOHN", "bt-ohn", ""}) AttributionService::TrackEvent(Event(token, "x"));
  AttributionService::TrackEvent(Event("bthohn", "kept"));
  ASSERT_EQ(AttributionService::sent().size(), 1u);
  EXPECT_EQ(AttributionService::sent()[0].fields["callback_params"]["event_value"], "kept");
}

TEST_F(Attribution, SwitchedOffItDropsWhatItHoldsAndSendsNothingMore) {
  AttributionService::Start(Configured(5.0));
  AttributionService::TrackEvent(Event("bthohn", "held"));
  AttributionService::Disable();
  // Six seconds outlast the delay of five, so a held event that had survived Disable would have
  // gone out by now.
  loop.RunSeconds(6.0);
  AttributionService::TrackEvent(Event("bthohn", "later"));
  AttributionAdRevenue revenue(AttributionService::kAdRevenueSourceMediation);
  revenue.SetRevenue(0.01, "USD");
  AttributionService::TrackAdRevenue(revenue);
  AttributionService::SetPushToken("token");
  EXPECT_TRUE(AttributionService::sent().empty());
  EXPECT_TRUE(CollectorEvent::recent().empty());
}

TEST_F(Attribution, AdRevenueAndAChangedPushTokenAreSent) {
  AttributionService::Start(Configured(0));
  loop.RunFrames(2);
  AttributionAdRevenue revenue(AttributionService::kAdRevenueSourceMediation);
  revenue.SetRevenue(0.0125, "USD");
  revenue.adRevenueNetwork = "StandInNetwork";
  revenue.adRevenueUnit = "07cd40259eb04fe0";
  revenue.adRevenuePlacement = "Rewarded";
  revenue.AddCallbackParameter("event_type", "transaction");
  AttributionService::TrackAdRevenue(revenue);
  AttributionService::SetPushToken("abc");
  // The same token again adds no record, which is why two are expected: one for the revenue and
  // one for the token.
  AttributionService::SetPushToken("abc");
  ASSERT_EQ(AttributionService::sent().size(), 2u);
  const auto& record = AttributionService::sent()[0].fields;
  EXPECT_EQ(AttributionService::sent()[0].name, "adRevenue");
  EXPECT_EQ(record["revenue"], 0.0125);
  EXPECT_EQ(record["ad_revenue_unit"], "07cd40259eb04fe0");
  EXPECT_EQ(record["callback_params"]["event_type"], "transaction");
  EXPECT_EQ(AttributionService::sent()[1].name, "pushToken");
  EXPECT_EQ(AttributionService::pushToken(), "abc");
}

}  // namespace
}  // namespace platform::services
