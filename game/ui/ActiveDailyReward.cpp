/*
 * Copies the active daily reward from Gamification into the widget's ring, icon and count. It
 * reads the reward only when Refresh runs, so a later change shows after the next call.
 */
#include "game/ui/ActiveDailyReward.h"

#include <string>

#include "game/core/Gamification.h"
#include "game/ui/DailyRewardSprites.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillon {

void ActiveDailyReward::Refresh() {
  const Gamification* game = Gamification::Instance();
  const bool shown = game && game->hasActiveDailyReward();
  if (content) content->SetActive(shown);
  if (!shown) return;
  const DailyReward& reward = *game->activeDailyReward();
  // A count of 3 with a claimCount of 6 fills half the ring. A claimCount of zero would divide by
  // zero, so that reward shows a full ring.
  if (fill)
    fill->setFillAmount(reward.claimCount > 0 ? static_cast<float>(reward.count) / static_cast<float>(reward.claimCount)
                                              : 1.0f);
  if (icon) icon->setSprite(DailyRewardSprites::Icon(reward.type));
  if (countBadge) countBadge->SetActive(reward.count > 0);
  if (countTxt) countTxt->setText("x" + std::to_string(reward.count));
}

}  // namespace Quillon
