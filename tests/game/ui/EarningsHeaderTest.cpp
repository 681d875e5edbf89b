/*
 * Checks that the currency header shows the balances held by the game state and the economy, and
 * that payouts and medal claims reach them. Setting a currency raises a refresh that the header's
 * controller answers, so the tests change a balance and read the text back without running a
 * frame. Payouts take time, so tests that collect coins step the loop until the collector is idle
 * before they compare balances. The medal test builds a shop slot that pays through a ruby
 * collector of its own.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/EarningsController.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/MedalExchange.h"
#include "game/ui/MedalShopSlot.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

// The currency header as the game builds it, on a canvas over the game state.
class EarningsHeaderTest : public MatchFixture {
 protected:
  void SetUp() override {
    platform::TweenRunner::Install(Loop());
    game = &Create();
    EventManager::soundEvent.Add([this](SoundEventType type) { taps += type == SoundEventType::ButtonTap; });
    canvas = &Loop().scene().CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    header = BuildEarningsHeader(canvas->transform());
    Loop().RunFrames(1);
  }

  void RunUntilIdle(const EarningCollector& collector) {
    // Gives up after 600 frames so that a stuck payout fails instead of hanging. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    for (int frame = 0; frame < 600 && !collector.isIdle(); ++frame) Loop().RunFrames(1);
    ASSERT_TRUE(collector.isIdle());
  }

  Gamification* game = nullptr;
  platform::GameObject* canvas = nullptr;
  EarningsHeader header;
  int taps = 0;
};

TEST_F(EarningsHeaderTest, CountersFollowTheProfileAndTicketsShowOnlyOutsideAMatch) {
  EarningsController& controller = *header.controller;
  EXPECT_EQ(controller.goldTxt->text(), "0");
  EXPECT_FALSE(controller.tickets->activeSelf()) << "no tickets held";

  // Each currency setter asks for an earnings refresh; the header answers it.
  Economy::setGold(12345);
  game->setGem(9999);
  game->setTicket(2);
  // Large amounts are cut to whole thousands, so 12345 reads 12K, while 9999 is still written in
  // full.
  EXPECT_EQ(controller.goldTxt->text(), "12K");
  EXPECT_EQ(controller.gemTxt->text(), "9999");
  EXPECT_EQ(controller.ticketTxt->text(), "2");
  EXPECT_TRUE(controller.tickets->activeSelf());

  game->setMatchStartTime(1);
  // The match start time is no currency, so the test asks for the refresh itself.
  controller.Refresh();
  EXPECT_FALSE(controller.tickets->activeSelf()) << "tickets hide while a match is on";
  game->setMatchStartTime(0);

  // Gold held in thousands reads at its scale.
  Economy::setCoefficient(1);
  // The gold held is now 12 at a scale of thousands. The text stays the same only if the scale is
  // applied; the bare number would read 12.
  controller.Refresh();
  EXPECT_EQ(controller.goldTxt->text(), "12K") << "12345 became 12 thousands";
}

TEST_F(EarningsHeaderTest, GoldCoinsFlyIntoTheCounterAndItShowsThePayout) {
  header.goldCollector->Collect(250, glm::vec2(540, 960));
  RunUntilIdle(*header.goldCollector);
  EXPECT_EQ(Economy::gold(), 250);
  EXPECT_EQ(header.controller->goldTxt->text(), "250");
  EXPECT_EQ(Count(GameEventType::DeactivateTapBlocker), 1);
}

TEST_F(EarningsHeaderTest, MedalSlotCountsMedalsAndClaimsTheirRubiesOnce) {
  struct Case {
    Medal medal;
    int count;
    const char* text;
  };
  // The plural ending comes only above one, so a count of 0 takes the singular form, as 1 does.
  for (const Case c : {Case{Medal::Gold, 3, "3 Golds"}, Case{Medal::Silver, 1, "1 Silver"},
                       Case{Medal::Bronze, 0, "0 Bronze"}, Case{Medal::Silver, 2, "2 Silvers"}})
    EXPECT_EQ(MedalShopSlot::CountText(c.medal, c.count), c.text);

  platform::RectTransform& rubyCounter =
      UiBuild::Rect("Rubies", canvas->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-80, -80}, {80, 80});
  platform::RectTransform& layer =
      UiBuild::Rect("RubyCollector", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  EarningCollector& rubies = layer.gameObject().AddComponent<EarningCollector>();
  rubies.currency = Currency::Ruby;
  rubies.target = &rubyCounter;

  game->SetMedalCount(Medal::Silver, 4);
  // Taken before the claim, which sets the count to 0, so the amount expected later cannot depend
  // on the emptied count.
  const int worth = game->MedalRubyEarning(Medal::Silver);
  // With a worth of 0, a claim paid once, twice or not at all would look the same.
  ASSERT_GT(worth, 0);
  MedalShopSlot& slot = BuildMedalShopSlot(canvas->transform(), Medal::Silver, rubies, {0, -400});
  platform::Button& claim = *slot.claimBtn;
  platform::Button& multiplier = *slot.multiplierBtn;
  const platform::Text& count = *slot.countTxt;
  Loop().RunFrames(1);
  // The slot picks its sprite by medal, with Silver at index 1.
  EXPECT_EQ(slot.medalIcon->sprite(), slot.medalSprites[1]);
  EXPECT_EQ(slot.earningTxt->text(), std::to_string(worth));
  EXPECT_EQ(count.text(), "4 Silvers");
  EXPECT_TRUE(claim.interactable());

  multiplier.Press();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(game->GetMedalCount(Medal::Silver), 4) << "the multiplier pays nothing";

  // The count is cleared and stored during the press, before any ruby lands. A second press while
  // the coins fly therefore finds no medals to pay for.
  claim.Press();
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(game->GetMedalCount(Medal::Silver), 0);
  EXPECT_EQ(platform::PlayerPrefs::GetString("Medals"), "0,0,0");
  EXPECT_EQ(count.text(), "0 Silver");
  EXPECT_FALSE(claim.interactable());
  EXPECT_FALSE(multiplier.interactable());
  RunUntilIdle(rubies);
  EXPECT_EQ(game->ruby(), worth);

  claim.Press();  // refused now: nothing is paid twice
  RunUntilIdle(rubies);
  EXPECT_EQ(game->ruby(), worth);
}

}  // namespace
}  // namespace Quillon
