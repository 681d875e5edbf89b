/*
 * Checks three pop-ups over the game state: the grid of cards, the single character card and the
 * notice of a completed league. Each test sets the state first and shows the pop-up afterwards,
 * because the contents are expected to reflect the state at the moment of Show. Closing goes
 * through Hide or a tapped button, and the recorded events tell whether the game menu was hidden
 * and brought back.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/ui/CharacterCard.h"
#include "game/ui/CharacterPortrait.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/PopUpFixture.h"

namespace Quillon {
namespace {

class PopUpCardsTest : public PopUpFixture {
 protected:
  void SetUp() override { BuildScreen(); }
};

TEST_F(PopUpCardsTest, TheCollectionLaysOutEveryLevelOnItsGridAndUnlocksUpToTheStartLevel) {
  PopUp& cards = Get(PopUpType::CardCollection);
  game->setPlayerStartLevel(4);
  cards.Show();
  const int levels = game->maxCharacterLevel();
  // Card-6 is looked up further down with at(), which throws on a missing key, so seven levels are
  // the least this test can work with.
  ASSERT_GT(levels, 6);
  ASSERT_EQ(static_cast<int>(cards.cardLib.size()), levels);
  for (int i = 0; i < levels; ++i) {
    CharacterCard* card = cards.cardLib.at("Card-" + std::to_string(i));
    const glm::vec2 at = platform::RectOf(card->gameObject()).anchoredPosition();
    // Three columns filled row by row: index 4 lands in column 1 (4 % 3) of row 1 (4 / 3). Rows go
    // downwards, so y falls as the row grows.
    EXPECT_FLOAT_EQ(at.x, cards.cardStartX + (cards.cardWidth + cards.cardSpacing) * static_cast<float>(i % 3)) << i;
    EXPECT_FLOAT_EQ(at.y, cards.cardStartY - (cards.cardSpacing + cards.cardHeight) * static_cast<float>(i / 3)) << i;
    EXPECT_EQ(card->level(), i + 1);
    // Indices count from 0 and levels from 1, so start level 4 unlocks indices 0 to 3.
    EXPECT_EQ(card->isUnlocked(), i < 4) << i;
    EXPECT_EQ(card->locked->activeSelf(), i >= 4) << i;
    // A locked level shows a faint shadow of its creature and neither name nor face.
    EXPECT_EQ(card->avatarImage->color(), i < 4 ? platform::Color::White() : platform::Color(0, 0, 0, 0.28f)) << i;
    EXPECT_EQ(card->nameTxt->enabled(), i < 4) << i;
    EXPECT_EQ(card->cardBackground->enabled(), i < 4) << i;
  }
  // Rounds up, so a partly filled last row still gets its height: 7 levels give (7 + 2) / 3 = 3
  // rows.
  const int rows = (levels + 2) / 3;
  EXPECT_FLOAT_EQ(cards.cardContainer->rect().height, (cards.cardHeight + cards.cardSpacing) * rows);
  EXPECT_EQ(cards.cardLib.at("Card-0")->nameTxt->text(), game->GetCharacterName(1));
  EXPECT_EQ(Count(GameEventType::HideGameMenu), 1);

  // Reopened after a merge raised the start level: the same cards, more of them unlocked.
  CharacterCard* fifth = cards.cardLib.at("Card-4");
  cards.Hide();
  EXPECT_EQ(Count(GameEventType::ShowGameMenu), 1);
  game->setPlayerStartLevel(6);
  cards.Show();
  EXPECT_EQ(static_cast<int>(cards.cardLib.size()), levels);
  // The same pointer shows that reopening updated the card in place and did not build another
  // under its key.
  EXPECT_EQ(cards.cardLib.at("Card-4"), fifth);
  EXPECT_TRUE(fifth->isUnlocked());
  EXPECT_EQ(fifth->avatarImage->color(), platform::Color::White());
  EXPECT_TRUE(fifth->nameTxt->enabled());
  EXPECT_FALSE(cards.cardLib.at("Card-6")->isUnlocked());
}

TEST_F(PopUpCardsTest, TheCharacterCardShowsTheStartLevelsCharacterAndClosesOnItsButtons) {
  PopUp& card = Get(PopUpType::CharacterCard);
  game->setPlayerStartLevel(3);
  card.Show();
  EXPECT_EQ(card.characterCardImage->sprite(), CharacterPortrait::Sprite(3));
  // Neighbouring levels need different portraits, or the sprite check above would also pass for
  // the wrong level.
  EXPECT_NE(CharacterPortrait::Sprite(3), CharacterPortrait::Sprite(4));
  EXPECT_EQ(card.characterCardNameTxt->text(), game->GetCharacterName(3));
  EXPECT_EQ(Count(GameEventType::HideGameMenu), 0) << "shown over the menu";
  Tap(card, "CloseBackgroundBtn");
  EXPECT_FALSE(card.isOpen());
  EXPECT_EQ(CountSounds(SoundEventType::ButtonTap), 1);
}

TEST_F(PopUpCardsTest, LeagueCompleteNamesTheLeagueDoneAndTheOneOpened) {
  PopUp& league = Get(PopUpType::LeagueComplete);
  game->setMatchRanking(2);
  league.Show();
  // Read once the pop-up is up; the completed league is the one just below it.
  const int now = game->league();
  EXPECT_EQ(league.completedLeagueTxt->text(),
            "<color=#F9D848>League " + std::to_string(now - 1) + "</color> <size=36>completed.</size>");
  EXPECT_EQ(league.unlockedLeagueTxt->text(), "LEAGUE " + std::to_string(now) + " UNLOCKED!");
  EXPECT_EQ(league.medalImage->sprite(), league.medalSprites[1]);
  EXPECT_EQ(CountSounds(SoundEventType::CompleteLeague), 1);
  Tap(league, "CloseBtn");
  EXPECT_FALSE(league.isOpen());
  EXPECT_EQ(Count(GameEventType::CheckAchievementsPopUp), 1);
  EXPECT_EQ(Count(GameEventType::ShowGameMenu), 1);
}

}  // namespace
}  // namespace Quillon
