/*
 * Shows how many of one medal are held and what they are worth, and exchanges them for rubies.
 * Nothing is cached: Redraw asks the game for both numbers each time, on start, on being enabled
 * and after a claim. A claim pays the rubies and clears the medals inside one store transaction.
 */
#include "game/ui/MedalShopSlot.h"

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/EarningCollector.h"
#include "game/util/Extensions.h"
#include "platform/scene/GameObject.h"
#include "platform/store/StoreTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
const char* MedalName(Medal medal) {
  switch (medal) {
    case Medal::Gold: return "Gold";
    case Medal::Silver: return "Silver";
    case Medal::Bronze: return "Bronze";
  }
  return "";
}
}  // namespace

int MedalShopSlot::medalCount() const {
  const Gamification* game = Gamification::Instance();
  // Without a game the count is 0, which also makes Redraw disable both buttons.
  return game ? game->GetMedalCount(medal) : 0;
}

int MedalShopSlot::earning() const {
  const Gamification* game = Gamification::Instance();
  return game ? game->MedalRubyEarning(medal) : 0;
}

std::string MedalShopSlot::CountText(Medal medal, int count) {
  return std::to_string(count) + " " + MedalName(medal) + (count >= 2 ? "s" : "");
}

void MedalShopSlot::Start() {
  const auto index = static_cast<std::size_t>(Extensions::Index(medal));
  // An index past the list leaves the picture the icon already has.
  if (medalIcon && index < medalSprites.size()) medalIcon->setSprite(medalSprites[index]);
  // Both buttons share one handler, which tells them apart by the sender's name.
  for (platform::Button* button : {claimBtn, multiplierBtn})
    if (button) button->onClick().AddListener([this](platform::GameObject& sender) { ButtonHandler(sender); });
  Redraw();
}

void MedalShopSlot::Redraw() {
  const int count = medalCount();
  if (countTxt) countTxt->setText(CountText(medal, count));
  if (earningTxt) earningTxt->setText(std::to_string(earning()));
  if (claimBtn) claimBtn->setInteractable(count > 0);
  if (multiplierBtn) multiplierBtn->setInteractable(count > 0);
}

void MedalShopSlot::ButtonHandler(platform::GameObject& sender) {
  // The sound comes before the name check, so the multiplier button clicks too.
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(SoundEventType::ButtonTap);
  if (sender.name() != "ClaimBtn") return;  // the ruby multiplier has no reward behind it yet
  Gamification* game = Gamification::Instance();
  if (!game) return;
  // The rubies are worked out from the medals held, so they are paid before the count goes;
  // booking them and clearing the medals are one write, so neither happens without the other.
  platform::StoreTransaction transaction;
  const int rubies = earning();
  if (earningCollector) {
    if (collectionStart) {
      // With a start rectangle the collector also gets the place the rubies come from; otherwise
      // it gets the amount alone.
      earningCollector->Collect(rubies, collectionStart->position());
    } else {
      earningCollector->Collect(static_cast<std::int64_t>(rubies));
    }
  }
  game->SetMedalCount(medal, 0);
  transaction.Commit();
  // Reads the count afresh after the commit, so the texts follow the claim and a count of zero
  // switches both buttons off.
  Redraw();
}

}  // namespace Quillon
