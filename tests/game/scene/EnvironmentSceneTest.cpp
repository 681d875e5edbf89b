/*
 * Runs the main scene for a returning player and checks that the loaded environment, the ring's
 * ground, the minimap, the shop and the special offer agree with the stored state. Each test calls
 * Launch first, which stores the state, builds the scene and fills the pointers the other helpers
 * use. In the environment list 0 is locked, 1 owned and 2 selected. Purchases and selections go
 * through the pop-up's buttons, while offer rewards arrive as a ticket event, and the tests then
 * advance frames before they look at the result.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/arena/BattleRoyale.h"
#include "game/arena/MiniMap.h"
#include "game/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/progression/EnvironmentItem.h"
#include "game/progression/SpecialOfferController.h"
#include "game/scene/ArenaEnvironment.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"
#include "tests/game/scene/PlayableMainScene.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;

// A returning player's main scene, headless, with what the environments change on screen.
class EnvironmentScene : public testing_support::GameFixture {
 protected:
  // The preferences must be written before the scene loads, whereas the gems can be set only once
  // the game object exists. A null list stores nothing, so the game falls back to its first-launch
  // ownership.
  void Launch(const char* environments, int gems) {
    PlayerPrefs::SetInt("MatchCount", 3);
    if (environments) PlayerPrefs::SetString("Environments", environments);
    LoadPlayableMainScene(Loop());
    Loop().RunSeconds(0.5);
    game = Gamification::Instance();
    screen = Loop().scene().FindObjectOfType<UIController>();
    driver = Loop().scene().FindObjectOfType<Engine>();
    ASSERT_TRUE(game && screen && driver);
    game->setGem(gems);
  }

  // The arena environment in the scene, and that it is the only one.
  std::string LoadedEnvironment() const {
    int count = 0;
    std::string name;
    // Searches by the name an instantiated template carries, its own name with "(Clone)" appended.
    for (const ArenaEnvironments::Style& style : ArenaEnvironments::Styles())
      if (platform::GameObject::Find(std::string("Environment-") + style.name + "(Clone)")) {
        ++count;
        name = style.name;
      }
    // Any count but one gives a text such as "(2 environments)", which matches no style name, so
    // the comparison fails and shows how many were found.
    return count == 1 ? name : "(" + std::to_string(count) + " environments)";
  }

  // Compares object identity: the ring must hold the very collider object of the current
  // environment, not a leftover from the previous one. The checks before it keep null pointers
  // from being followed.
  bool RingStandsOnTheLoadedGround() {
    const auto* ring = Loop().scene().FindObjectOfType<BattleRoyale>();
    return ring && driver->environment && ring->ground &&
           ring->ground == &driver->environment->transform().Find("GroundMainCollider")->gameObject();
  }

  // The two frames let the pop-up fill its contents before a test reads them.
  PopUp& Open(PopUpType type) {
    screen->ShowPopUp(type);
    Loop().RunFrames(2);
    return *screen->popUp(type);
  }

  Gamification* game = nullptr;
  UIController* screen = nullptr;
  Engine* driver = nullptr;
};

TEST_F(EnvironmentScene, AFirstLaunchOwnsTheFirstEnvironmentOfTheMinimapAndALaterOneLoadsTheSelected) {
  Launch(nullptr, 0);
  EXPECT_EQ(game->environments(), (std::vector<int>{2, 0, 0, 0}));
  EXPECT_EQ(LoadedEnvironment(), "Meadow");
  EXPECT_TRUE(RingStandsOnTheLoadedGround());

  // The 2 in third place selects index 2, which must show both in the loaded environment and in
  // the minimap's picture.
  PlayerPrefs::SetString("Environments", "1,0,2,0");
  Loop().ReloadScene();
  Loop().RunSeconds(1.0);
  // Reloading replaces the scene's objects, so the pointers from Launch have to be fetched again.
  driver = Loop().scene().FindObjectOfType<Engine>();
  screen = Loop().scene().FindObjectOfType<UIController>();
  EXPECT_EQ(LoadedEnvironment(), "Glacier");
  EXPECT_TRUE(RingStandsOnTheLoadedGround());
  const auto* map = screen->miniMap ? screen->miniMap->GetComponent<MiniMap>() : nullptr;
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->mapImage->sprite(), ArenaEnvironments::Pictures()[2]);
  EXPECT_FALSE(screen->isAlertShown());
}

TEST_F(EnvironmentScene, TheShopBuysWithGemsAndSelectsBehindTheLoadingMessage) {
  const int base = Economy::settings().environmentBasePrice;
  // Exactly the price of the second environment, 2 x base, so the purchase leaves 0 gems and the
  // third, at 4 x base, is out of reach.
  Launch("2,0,0,0", 2 * base);
  PopUp& shop = Open(PopUpType::EnvironmentShop);
  ASSERT_EQ(shop.environmentItems.size(), 4u);
  EnvironmentItem& desert = *shop.environmentItems[1];
  EXPECT_EQ(desert.title(), "Desert");
  EXPECT_EQ(desert.priceTxt->text(), std::to_string(2 * base));
  EXPECT_TRUE(desert.purchaseButton->IsInteractable());
  EXPECT_FALSE(shop.environmentItems[2]->purchaseButton->IsInteractable()) << "4 x base is beyond the gems";
  EXPECT_EQ(shop.environmentItems[0]->selectionTxt->text(), "Selected");

  desert.purchaseButton->Press();
  Loop().RunFrames(1);
  EXPECT_EQ(game->gem(), 0);
  EXPECT_EQ(desert.state(), EnvironmentItem::kOwned);
  EXPECT_EQ(desert.selectionTxt->text(), "Select");
  // Buying alone does not switch: the environment is owned, and the first stays loaded until the
  // select button is pressed.
  EXPECT_EQ(LoadedEnvironment(), "Meadow");

  desert.selectionBtn->Press();
  Loop().RunFrames(2);
  EXPECT_TRUE(screen->isAlertShown());
  EXPECT_EQ(screen->alertBoxTxt->text(), "LOADING ENVIRONMENT\n<size=36>PLEASE WAIT</size>");
  // The new environment is already in place while the message still covers it. The message goes
  // away by its own timer.
  EXPECT_EQ(LoadedEnvironment(), "Desert");
  EXPECT_TRUE(RingStandsOnTheLoadedGround());
  EXPECT_EQ(desert.selectionTxt->text(), "Selected");
  EXPECT_EQ(shop.environmentItems[0]->selectionTxt->text(), "Select");
  Loop().RunSeconds(Engine::kLoadingAlertSeconds + 0.1);
  EXPECT_FALSE(screen->isAlertShown());
}

// The offer's video (or a ticket in its place) pays it through the scene driver.
TEST_F(EnvironmentScene, TheOfferedEnvironmentIsClaimedByItsVideoWithoutItsGems) {
  const int base = Economy::settings().environmentBasePrice;
  // Enough gems to buy the environment outright, so an unchanged amount afterwards shows that the
  // claim did not charge them.
  Launch("2,0,0,0", 10 * base);
  // With two offers counted, the next is the third, which is an environment as long as one is
  // locked.
  game->setSpecialOfferCount(2);
  PopUp& offer = Open(PopUpType::SpecialOffer);
  ASSERT_EQ(offer.specialOfferType, SpecialOfferType::Environment);
  EXPECT_EQ(offer.specialOfferEnvironmentTitleTxt->text(), "Desert");
  EXPECT_TRUE(offer.specialOffers[1]->activeSelf());
  EXPECT_FALSE(offer.specialOffers[0]->activeSelf());

  EventManager::Instance()->SendTicketRewardEvent(RewardVideoType::ClaimSpecialOffer);
  Loop().RunFrames(2);
  EXPECT_EQ(game->gem(), 10 * base);
  // Unlike a purchase in the shop, the claim also selects: the first drops to owned and the second
  // becomes selected.
  EXPECT_EQ(game->environments(), (std::vector<int>{1, 2, 0, 0}));
  EXPECT_FALSE(offer.isOpen());
  EXPECT_EQ(LoadedEnvironment(), "Desert");
  // A claimed offer is marked at the current match, the 3 stored by Launch, without the extra
  // limit a declined one gets.
  EXPECT_EQ(SpecialOfferController::lastOfferMatch(), 3);
}

TEST_F(EnvironmentScene, TheGoldPackFliesToTheHeaderAndClosesWithItsLastCoin) {
  Launch("2,0,0,0", 0);
  PopUp& offer = Open(PopUpType::SpecialOffer);
  // The offer count has not been raised here, so this is the first offer and therefore gold.
  ASSERT_EQ(offer.specialOfferType, SpecialOfferType::GoldPack);
  const std::int64_t amount = SpecialOfferController::specialOfferGoldAmount();
  ASSERT_GT(amount, 0);
  EXPECT_EQ(amount % 1000, 0);
  const std::int64_t before = Economy::gold();
  EventManager::Instance()->SendTicketRewardEvent(RewardVideoType::ClaimSpecialOffer);
  // Leaves the coins time to arrive, as the pop-up stays open until the last one has landed.
  Loop().RunSeconds(7);
  EXPECT_FALSE(offer.isOpen());
  EXPECT_GT(Economy::gold(), before);
}

TEST_F(EnvironmentScene, ClosingTheOfferDeclinesItForTwiceTheMatchLimit) {
  Launch("2,0,0,0", 0);
  PopUp& offer = Open(PopUpType::SpecialOffer);
  // Closes through the pop-up's own background button, so the decline is reached the way a player
  // would reach it.
  platform::GameObject::Find("SpecialOfferPopUp")->transform().Find("CloseBackgroundBtn")
      ->gameObject().GetComponent<platform::Button>()->Press();
  Loop().RunFrames(1);
  EXPECT_FALSE(offer.isOpen());
  // Declining puts the mark one limit ahead of the current match, and the usual limit is counted
  // from there. With a limit of 3 the mark would be 6 and the next offer due at match 9.
  EXPECT_EQ(SpecialOfferController::lastOfferMatch(), 3 + game->gameSettings().specialOfferMatchLimit);
}

}  // namespace
}  // namespace Quillon
