/*
 * Lays out the banner strip once, then keeps it in step with the mediation service by asking it
 * for the visible banner after each frame's updates. Build has to come first, since it stores the
 * strip, background and caption pointers that Refresh writes through. Taps go the other way, from
 * the ad's button straight to AdMediation.
 */
#include "platform/services/BannerView.h"

#include "platform/scene/GameObject.h"
#include "platform/services/AdMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuild.h"

namespace platform::services {

using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

void BannerView::Build() {
  strip_ = &Rect("BannerStrip", transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kHeight});
  background_ = &AddImage(*strip_, Sprites::White(), Color::Black());
  // The banner takes its own taps, so a tap on it never reaches the game beneath.
  RectTransform& ad =
      Rect("BannerAd", strip_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 130});
  Image& face = AddImage(ad, Sprites::RoundedPanel(), Color::Hex(0xf4f6fb), ImageType::Sliced);
  face.setBorderScale(0.35f);
  // A pressed scale of 1 keeps the ad at its full size while it is held.
  UiBuild::MakeButton(ad, face, [] { AdMediation::PressBanner(); }).setPressedScale(1.0f);
  RectTransform& badge = Rect("AdMark", ad.transform(), {0, 1}, {0, 1}, {0, 1}, {14, -12}, {64, 40});
  AddImage(badge, Sprites::RoundedPanel(), Color::Hex(0xffc21a), ImageType::Sliced).setBorderScale(0.2f);
  AddText(Rect("Label", badge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 1}, {0, 0}), "Ad", 26,
          Color::Hex(0x1c2340));
  RectTransform& icon = Rect("Icon", ad.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {96, 0}, {96, 96});
  AddImage(icon, Sprites::RoundedPanel(), Color::Hex(0x5b5ff5), ImageType::Sliced).setBorderScale(0.3f);
  AddText(Rect("Mark", icon.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}), "AD", 40, Color::White());
  // The negative width is taken off the stretched parent's: 960 - 460 leaves 500 units, from 210
  // to 710, which ends short of the 200-unit button at the right edge.
  AddText(Rect("Title", ad.transform(), {0, 0.5f}, {1, 1}, {0, 0.5f}, {210, 0}, {-460, 0}), "Stand-in banner", 38,
          Color::Hex(0x1c2340), TextAnchor::LowerLeft);
  caption_ = &AddText(Rect("Caption", ad.transform(), {0, 0}, {1, 0.5f}, {0, 0.5f}, {210, 0}, {-460, 0}), "", 28,
                      Color::Hex(0x7a8199), TextAnchor::UpperLeft);
  RectTransform& open = Rect("Open", ad.transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {200, 84});
  AddImage(open, Sprites::Button(), Color::Hex(0x2ecc71), ImageType::Sliced).setBorderScale(0.35f);
  AddText(Rect("Label", open.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {0, 0}), "OPEN", 38, Color::White());
  // A banner already visible gets its edge, colour and caption here, before the first LateUpdate.
  Refresh();
}

void BannerView::LateUpdate() { Refresh(); }

void BannerView::Refresh() {
  const detail::BannerState* banner = AdMediation::visibleBanner();
  // With no visible banner the strip keeps its last look; a null strip_ means Build has not run.
  if (!banner || !strip_) return;
  const bool top = banner->position == BannerPosition::TopCenter;
  strip_->setAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
  // The pivot moves with the anchors: at the top, 1 and 1 hang the strip down from the edge, while
  // a pivot left at 0 would put it above the screen.
  strip_->setPivot({0.5f, top ? 1.0f : 0.0f});
  background_->setColor(banner->background);
  // Refreshed every frame: the caption's text is made again only for another network.
  if (banner->info.networkName != captionNetwork_ || caption_->text().empty()) {
    // An empty text leads here too, so the first caption is written even if the network's name is
    // empty and equals the initial captionNetwork_.
    captionNetwork_ = banner->info.networkName;
    caption_->setText("Ad by " + captionNetwork_);
  }
}

}  // namespace platform::services
