#include "game/ui/EarningsHeader.h"

#include <vector>

#include "game/ui/EarningCollector.h"
#include "game/ui/EarningsController.h"
#include "game/ui/GameSprites.h"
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

struct Counter {
  RectTransform* pill = nullptr;
  RectTransform* icon = nullptr;
  Text* text = nullptr;
};

// A pill with its icon overhanging the left end, as phone headers draw their currencies.
Counter BuildCounter(Transform& parent, const char* name, Icon icon, glm::vec2 anchor, glm::vec2 position,
                     float width) {
  Counter counter;
  counter.pill = &Rect(name, parent, anchor, anchor, anchor, position, {width, kPillHeight});
  AddImage(*counter.pill, Sprites::RoundedPanel(), kPill, ImageType::Sliced).setBorderScale(0.5f);
  counter.icon = &Rect("Icon", counter.pill->transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {8, 0},
                       {kIconSize, kIconSize});
  AddImage(*counter.icon, GameSprites::IconSprite(icon), Color::White()).setPreserveAspect(true);
  RectTransform& label = Rect("Count", counter.pill->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {38, 2}, {-100, 0});
  counter.text = &AddText(label, "0", 54, Color::White(), TextAnchor::MiddleCenter);
  counter.text->setOutline(Color::Hex(0x0d1233, 0.8f), 4);
  counter.text->setBestFit(true, 30);
  return counter;
}

EarningCollector& BuildCollector(Transform& parent, const char* name, Currency currency, RectTransform& target) {
  RectTransform& layer = Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  EarningCollector& collector = layer.gameObject().AddComponent<EarningCollector>();
  collector.currency = currency;
  collector.sprites = {GameSprites::IconSprite(Icon::GoldCoin), GameSprites::IconSprite(Icon::Gem),
                       GameSprites::IconSprite(Icon::Card), GameSprites::IconSprite(Icon::Ruby),
                       GameSprites::IconSprite(Icon::Ticket)};
  collector.target = &target;
  return collector;
}
}  // namespace

EarningsHeader BuildEarningsHeader(Transform& root) {
  RectTransform& bar = Rect("EarningsHeader", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -36}, {0, kPillHeight + 24});
  // Left to right, leaving the top right corner to the screen's own button.
  const Counter gold = BuildCounter(bar.transform(), "Golds", Icon::GoldCoin, {0, 0.5f}, {96, 0}, 300);
  gold.pill->setPivot({0, 0.5f});
  const Counter gem = BuildCounter(bar.transform(), "Gems", Icon::Gem, {0, 0.5f}, {468, 0}, 230);
  gem.pill->setPivot({0, 0.5f});
  const Counter ticket = BuildCounter(bar.transform(), "Tickets", Icon::Ticket, {0, 0.5f}, {770, 0}, 150);
  ticket.pill->setPivot({0, 0.5f});

  EarningsHeader header;
  EarningsController& controller = bar.gameObject().AddComponent<EarningsController>();
  controller.golds = &gold.pill->gameObject();
  controller.goldTxt = gold.text;
  controller.gems = &gem.pill->gameObject();
  controller.gemTxt = gem.text;
  controller.tickets = &ticket.pill->gameObject();
  controller.ticketTxt = ticket.text;
  header.controller = &controller;
  // The coins fly over everything else on the screen, into the counters' icons.
  header.goldCollector = &BuildCollector(root, "GoldCollector", Currency::Gold, *gold.icon);
  header.gemCollector = &BuildCollector(root, "GemCollector", Currency::Gem, *gem.icon);
  header.ticketCollector = &BuildCollector(root, "TicketCollector", Currency::Ticket, *ticket.icon);
  header.matchGemCollector = &BuildCollector(root, "MatchGemCollector", Currency::Gem, *gem.icon);
  header.matchGemCollector->disableTapBlocker = true;
  return header;
}

}  // namespace Quillon
