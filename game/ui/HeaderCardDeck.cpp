/*
 * Fits the card deck's levels onto a fixed set of widgets taken from the container's children.
 * Start collects the widgets and refreshes; Refresh then reads the deck from Gamification, hides
 * the whole object or places and labels the cards, and writes back the levels it had to raise.
 * Index k means the same card in cards, levelLabels and the deck, so the collecting order decides
 * which widget shows which card.
 */
#include "game/ui/HeaderCardDeck.h"

#include <algorithm>
#include <string>

#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "game/util/Shown.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

void HeaderCardDeck::Start() {
  CollectWidgets();
  Refresh();
}

void HeaderCardDeck::CollectWidgets() {
  cards.clear();
  levelLabels.clear();
  if (!cardContainer) return;
  const std::vector<platform::Transform*>& children = cardContainer->transform().children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    cards.push_back(&platform::RectOf((*child)->gameObject()));
    platform::Transform* label = (*child)->Find("LevelTxt");
    // A widget without a label still adds a null, which keeps both lists the same length.
    levelLabels.push_back(label ? label->gameObject().GetComponent<platform::Text>() : nullptr);
  }
}

void HeaderCardDeck::Refresh() {
  Gamification* game = Gamification::Instance();
  if (!game) return;
  // Refresh can run before Start, so the widgets are collected on demand.
  if (cards.empty()) CollectWidgets();
  if (game->cardDeck().empty() || Config::isMatchActive()) {
    SetShown(&gameObject(), false);
    return;
  }
  SetShown(&gameObject(), true);

  const int purchaseLevel = game->purchaseCardLevel();
  std::vector<int> deck = game->cardDeck();
  bool raised = false;
  const int size = static_cast<int>(deck.size());
  const int widgets = static_cast<int>(cards.size());
  const int shown = std::min(size, widgets);
  const float margin = size > widgets ? badgeMargin : 0;
  for (int k = 0; k < widgets; ++k) {
    platform::RectTransform* card = cards[static_cast<std::size_t>(k)];
    if (k >= size || deck[static_cast<std::size_t>(k)] < 1) {
      SetShown(&card->gameObject(), false);
      continue;
    }
    int& level = deck[static_cast<std::size_t>(k)];
    // Cards beyond the widgets never reach this step and keep their stored level.
    if (level < purchaseLevel) {
      level = purchaseLevel;
      raised = true;
    }
    SetShown(&card->gameObject(), true);
    if (platform::Text* label = levelLabels[static_cast<std::size_t>(k)]) label->setText(std::to_string(level));
    const glm::vec2 at = card->anchoredPosition();
    // With three cards shown, k = 0, 1, 2 land at startX - 2 * spacing, startX - spacing and
    // startX, each less the margin. A card hidden above for its level still counts in shown, so
    // its place stays free.
    card->setAnchoredPosition({startX - spacing * static_cast<float>(shown - 1 - k) - margin, at.y});
  }
  // One save covers all raised levels. The deck is moved away here; the badge below relies on
  // size, read earlier.
  if (raised) {
    game->setCardDeck(std::move(deck));
    game->SaveCardDeck();
  }

  if (background) {
    const float height = background->sizeDelta().y;
    background->setSizeDelta({padding * 2 + spacing * static_cast<float>(shown + 1) + margin, height});
  }
  SetShown(badge, size > widgets);
  if (badgeTxt && size > widgets) badgeTxt->setText("<size=32>+</size>" + std::to_string(size - widgets));
}

void HeaderCardDeck::SwitchVisibility(bool state) {
  const Gamification* game = Gamification::Instance();
  SetShown(&gameObject(), state && game && !game->cardDeck().empty());
}

void HeaderCardDeck::UpdatePosition() {
  platform::RectTransform& own = platform::RectOf(gameObject());
  const glm::vec2 at = own.anchoredPosition();
  own.setAnchoredPosition({Config::isTicketEnabled() ? kXWithTickets : kXWithoutTickets, at.y});
}

}  // namespace Quillon
