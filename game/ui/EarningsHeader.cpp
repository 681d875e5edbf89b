/*
 * Builds the currency header as a tree of scene objects and wires its parts together. The counters
 * and the card deck come first, because the controller and the collectors are then given pointers
 * to their texts, pills and icons. The collectors are added to the root after the bar, which makes
 * them later siblings and so draws their coins above it. The returned struct only points at
 * components living in the scene; listeners and completion events are left for the caller to set.
 */
#include "game/ui/EarningsHeader.h"

#include <vector>

#include "game/ui/EarningCollector.h"
#include "game/ui/EarningsController.h"
#include "game/ui/GameSprites.h"
#include "game/ui/HeaderCardDeck.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {
// Nearly opaque: the arena's busy ground must not show through the numbers.
const Color kPill = Color::Hex(0x1c2352, 0.9f);
constexpr float kPillHeight = 96;
constexpr float kIconSize = 112;

// The parts of a counter needed after it is built: the pill is what the controller shows or hides,
// the text is what it rewrites, and the icon is where a collector's coins land.
struct Counter {
  RectTransform* pill = nullptr;
  RectTransform* icon = nullptr;
  Text* text = nullptr;
};

// A pill with its icon overhanging the left end, as phone headers draw their currencies.
Counter BuildCounter(Transform& parent, const char* name, Icon icon, glm::vec2 anchor, glm::vec2 position,
                     float width) {
  Counter counter;
  // The one anchor point serves as both anchors and as the pivot, so the position is that of the
  // pill's own left or right edge, measured from the same edge of the bar.
  counter.pill = &Rect(name, parent, anchor, anchor, anchor, position, {width, kPillHeight});
  AddImage(*counter.pill, Sprites::RoundedPanel(), kPill, ImageType::Sliced).setBorderScale(0.5f);
  counter.icon = &Rect("Icon", counter.pill->transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {8, 0},
                       {kIconSize, kIconSize});
  AddImage(*counter.icon, GameSprites::IconSprite(icon), Color::White()).setPreserveAspect(true);
  // The label is 100 narrower than the pill and shifted 38 right, which clears the icon. For the
  // 250 wide gold pill it is 150 wide around x = 163, so it runs from 88 to 238, while the icon,
  // 112 wide around x = 8, ends at 64.
  RectTransform& label = Rect("Count", counter.pill->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {38, 2}, {-100, 0});
  counter.text = &AddText(label, "0", 54, Color::White(), TextAnchor::MiddleCenter);
  counter.text->setOutline(Color::Hex(0x0d1233, 0.8f), 4);
  counter.text->setBestFit(true, 30);
  return counter;
}

// The deck's geometry: cards twice as wide as their step, so each one shows its right
// half, with its level, beside the card above it.
constexpr float kDeckSpacing = 28;
constexpr float kDeckPadding = 10;
constexpr float kDeckBadgeMargin = 34;
constexpr float kDeckStartX = 438;
constexpr int kDeckWidgets = 5;
const Color kDeckCardFace = Color::Hex(0x7a46ec);
const Color kDeckCardEdge = Color::Hex(0xffffff);
const Color kBadge = Color::Hex(0xff3b4e);

