/*
 * Checks the row of card widgets in the header: which cards it shows, where they stand and when
 * the row is hidden. A test stores a deck and raises a refresh on the event bus; the screen
 * controller hands it to the deck, which lays out its widgets again. Visibility depends on the
 * deck's contents and the match start time together, so the tests change one at a time and raise
 * an event after it. Ticket changes reach the deck the same way, through the earnings refresh.
 */
#include "game/ui/HeaderCardDeck.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/EarningsController.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

// The header as the screen builds it, with its deck, under a screen controller that
// passes the bus's refreshes and game events on to it.
class HeaderCardDeckTest : public MatchFixture {
 protected:
  void SetUp() override {
    platform::TweenRunner::Install(Loop());
    game = &Create();
    platform::GameObject& canvas = Loop().scene().CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    // The canvas is off while the controller is added and is switched on once both its references
    // are set, so it never becomes active without its header and deck.
    canvas.SetActive(false);
    header = BuildEarningsHeader(canvas.transform());
    controller = &canvas.AddComponent<UIController>();
    controller->earningsController = header.controller;
    controller->headerCardDeck = header.cardDeck;
    canvas.SetActive(true);
    Loop().RunFrames(1);
    deck = header.cardDeck;
  }

  // The deck is set and saved before the event goes out, because the refresh reads the deck it
  // finds at that moment.
  void SetDeck(std::vector<int> cards) {
    game->setCardDeck(std::move(cards));
    game->SaveCardDeck();
    EventManager::Instance()->SendEvent(UIRefreshType::RefreshCardDeck);
  }

  std::vector<int> ShownLevels() const {
    std::vector<int> levels;
    // A widget and its label share an index. Hidden widgets are skipped, since they stand for no
    // card in the current deck.
    for (std::size_t k = 0; k < deck->cards.size(); ++k)
      if (deck->cards[k]->gameObject().activeSelf()) levels.push_back(std::stoi(deck->levelLabels[k]->text()));
    return levels;
  }

  Gamification* game = nullptr;
  UIController* controller = nullptr;
  EarningsHeader header;
  HeaderCardDeck* deck = nullptr;
};

TEST_F(HeaderCardDeckTest, TheWidgetsFanOutFromTheRightAndTheBadgeCountsTheCardsBeyondThem) {
  ASSERT_EQ(deck->cards.size(), 5u);
  EXPECT_FALSE(deck->gameObject().activeSelf()) << "an empty deck is hidden";

  struct Case {
    std::vector<int> cards;
    std::vector<int> shown;
    const char* badge;  // null: no badge
  };
  // Five widgets take the first five cards, and the badge counts the rest: with seven cards, 2 and
  // 1 are left out and it reads +2. Five cards fill the row exactly and need no badge.
  const std::vector<Case> cases = {
      {{3, 2, 1}, {3, 2, 1}, nullptr},
      {{6, 5, 4, 3, 2}, {6, 5, 4, 3, 2}, nullptr},
      {{7, 6, 5, 4, 3, 2, 1}, {7, 6, 5, 4, 3}, "<size=32>+</size>2"},
  };
  for (const Case& each : cases) {
    SetDeck(each.cards);
    ASSERT_TRUE(deck->gameObject().activeSelf());
    EXPECT_EQ(ShownLevels(), each.shown);
    const int b = static_cast<int>(each.shown.size());
    const float margin = each.badge ? deck->badgeMargin : 0;
    // The last shown card stands at startX and each one before it a spacing further left. With
    // three cards the first is at startX - 2 * spacing. A badge moves the whole row left by its
    // margin.
    for (int k = 0; k < b; ++k)
      EXPECT_FLOAT_EQ(deck->cards[static_cast<std::size_t>(k)]->anchoredPosition().x,
                      deck->startX - deck->spacing * static_cast<float>(b - 1 - k) - margin)
          << k;
    // The background allows one spacing more than there are cards: three cards without a badge
    // give two paddings and four spacings.
    EXPECT_FLOAT_EQ(deck->background->sizeDelta().x,
                    deck->padding * 2 + deck->spacing * static_cast<float>(b + 1) + margin);
    EXPECT_EQ(deck->badge->activeSelf(), each.badge != nullptr);
    if (each.badge) {
      EXPECT_EQ(deck->badgeTxt->text(), each.badge);
    }
  }
  // The first widget is the container's last child: the highest card is drawn on top.
  EXPECT_EQ(&deck->cards.front()->transform(), deck->cardContainer->transform().children().back());
}

TEST_F(HeaderCardDeckTest, ACardBelowThePurchaseLevelIsRaisedToItAndTheDeckStored) {
  game->setPlayerStartLevel(9);  // cards are bought at level 3 from here on
  ASSERT_EQ(game->purchaseCardLevel(), 3);
  SetDeck({5, 2, 1});
  // The 2 and the 1 both become 3 and stay two separate cards, while the 5 is untouched. The
  // refresh also writes the raised levels back to the game and the store, so what is shown and
  // what is held agree.
  EXPECT_EQ(ShownLevels(), (std::vector<int>{5, 3, 3}));
  EXPECT_EQ(game->cardDeck(), (std::vector<int>{5, 3, 3}));
  EXPECT_EQ(platform::PlayerPrefs::GetString("CardDeck", ""), "5,3,3");
}

TEST_F(HeaderCardDeckTest, TheControllerHidesItInAMatchAndMovesItAsideForTheTickets) {
  SetDeck({2});
  ASSERT_TRUE(deck->gameObject().activeSelf());
  platform::RectTransform& rect = platform::RectOf(deck->gameObject());
  const float y = rect.anchoredPosition().y;

  // Every currency setter asks for an earnings refresh, which places the deck.
  game->setTicket(1);
  // With a ticket held the deck stands 198 units further left than without one, and its height
  // does not change.
  EXPECT_FLOAT_EQ(rect.anchoredPosition().x, -718);
  game->setTicket(0);
  EXPECT_FLOAT_EQ(rect.anchoredPosition().x, -520);
  EXPECT_FLOAT_EQ(rect.anchoredPosition().y, y);

  EventManager::Instance()->SendEvent(GameEventType::PrepareForMatch);
  EXPECT_FALSE(deck->gameObject().activeSelf()) << "the collectors hide for the match";
  // The match start time is set after the deck was hidden, so the refresh that follows shows that
  // a running match keeps it hidden even with a card in it.
  game->setMatchStartTime(5);
  EventManager::Instance()->SendEvent(GameEventType::RefreshCardDeck);
  EXPECT_FALSE(deck->gameObject().activeSelf()) << "no deck while a match runs";
  game->setMatchStartTime(0);
  // With the start time back at 0, this event is enough to bring the deck back.
  EventManager::Instance()->SendEvent(GameEventType::HideAchievementsPopUp);
  EXPECT_TRUE(deck->gameObject().activeSelf());

  // Claimed to the last card: the deck goes.
  SetDeck({});
  EXPECT_FALSE(deck->gameObject().activeSelf());
  deck->SwitchVisibility(true);
  EXPECT_FALSE(deck->gameObject().activeSelf()) << "an empty deck stays hidden when the collectors show";
}

}  // namespace
}  // namespace Quillon
