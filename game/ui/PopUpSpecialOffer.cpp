// The special offer between matches: a pack of gold, or an environment, for a rewarded video.
#include <algorithm>
#include <string>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/progression/EnvironmentItem.h"
#include "game/progression/SpecialOfferController.h"
#include "game/services/RewardVideo.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/PopUp.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillon {

void PopUp::OpenSpecialOffer() {
  // Kept for the whole opening, so that ClaimSpecialOffer grants the offer that was shown.
  specialOfferType = SpecialOfferController::GetOfferType();
  // Shows the entry at the offer type's value minus one and hides the others, so specialOffers
  // must follow the order of the enum.
  for (std::size_t i = 0; i < specialOffers.size(); ++i)
    if (specialOffers[i]) specialOffers[i]->SetActive(static_cast<int>(i) == static_cast<int>(specialOfferType) - 1);

  if (specialOfferType == SpecialOfferType::Environment) {
    const Gamification* game = Game();
    std::vector<platform::SpritePtr> pictures = environmentAtlas;
    std::sort(pictures.begin(), pictures.end(),
              [](const platform::SpritePtr& a, const platform::SpritePtr& b) { return a->name < b->name; });
    const int locked = game ? game->nextLockedEnvironmentIndex() : -1;
    // Without a game the index is -1, and an index past the pictures is refused too; image and
    // title then stay as they were.
    if (locked >= 0 && static_cast<std::size_t>(locked) < pictures.size()) {
      const platform::SpritePtr& picture = pictures[static_cast<std::size_t>(locked)];
      if (specialOfferEnvironmentImage) specialOfferEnvironmentImage->setSprite(picture);
      // Stored as well as shown, because ClaimSpecialOffer puts it into its message.
      specialOfferTitle = EnvironmentItem::TitleOf(picture->name);
      if (specialOfferEnvironmentTitleTxt) specialOfferEnvironmentTitleTxt->setText(specialOfferTitle);
    }
  }
  if (specialOfferGoldCollector && specialOfferGoldCollector->collectionLabel)
    specialOfferGoldCollector->collectionLabel->setText(
        Utilities::ShortenNumberToThousands(SpecialOfferController::specialOfferGoldAmount(), 0));
  Raise(GameEventType::HideGameMenu);
}

// Returns whether the name was one of this pop-up's buttons.
bool PopUp::SpecialOfferButton(const std::string& name) {
  if (name == "SpecialOfferRVBtn") {
    // Asks for the video and grants nothing yet; the reward is given in ClaimSpecialOffer.
    RewardVideo::Show(RewardVideoType::ClaimSpecialOffer);
    return true;
  }
  if (name == "CloseBtn" || name == "CloseBackgroundBtn") {
    // Both the close button and the backdrop count as declining the offer.
    SpecialOfferController::SetDeclined();
    Hide();
    return true;
  }
  return false;
}

void PopUp::ClaimSpecialOffer() {
  Gamification* game = Game();
  if (!game) return;
  switch (specialOfferType) {
    case SpecialOfferType::Environment:
      // The video is the price: the environment is owned and selected, the gems untouched.
      game->ClaimEnvironmentOffer(game->nextLockedEnvironmentIndex());
      // Uses the title saved on opening, since after the claim the next locked environment may be
      // a different one.
      if (EventManager* bus = Bus())
        bus->SendAlertEvent("CONGRATULATIONS!\nYOU HAVE UNLOCKED\n<color=#FFDD00>" + specialOfferTitle + "</color>");
      Hide();
      break;
    case SpecialOfferType::GoldPack:
      // The pop-up closes when the last coin lands (DidCollectSpecialGoldOffer).
      if (specialOfferGoldCollector) specialOfferGoldCollector->Collect(SpecialOfferController::specialOfferGoldAmount());
      SpecialOfferController::SetOffered();
      // Without a collector no coin will land to close the pop-up, so it is closed here.
      if (!specialOfferGoldCollector) Hide();
      break;
    case SpecialOfferType::None:
      break;
  }
}

}  // namespace Quillon
