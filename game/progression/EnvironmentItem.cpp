/*
 * Draws one shop tile according to its state and passes taps on to the game. Whoever fills the
 * tile sets index first, then calls setVisual and setState, because setState looks up the price by
 * index and Start wires the buy button by state. A tap does not alter the tile itself: it asks
 * Gamification to unlock or change the environment, and the new look comes with the next setState.
 * Refresh only re-checks whether the gems cover the price.
 */
#include "game/progression/EnvironmentItem.h"

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/util/Shown.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
// A locked picture is drawn washed out, as a preview of what the gems would buy.
const platform::Color kLockedTint = platform::Color(0.62f, 0.62f, 0.68f, 1.0f);
}  // namespace

// Cuts 3 characters from the front and 7 from the end: "02-Forest" with its suffix has 16, leaving
// 6, "Forest". Names of 10 or fewer give an empty title; the unsigned subtraction could otherwise
// wrap.
std::string EnvironmentItem::TitleOf(const std::string& pictureName) {
  constexpr std::size_t kPrefix = 3, kSuffix = 7;
  if (pictureName.size() <= kPrefix + kSuffix) return "";
  return pictureName.substr(kPrefix, pictureName.size() - kPrefix - kSuffix);
}

void EnvironmentItem::setVisual(const platform::SpritePtr& sprite) {
  if (visual) visual->setSprite(sprite);
  title_ = sprite ? TitleOf(sprite->name) : "";
  if (titleTxt) titleTxt->setText(title_);
}

void EnvironmentItem::setState(int value) {
  state_ = value;
  const bool owned = value != kLocked;
  if (background) {
    // The colour is read back first so that only its opacity changes.
    platform::Color color = background->color();
    color.a = owned ? 1.0f : 0.5f;
    background->setColor(color);
  }
  if (visual) visual->setColor(owned ? platform::Color::White() : kLockedTint);
  SetShown(selectionFrame, value == kSelected);
  SetShown(glow, owned);
  SetShown(purchaseButton, !owned);
  SetShown(selectionBtn, owned);
  if (selectionBtn) {
    // A selected tile still shows the button, but as a label that takes no taps.
    selectionBtn->setInteractable(value == kOwned);
    if (platform::Graphic* face = selectionBtn->targetGraphic())
      face->setColor(value == kSelected ? selectedColor : selectColor);
  }
  SetShown(selectionTxt, owned);
  if (selectionTxt && owned) selectionTxt->setText(value == kSelected ? "Selected" : "Select");
  if (!owned) {
    // Looked up only while locked, so price keeps its last value once the tile is owned.
    price = Economy::GetEnvironmentPrice(index);
    if (priceTxt) priceTxt->setText(std::to_string(price));
  }
}

void EnvironmentItem::Start() {
  // Decided once, at Start: the buy action is attached only to a tile that is locked by then.
  if (state_ == kLocked && purchaseButton) {
    purchaseButton->onClick().AddListener([this](platform::GameObject&) {
      if (Gamification* game = Gamification::Instance()) game->UnlockEnvironment(index);
      if (EventManager* bus = EventManager::Instance()) bus->SendEvent(SoundEventType::ButtonTap);
    });
  }
  if (selectionBtn) {
    selectionBtn->onClick().AddListener([this](platform::GameObject&) {
      if (Gamification* game = Gamification::Instance()) game->ChangeEnvironment(index);
      if (EventManager* bus = EventManager::Instance()) bus->SendEvent(SoundEventType::ButtonTap);
      Utilities::Haptic(ImpactFeedback::Medium);
    });
  }
  Refresh();
}

void EnvironmentItem::Refresh() {
  if (state_ != kLocked || !purchaseButton) return;
  const Gamification* game = Gamification::Instance();
  // Without a game the button is disabled. A balance equal to the price is enough.
  purchaseButton->setInteractable(game && game->gem() >= price);
}

}  // namespace Quillon