// Builds the deck's pill, its five card widgets and its badge around a zero-sized point, so that
// every x below is an offset from that point. The geometry is handed to the widget as well, so the
// constants must serve both the first layout here and the widget's fields.
HeaderCardDeck& BuildCardDeck(Transform& bar) {
  // A point on the header's right edge; the cards and their pill lie left of it.
  RectTransform& deck = Rect("HeaderCardDeck", bar, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f},
                             {HeaderCardDeck::kXWithoutTickets, 0}, {0, 0});
  HeaderCardDeck& widget = deck.gameObject().AddComponent<HeaderCardDeck>();
  widget.startX = kDeckStartX;
  widget.spacing = kDeckSpacing;
  widget.padding = kDeckPadding;
  widget.badgeMargin = kDeckBadgeMargin;

  // Sized for a single card. The pivot is on the right edge, at 438 + 28 + 10 = 476, and the width
  // is 20 + 56 = 76, so the pill runs from 400 to 476 around a card from 410 to 466. With the
  // right edge as pivot, a change of width moves only the left end.
  RectTransform& pill = Rect("Background", deck.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f},
                             {kDeckStartX + kDeckSpacing + kDeckPadding, 0}, {kDeckPadding * 2 + kDeckSpacing * 2, kPillHeight});
  AddImage(pill, Sprites::RoundedPanel(), kPill, ImageType::Sliced).setBorderScale(0.5f);
  widget.background = &pill;

  RectTransform& container = Rect("Cards", deck.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The widget gets the cards only through this container, so their order among its children
  // carries meaning.
  widget.cardContainer = &container;
  // The last child is drawn on top and holds the deck's first (highest) card.
  for (int child = 0; child < kDeckWidgets; ++child) {
    // Counts down while the children are added: the first child gets k = 4 and a tilt of -20
    // degrees, the last gets k = 0 and stands straight.
    const int k = kDeckWidgets - 1 - child;
    RectTransform& card = Rect("DeckCard", container.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                               {kDeckStartX, -2}, {kDeckSpacing * 2, 76});
    AddImage(card, Sprites::RoundedPanel(), kDeckCardEdge, ImageType::Sliced).setBorderScale(0.25f);
    card.transform().setLocalEulerAngles({0, 0, -5.0f * static_cast<float>(k)});
    // Stretched over the card but 8 smaller each way, which leaves the card's white showing as an
    // edge 4 wide.
    RectTransform& face = Rect("Face", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
    AddImage(face, Sprites::RoundedPanel(), kDeckCardFace, ImageType::Sliced).setBorderScale(0.2f);
    RectTransform& icon = Rect("Icon", face.transform(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {14, -14}, {26, 26});
    AddImage(icon, GameSprites::IconSprite(Icon::Star), Color::White()).setPreserveAspect(true);
    // In the right half: the part a card beneath the next one still shows.
    Text& level = AddText(Rect("LevelTxt", card.transform(), {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, -4}, {0, 0}), "1",
                          30, Color::White(), TextAnchor::MiddleCenter);
    level.setOutline(Color::Hex(0x2a1470, 0.9f), 3);
  }

  // The centre is at 438 + 28 - 17 + 6 = 455, so the 58 wide badge reaches 484 and overhangs the
  // pill's right end at 476 by 8.
  RectTransform& badge = Rect("Badge", deck.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {kDeckStartX + kDeckSpacing - kDeckBadgeMargin * 0.5f + 6, 22}, {58, 58});
  AddImage(badge, Sprites::Circle(), Color::White());
  RectTransform& badgeFace = Rect("Face", badge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
  AddImage(badgeFace, Sprites::Circle(), kBadge);
  widget.badgeTxt = &AddText(Rect("BadgeTxt", badge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 1}, {10, 0}),
                             "", 38, Color::White(), TextAnchor::MiddleCenter);
  widget.badgeTxt->setOutline(Color::Hex(0x7a0015, 0.8f), 3);
  widget.badge = &badge.gameObject();
  // Hidden until there is something to count; its text is still empty.
  badge.gameObject().SetActive(false);
  return widget;
}

// Adds a layer stretched over the whole parent, with a collector whose coins fly to the target's
// pivot.
EarningCollector& BuildCollector(Transform& parent, const char* name, Currency currency, RectTransform& target) {
  RectTransform& layer = Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  EarningCollector& collector = layer.gameObject().AddComponent<EarningCollector>();
  collector.currency = currency;
  // Looked up at currency - 1, so this order must follow the Currency values. It is not the order
  // of the Icon values.
  collector.sprites = {GameSprites::IconSprite(Icon::GoldCoin), GameSprites::IconSprite(Icon::Gem),
                       GameSprites::IconSprite(Icon::Card), GameSprites::IconSprite(Icon::Ruby),
                       GameSprites::IconSprite(Icon::Ticket)};
  collector.target = &target;
  return collector;
}
}  // namespace

EarningsHeader BuildEarningsHeader(Transform& root) {
  // Spans the root's full width, 36 below its top. Its height of 120 leaves 4 above and below the
  // 112 high icons.
  RectTransform& bar = Rect("EarningsHeader", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -36}, {0, kPillHeight + 24});
  // Left to right, leaving the top right corner to the screen's own button.
  const Counter gold = BuildCounter(bar.transform(), "Golds", Icon::GoldCoin, {0, 0.5f}, {96, 0}, 250);
  gold.pill->setPivot({0, 0.5f});
  // The gold pill ends at 96 + 250 = 346. The gem icon overhangs its pill by 48 and so starts at
  // 360, which leaves a gap of 14; widening either pill has to respect that.
  const Counter gem = BuildCounter(bar.transform(), "Gems", Icon::Gem, {0, 0.5f}, {408, 0}, 190);
  gem.pill->setPivot({0, 0.5f});
  const Counter ticket = BuildCounter(bar.transform(), "Tickets", Icon::Ticket, {1, 0.5f}, {-36, 0}, 150);
  ticket.pill->setPivot({1, 0.5f});
  HeaderCardDeck& deck = BuildCardDeck(bar.transform());

  EarningsHeader header;
  EarningsController& controller = bar.gameObject().AddComponent<EarningsController>();
  controller.golds = &gold.pill->gameObject();
  controller.goldTxt = gold.text;
  controller.gems = &gem.pill->gameObject();
  controller.gemTxt = gem.text;
  controller.tickets = &ticket.pill->gameObject();
  controller.ticketTxt = ticket.text;
  controller.cardDeck = &deck.gameObject();
  header.controller = &controller;
  header.cardDeck = &deck;
  // The coins fly over everything else on the screen, into the counters' icons.
  header.goldCollector = &BuildCollector(root, "GoldCollector", Currency::Gold, *gold.icon);
  header.gemCollector = &BuildCollector(root, "GemCollector", Currency::Gem, *gem.icon);
  header.ticketCollector = &BuildCollector(root, "TicketCollector", Currency::Ticket, *ticket.icon);
  // Shares the gem icon with the collector above but has its own queue and tap blocker setting, so
  // a payout during a match neither joins a blocking one nor raises a blocker.
  header.matchGemCollector = &BuildCollector(root, "MatchGemCollector", Currency::Gem, *gem.icon);
  header.matchGemCollector->disableTapBlocker = true;
  // The pill's pivot is its right end, so the cards land there and not at its middle.
  header.cardCollector = &BuildCollector(root, "CardCollector", Currency::Card, *deck.background);
  header.tutorialGoldCollector = &BuildCollector(root, "TutorialGoldCollector", Currency::Gold, *gold.icon);
  header.tutorialGoldCollector->disableTapBlocker = true;
  return header;
}

}  // namespace Quillon
