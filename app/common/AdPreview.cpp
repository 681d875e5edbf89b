/*
 * After each frame's update, checks whether the chosen kind of ad is available and shows it once;
 * an unknown kind_ matches neither branch and shows nothing.
 */
#include "app/common/AdPreview.h"

#include "game/services/Interstitial.h"
#include "game/services/RewardVideo.h"

namespace stompfest {

void AdPreviewModule::AfterUpdate() {
  if (shown_) return;
  if (kind_ == "interstitial" && Quillon::Interstitial::isAvailable()) {
    Quillon::Interstitial::Show();
    shown_ = true;
  } else if (kind_ == "rewarded" && Quillon::RewardVideo::isAvailable()) {
    Quillon::RewardVideo::Show(Quillon::RewardVideoType::GoldMultiplier);
    shown_ = true;
  }
}

}  // namespace stompfest
