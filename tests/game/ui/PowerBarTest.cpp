/*
 * Checks the power bar in its two forms, the opponent's bar instantiated from a template and the
 * player's own, by calling setters and reading sizes, sprites and texts straight afterwards. No
 * test runs a frame, so each setter has to take effect at once. SetUp makes only the canvas, and
 * the tests build the bars they need under it.
 */
#include <gtest/gtest.h>

#include "game/ui/HudSprites.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/PowerBar.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

// Power bars as the game builds them, on a canvas.
class PowerBarTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    canvas = &Loop().scene().CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
  }
  // Each call instantiates another bar under the canvas, so a test keeps the reference and does
  // not call again for the same bar.
  PowerBar& Opponent() { return *BuildPowerBarTemplate().Instantiate(&canvas->transform()).GetComponent<PowerBar>(); }

  platform::GameObject* canvas = nullptr;
};

TEST_F(PowerBarTest, FillWidthGrowsFromTwentyNineUnitsAndAnEmptyBarShowsNone) {
  PowerBar& bar = Opponent();
  EXPECT_EQ(bar.fill->sizeDelta().x, 0) << "a new bar starts empty";
  const float height = bar.fill->sizeDelta().y;
  ASSERT_GT(height, 0);
  struct Case {
    float rate, width;
  };
  // Above zero the width is 29 + 80 * rate: 1 gives 109, 0.5 gives 69 and 0.01 gives 29.8. Zero
  // and negative rates drop to 0, not to 29. The small rate after the empty one shows that a bar
  // can fill again.
  for (const Case c : {Case{1, 109}, Case{0.5f, 69}, Case{0, 0}, Case{0.01f, 29.8f}, Case{-0.5f, 0}}) {
    bar.setFillRate(c.rate);
    EXPECT_FLOAT_EQ(bar.fill->sizeDelta().x, c.width) << c.rate;
    EXPECT_EQ(bar.fill->sizeDelta().y, height) << "the height stays";
  }
}

TEST_F(PowerBarTest, BonusIconWidensTheBackgroundAndEmptiesWithTheBonus) {
  PowerBar& bar = Opponent();
  // Sizes are copied before a bonus is set, as the ones the bar has to return to.
  const glm::vec2 background = bar.background->sizeDelta();
  const glm::vec2 mask = bar.bonusIconMask->sizeDelta();
  // A bar already at the bonus width could not show the widening.
  ASSERT_LT(background.x, PowerBar::kBackgroundWidthWithBonus);
  EXPECT_FALSE(bar.bonusIcon->activeSelf());

  bar.setBonusType(BonusType::Shield);
  EXPECT_TRUE(bar.bonusIcon->activeSelf());
  EXPECT_EQ(bar.background->sizeDelta(), glm::vec2(154, background.y));
  ASSERT_EQ(bar.bonusIconImages.size(), 2u);
  // Both images take the same sprite: Shield uses index 1, and SpeedBooster, further down, index
  // 0.
  for (const platform::Image* image : bar.bonusIconImages) EXPECT_EQ(image->sprite(), bar.bonusIconSprites[1]);

  bar.setBonusRate(0.25f);
  // Only the mask's height shrinks with the rate, so a quarter of the bonus leaves a quarter of
  // the height.
  EXPECT_EQ(bar.bonusIconMask->sizeDelta(), glm::vec2(mask.x, mask.y * 0.25f));
  // A new bonus starts full, of its own kind.
  bar.setBonusType(BonusType::SpeedBooster);
  EXPECT_EQ(bar.bonusIconMask->sizeDelta(), mask);
  EXPECT_EQ(bar.bonusIconImages[1]->sprite(), bar.bonusIconSprites[0]);

  bar.setBonusType(BonusType::None);
  EXPECT_FALSE(bar.bonusIcon->activeSelf());
  EXPECT_EQ(bar.background->sizeDelta(), background);
  EXPECT_EQ(bar.bonusType(), BonusType::None);
}

TEST_F(PowerBarTest, OpponentsTakeTheirStrengthColourAndThePlayersBarStaysGold) {
  PowerBar& bar = Opponent();
  // The levels run out of order so that the sprites are seen to follow a fall as well as a rise.
  for (const int level : {2, 0, 1}) {
    bar.setPowerLevel(level);
    EXPECT_EQ(bar.badgeImage->sprite(), bar.enemyBadgeSprites[static_cast<std::size_t>(level)]) << level;
    EXPECT_EQ(bar.fillImage->sprite(), bar.enemyFillSprites[static_cast<std::size_t>(level)]) << level;
  }
  // If the badges were alike, the loop could not tell a right level from a wrong one.
  EXPECT_NE(bar.enemyBadgeSprites[0], bar.enemyBadgeSprites[2]);

  PowerBar& own = BuildPlayerPowerBar(canvas->transform());
  EXPECT_EQ(own.fill->sizeDelta().x, 0) << "built awake with its parts";
  own.setPowerLevel(2);
  EXPECT_EQ(own.badgeImage->sprite(), HudSprites::Badge(PowerColor::Player));
  EXPECT_EQ(own.fillImage->sprite(), HudSprites::Fill(PowerColor::Player));

  own.setLevel(7);
  own.setNicknameLabel("You");
  own.setCollectionLabel("3/12");
  EXPECT_EQ(own.leveltTxt->text(), "7");
  EXPECT_EQ(own.nicknameTxt->text(), "You");
  EXPECT_EQ(own.collectionsTxt->text(), "3/12");
  own.setPos({120, -300});
  EXPECT_EQ(own.rt->anchoredPosition(), glm::vec2(120, -300));
}

// The frame's count and target are composed into the label only when they change, and a bar
// handed to a new opponent (its label set outright) takes the next count whatever it is.
TEST_F(PowerBarTest, TheCollectionLabelFollowsTheCountAndTheTarget) {
  PowerBar& bar = Opponent();
  bar.setCollection(3, 12);
  EXPECT_EQ(bar.collectionsTxt->text(), "3/12");
  // The count is unchanged here, so a bar that compared the count alone would keep showing 3/12.
  bar.setCollection(3, 15);  // a level up raises the target
  EXPECT_EQ(bar.collectionsTxt->text(), "3/15");
  // Setting the label outright must also make the bar forget the last count and target. The next
  // call passes 3 and 15 again, and if they still counted as unchanged the label would stay at
  // 0/5.
  bar.setCollectionLabel("0/5");  // pooled and reused for another opponent
  bar.setCollection(3, 15);
  EXPECT_EQ(bar.collectionsTxt->text(), "3/15");
}

}  // namespace
}  // namespace Quillon
