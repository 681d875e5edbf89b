/*
 * Tests two services that finish their start on a later frame, social and second attribution,
 * through their own state and the records they leave with CollectorEvent. Nothing completes inside
 * the call that asks for it; RunFrames does that. Calls made too early are treated differently:
 * social drops them, while second attribution holds its events and sends them in order once
 * connected.
 */
#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/services/CollectorEvent.h"
#include "platform/services/SecondAttributionService.h"
#include "platform/services/SocialService.h"

namespace platform::services {
namespace {

class OutsideServices : public testing::Test {
 protected:
  FrameLoop loop;
  LogCapture log;
};

TEST_F(OutsideServices, SocialInitialisesOnALaterFrameAndRefusesCallsBeforeThat) {
  int called = 0;
  SocialService::Init([&] { ++called; });
  SocialService::LogPurchase(0.01, "USD", {{"num_items", 1}});
  EXPECT_EQ(called, 0) << "the callback ran inside the call";
  EXPECT_FALSE(SocialService::isInitialized());
  // The steps of 1 and 10 tell the two callbacks apart: a total of 11 means each of them ran once.
  SocialService::Init([&] { called += 10; });  // the app left and came back meanwhile
  loop.RunFrames(3);
  EXPECT_EQ(called, 11);
  ASSERT_TRUE(SocialService::isInitialized());
  SocialService::ActivateApp();
  SocialService::LogAppActivationEvent();
  SocialService::LogPurchase(0.0125, "USD", {{"num_items", 1}, {"content_id", "07cd40259eb04fe0"}});
  // The currency must be a three-letter code, so this purchase is refused. Together with the one
  // logged before initialisation, that leaves one of the three counted.
  SocialService::LogPurchase(0.01, "dollars", {});
  EXPECT_EQ(SocialService::purchaseCount(), 1);
  ASSERT_EQ(CollectorEvent::recent().size(), 2u);
  const auto& purchase = CollectorEvent::recent().back();
  EXPECT_EQ(purchase["service"], "social");
  EXPECT_EQ(purchase["name"], "purchase");
  EXPECT_EQ(purchase["params"]["content_id"], "07cd40259eb04fe0");
}

TEST_F(OutsideServices, ASocialInitialisationThatFailsStillCallsBack) {
  SocialService::SetInitFailure(true);
  bool called = false;
  SocialService::Init([&] { called = true; });
  loop.RunFrames(1);
  // The callback says that the attempt is over, not that it worked; isInitialized() tells which,
  // and activations stay uncounted after a failure.
  EXPECT_TRUE(called);
  EXPECT_FALSE(SocialService::isInitialized());
  SocialService::ActivateApp();
  EXPECT_EQ(SocialService::activationCount(), 0);
}

TEST_F(OutsideServices, SecondAttributionHoldsEventsUntilConnectedAndKeepsOneKey) {
  // Both keys are refused for their form: the first ends in a lower-case letter, and the second
  // has 30 characters where 32 are needed.
  EXPECT_EQ(SecondAttributionService::GetInstance("K0HIRZ5VUPKXXTJ9URIVB6V49BXE33Rq"), nullptr);
  EXPECT_EQ(SecondAttributionService::GetInstance("K0HIRZ5VUPKXXTJ9URIVB6V49BXE33"), nullptr);
  SecondAttributionService* zenka = SecondAttributionService::GetInstance("K0HIRZ5VUPKXXTJ9URIVB6V49BXE33RQ");
  ASSERT_NE(zenka, nullptr);
  EXPECT_EQ(SecondAttributionService::GetInstance("K0HIRZ5VUPKXXTJ9URIVB6V49BXE33RQ"), zenka);
  // This key is well formed, but an instance with another key already exists, and the first key
  // stays.
  EXPECT_EQ(SecondAttributionService::GetInstance("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), nullptr);

  zenka->SetCustomerUserId("player-7");
  zenka->SetStoreType(StoreType::GooglePlay);
  zenka->SendEvent("PlayerLevel_003");
  zenka->Connect();
  // One event was sent before Connect and this one after it, but no frame has run yet, so both are
  // still held.
  zenka->SendEvent("MatchComplete", "3");
  EXPECT_TRUE(zenka->sent().empty());
  loop.RunFrames(1);
  ASSERT_TRUE(zenka->isConnected());
  ASSERT_EQ(zenka->sent().size(), 2u);
  EXPECT_EQ(zenka->sent()[0].name, "PlayerLevel_003");
  // An event sent without a value keeps it absent, which is not the same as an empty text.
  EXPECT_FALSE(zenka->sent()[0].value);
  EXPECT_EQ(zenka->sent()[1].value.value_or(""), "3");
  EXPECT_EQ(CollectorEvent::recent().back()["customer_user_id"], "player-7");

  // The call is static and names no instance; the impression reaches the one created above.
  SecondAttributionService::OnAdImpression({"3af50cbc61e324b9", "StandInNetwork", "Interstitial", 0.006});
  ASSERT_EQ(zenka->impressions().size(), 1u);
  EXPECT_EQ(CollectorEvent::recent().back()["name"], "adImpression");
}

}  // namespace
}  // namespace platform::services
