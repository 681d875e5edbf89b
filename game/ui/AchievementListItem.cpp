/*
 * Shows one mission and pays its reward. Refresh redraws the row from the mission, which is looked
 * up by type each time. A tap claims directly or first remembers the mission for a video or
 * ticket, and both paths meet in ClaimHandler. There collecting_ locks the row until
 * DidCompleteCollection runs, called by the collector or directly when none took part, and that
 * call unlocks, redraws and re-sorts.
 */
#include "game/ui/AchievementListItem.h"

#include <algorithm>
#include <string>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/services/RewardVideo.h"
#include "game/ui/AchievementController.h"
#include "game/ui/CharacterPortrait.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/GameSprites.h"
#include "game/util/Saturating.h"
#include "game/util/Shown.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
// A missing image, a short list or an empty slot leaves the current sprite in place.
void SetSprite(platform::Image* image, const std::vector<platform::SpritePtr>& sprites, std::size_t index) {
  if (image && index < sprites.size() && sprites[index]) image->setSprite(sprites[index]);
}
}  // namespace

const Achievement* AchievementListItem::achievement() const {
  const Gamification* game = Gamification::Instance();
  return game ? game->achievementManager.Get(type) : nullptr;
}

// A mission that can't be found counts as no progress, which sorts its row behind those that have
// some.
float AchievementListItem::progress() const {
  const Achievement* mission = achievement();
  return mission ? mission->progress() : 0.0f;
}

bool AchievementListItem::canClaim() const {
  const Achievement* mission = achievement();
  return mission && mission->canClaim();
}

platform::SpritePtr AchievementListItem::MissionIcon() const {
  switch (type) {
    case AchievementType::Collection: return GameSprites::IconSprite(Icon::Star);
    case AchievementType::Eliminate: return GameSprites::IconSprite(Icon::Players);
    case AchievementType::MatchUpgrade: return GameSprites::IconSprite(Icon::Speed);
    case AchievementType::Bonus: return GameSprites::IconSprite(Icon::Shield);
    case AchievementType::MatchCount: return GameSprites::IconSprite(Icon::Leagues);
    case AchievementType::CompleteLeague: return GameSprites::IconSprite(Icon::MedalGold);
    case AchievementType::UpgradeCharacter: {
      // The creature the player starts as: the one the mission grows.
      const Gamification* game = Gamification::Instance();
      return CharacterPortrait::Sprite(game ? game->playerStartLevel() : 1);
    }
    case AchievementType::None: break;
  }
  return GameSprites::IconSprite(Icon::Achievements);
}

// The title and icon depend on the type and metadata, not on progress, so they are set only on a
// full refresh.
void AchievementListItem::Refresh(bool full) {
  const Achievement* mission = achievement();
  if (!mission) return;
  const int target = Target(*mission);
  const bool claimable = mission->canClaim();
  const bool gems = AwardType(*mission) == Currency::Gem;
  if (full) {
    if (titleTxt) titleTxt->setText(meta.title);
    if (iconImage) iconImage->setSprite(MissionIcon());
  }
  if (missionTxt) missionTxt->setText("Mission " + std::to_string(mission->level) + (claimable ? " Complete" : ""));
  // The count is held between 0 and the target, so 14 of 10 reads "10/10" and a negative count
  // reads as 0.
  if (progressTxt)
    progressTxt->setText(std::to_string(std::min(std::max(mission->levelCount, 0), target)) + "/" +
                         std::to_string(target));
  if (progressBar) progressBar->setSizeDelta({barWidth * mission->progress(), progressBar->sizeDelta().y});
  // Both sprite lists are ordered the same way: gems at index 0, any other award at index 1.
  SetSprite(progressBarImage, barSprites, gems ? 0 : 1);
  if (awardTxt) awardTxt->setText(Utilities::ShortenNumberToThousands(AwardAmount(*mission)));
  SetSprite(awardImage, awardSprites, gems ? 0 : 1);
  if (!backgrounds.empty()) SetShown(backgrounds[0], !claimable);
  if (backgrounds.size() > 1) SetShown(backgrounds[1], claimable);
  SetShown(claimButtons, claimable);
  // The video and ticket buttons exclude each other: holding a ticket replaces the video offer.
  const bool ticket = Config::hasTicket();
  SetShown(claimRvBtn, !ticket);
  SetShown(claimTicketBtn, ticket);
}

