// The gallery's pictures of the game's screens, in the order a player meets them.
#include "app/common/Gallery.h"
#include "game/services/Interstitial.h"
#include "game/services/RewardVideo.h"
#include "platform/services/AdMediation.h"

namespace stompfest {

namespace {
using platform::services::AdMediation;

// An advertisement closes as a person closes it: once its close button shows.
void CloseAd() {
  if (!AdMediation::PressClose()) AdMediation::Tick(60), AdMediation::PressClose();
}

GalleryShot AdShot(const char* name, bool rewarded) {
  GalleryShot shot;
  shot.name = name;
  shot.ready = [rewarded] {
    return rewarded ? Quillon::RewardVideo::isAvailable() : Quillon::Interstitial::isAvailable();
  };
  shot.show = [rewarded] {
    if (rewarded) {
      Quillon::RewardVideo::Show(Quillon::RewardVideoType::GoldMultiplier);
    } else {
      Quillon::Interstitial::Show();
    }
  };
  shot.settleSeconds = 1.0;
  shot.hide = CloseAd;
  return shot;
}
}  // namespace

std::vector<GalleryShot> GameGalleryShots() {
  std::vector<GalleryShot> shots;
  shots.push_back({"level-start", nullptr, 1.5, nullptr, nullptr});
  shots.push_back(AdShot("ad-interstitial", false));
  shots.push_back(AdShot("ad-rewarded", true));
  return shots;
}

}  // namespace stompfest
