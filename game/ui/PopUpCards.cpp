// The card collection (every character level, unlocked up to the player's start level)
// and the card of the player's current character.
#include <string>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/CharacterCard.h"
#include "game/ui/CharacterPortrait.h"
#include "game/ui/PopUp.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

// Lays out one card per character level in a grid and keeps the cards in cardLib, so a later build
// creates nothing twice and only refreshes which cards are unlocked. The single-card view does not
// use that grid: it reads the player's start level at each opening.
void PopUp::OpenCardCollection() {
  BuildCards();
  Raise(GameEventType::HideGameMenu);
}

void PopUp::BuildCards() {
  const Gamification* game = Game();
  if (!game || !cardContainer || !cardTemplate || colCount < 1) return;
  for (int i = 0; i < game->maxCharacterLevel(); ++i) {
    const std::string key = "Card-" + std::to_string(i);
    auto found = cardLib.find(key);
    if (found == cardLib.end()) {
      CharacterCard& card = cardTemplate(cardContainer->transform());
      platform::RectTransform& rect = platform::RectOf(card.gameObject());
      rect.setLocalScale(glm::vec3(1.0f));
      const int column = i % colCount;
      const int row = i / colCount;
      // With colCount 3, index 4 falls in column 1, row 1: one card plus gap right of cardStartX
      // and one below cardStartY.
      rect.setAnchoredPosition({cardStartX + (cardWidth + cardSpacing) * static_cast<float>(column),
                                cardStartY - (cardSpacing + cardHeight) * static_cast<float>(row)});
      found = cardLib.emplace(key, &card).first;
      // Set only when a card is created, so the last new row decides it: 7 cards in 3 columns give
      // three rows.
      containerHeight = (cardHeight + cardSpacing) * static_cast<float>(row + 1);
      card.Build(CharacterPortrait::Sprite(i + 1), i + 1);
    }
    // Levels count from 1 and i from 0: start level 3 unlocks indices 0 to 2.
    found->second->UpdateState(i < game->playerStartLevel());
  }
  cardContainer->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, containerHeight);
}

void PopUp::OpenCharacterCard() {
  const Gamification* game = Game();
  if (!game) return;
  const int level = game->playerStartLevel();
  if (characterCardImage) characterCardImage->setSprite(CharacterPortrait::Sprite(level));
  if (characterCardNameTxt) characterCardNameTxt->setText(game->GetCharacterName(level));
}

}  // namespace Quillon