void AchievementListItem::ButtonHandler(platform::GameObject& sender) {
  const std::string& name = sender.name();
  // Taps are ignored while a payout is in flight, and before anything is reported or played.
  if (collecting_ || !canClaim()) return;
  Gamification* game = Gamification::Instance();
  EventManager* bus = EventManager::Instance();
  if (bus) {
    bus->SendAnalyticsEvent(AnalyticsType::UIActions, "Achievement" + name, AchievementTypeName(type), 0);
    bus->SendEvent(SoundEventType::ButtonTap);
  }
  Utilities::Haptic(ImpactFeedback::Light);
  if (name == "MissionClaimBtn") {
    ClaimHandler(false);
  } else if (name == "MissionClaimRvBtn") {
    // Remembered before the video is requested, because the grant finds its row through this
    // field.
    if (controller) controller->rewardVideoListener = type;
    RewardVideo::Show(RewardVideoType::AchievementClaim);
  } else if (name == "MissionClaimTicketBtn") {
    if (controller) controller->rewardVideoListener = type;
    // A refused ticket spend clears the remembered mission, so a later grant can't claim it by
    // mistake.
    if (game && !game->SpendTicket(RewardVideoType::AchievementClaim, 1) && controller)
      controller->rewardVideoListener = AchievementType::None;
  }
}

void AchievementListItem::ClaimHandler(bool isMultiplied) {
  Gamification* game = Gamification::Instance();
  if (!game || collecting_) return;
  const glm::vec2 from = awardImage ? platform::RectOf(awardImage->gameObject()).position() : glm::vec2(0.0f);
  EarningCollector* paying = nullptr;
  // Raised before the claim because the collector may report back from inside it, and
  // DidCompleteCollection ignores calls while the flag is down.
  collecting_ = true;
  const bool claimed = game->ClaimAchievement(type, isMultiplied ? 2 : 1, [&](Currency currency, std::int64_t amount) {
    // Cards and gems have a collector of their own; other currencies get none.
    EarningCollector* collector = currency == Currency::Card ? cardCollector : currency == Currency::Gem ? gemCollector : nullptr;
    if (!collector) {
      // Nothing to fly the gems: they are paid at once.
      if (currency == Currency::Gem) game->setGem(SaturatingAdd(game->gem(), amount));
      return;
    }
    // Hooked up before Collect, so that a payout which finishes at once still reaches this item.
    collector->listener = this;
    paying = collector;
    collector->Collect(amount, from);
  });
  // A refused claim unlocks the row and changes nothing else on it.
  if (!claimed) {
    collecting_ = false;
    return;
  }
  // Paid without a collector: no coin will land to finish the claim.
  if (!paying && collecting_) DidCompleteCollection();
}

void AchievementListItem::DidCompleteCollection() {
  if (!collecting_) return;
  collecting_ = false;
  // Only the hooks still pointing at this item are removed, since another row may have taken over
  // a shared collector meanwhile.
  for (EarningCollector* collector : {cardCollector, gemCollector})
    if (collector && collector->listener == this) collector->listener = nullptr;
  Refresh(true);
  // The claim may have changed both the progress and the row's height, so the whole list is
  // stacked again after the refresh.
  if (controller) controller->SortItems();
  // An owner that set onCollected takes over from here, and the deck event is then not sent.
  if (onCollected) {
    onCollected();
  } else if (EventManager* bus = EventManager::Instance()) {
    // The header's deck shows the cards that just arrived.
    bus->SendEvent(GameEventType::RefreshCardDeck);
  }
}

}  // namespace Quillon
