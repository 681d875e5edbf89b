/*
 * Draws the screen of a full-screen ad and keeps it in step with the mediation service. Build
 * creates the objects for both formats once, then Refresh picks the panel that fits the current ad
 * and fills in its texts, first at the end of Build and then from LateUpdate. Ad state is read
 * afresh from AdMediation each time, so the view holds only pointers to the objects it updates.
 * Taps go the other way: the buttons call AdMediation, and the view shows the result at a later
 * refresh.
 */
#include "platform/services/AdOverlayView.h"

#include <cmath>
#include <string>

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

namespace {
const Color kBackdrop = Color::Hex(0x05070f, 0.93f);
const Color kInk = Color::Hex(0x1c2340);
const Color kMuted = Color::Hex(0x7a8199);
const Color kAccent = Color::Hex(0x2ecc71);
const Color kGold = Color::Hex(0xffc21a);

// Rounds up, so 4.2 seconds left reads 5 and the count reaches 0 only when the time is up. The
// tiny subtraction absorbs floating-point excess: 5.0000001 would otherwise read 6.
int WholeSecondsLeft() { return static_cast<int>(std::ceil(AdMediation::secondsLeft() - 1e-6)); }

// Returns the label for changing the text and hands the pill itself back through rect, because the
// caller has to resize it when the text changes. The label is anchored to the pill's corners, so
// it follows that resize.
Text& Pill(Transform& parent, const char* name, const std::string& text, glm::vec2 position, float width,
          RectTransform*& rect) {
  RectTransform& pill = Rect(name, parent, {0, 1}, {0, 1}, {0, 1}, position, {width, 76});
  rect = &pill;
  AddImage(pill, Sprites::RoundedPanel(), Color(1, 1, 1, 0.16f), ImageType::Sliced).setBorderScale(0.4f);
  return AddText(Rect("Label", pill.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}), text, 36,
                 Color::White());
}

// Both panels get one of these with the same handler. PressAd takes no argument, since the service
// itself knows which ad is on screen.
void CallToAction(Transform& parent, const char* label, glm::vec2 position) {
  RectTransform& rect = Rect("AdCallToActionBtn", parent, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, position, {640, 150});
  Image& face = AddImage(rect, Sprites::Button(), kAccent, ImageType::Sliced);
  face.setBorderScale(0.6f);
  Text& text =
      AddText(Rect("Label", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 8}, {0, 0}), label, 58, Color::White());
  text.setOutline(Color::Hex(0x168a47), 4);
  UiBuild::MakeButton(rect, face, [] { AdMediation::PressAd(); });
}

// A stand-in creative: a bright gradient with soft glows and a headline, so the card
// reads as an ad at a glance without any network's artwork.
void Creative(Transform& parent, glm::vec2 position, glm::vec2 size, Color tint, const char* headline,
              const char* caption) {
  RectTransform& area = Rect("Creative", parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, position, size);
  AddImage(area, Sprites::RoundedPanel(), tint, ImageType::Sliced).setBorderScale(0.5f);
  // With anchors stretched over the panel, a size of -24 leaves a 12-unit rim of the plain tint on
  // each side.
  RectTransform& shade = Rect("Shade", area.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -24});
  AddImage(shade, Sprites::VerticalGradient(), tint.Scaled(1.15f).WithAlpha(0.55f));
  AddImage(Rect("Glow", area.transform(), {0.2f, 0.75f}, {0.2f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {420, 420}),
           Sprites::SoftCircle(), Color(1, 1, 1, 0.35f));
  AddImage(Rect("Glow", area.transform(), {0.85f, 0.2f}, {0.85f, 0.2f}, {0.5f, 0.5f}, {0, 0}, {360, 360}),
           Sprites::SoftCircle(), Color(1, 1, 1, 0.25f));
  RectTransform& disc = Rect("Emblem", area.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {230, 230});
  AddImage(disc, Sprites::Circle(), Color::White());
  AddText(Rect("Mark", disc.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {0, 0}), "AD", 100, tint);
  Text& title = AddText(Rect("Headline", area.transform(), {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 170}, {-60, 110}),
                        headline, 76, Color::White());
  title.setOutline(tint.Scaled(0.6f), 5);
  AddText(Rect("Caption", area.transform(), {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 80}, {-60, 60}), caption, 40,
          Color(1, 1, 1, 0.9f));
}
}  // namespace

// Call before the first refresh that has an ad to show. Texts created empty here, and the choice
// of panel, are left to Refresh.
void AdOverlayView::Build() {
  Transform& root = transform();
  RectTransform& backdrop = Rect("AdBackdrop", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Takes every tap: nothing below the ad's screen is reachable while it shows.
  AddImage(backdrop, Sprites::White(), kBackdrop).setRaycastTarget(true);

  // Interstitial: the card with its call to action.
  RectTransform& card = Rect("InterstitialCard", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {940, 1300});
  // Refresh takes this pointer as the sign that the view is built, so the other pointers it uses
  // must also be set before Build ends.
  interstitial_ = &card.gameObject();
  AddImage(card, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced).setBorderScale(0.8f);
  Creative(card.transform(), {0, -30}, {880, 780}, Color::Hex(0x5b5ff5), "Stand-in Ad", "A sample advertisement");
  networkTxt_ =
      &AddText(Rect("Network", card.transform(), {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -850}, {-80, 56}), "", 40, kMuted);
  AddText(Rect("Title", card.transform(), {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -930}, {-80, 80}), "Discover something new",
          56, kInk);
  CallToAction(card.transform(), "LEARN MORE", {0, 150});

  // Rewarded video: the video's frame, its progress and what the reward needs.
  RectTransform& video = Rect("RewardedVideo", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {1000, 1300});
  rewarded_ = &video.gameObject();
  RectTransform& frame = Rect("VideoFrame", video.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1000, 700});
  AddImage(frame, Sprites::RoundedPanel(), Color::Hex(0x0d1126), ImageType::Sliced).setBorderScale(0.6f);
  Creative(frame.transform(), {0, -20}, {960, 660}, Color::Hex(0xff6a3d), "Stand-in Video", "A sample rewarded video");
  RectTransform& bar = Rect("Progress", video.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -740}, {1000, 36});
  AddImage(bar, Sprites::RoundedPanel(), Color(1, 1, 1, 0.18f), ImageType::Sliced).setBorderScale(0.15f);
  // The size of -8 insets the fill by 4 units per side, so the bar's track stays visible around
  // it.
  progressFill_ = &AddImage(Rect("Fill", bar.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8}),
                            Sprites::White(), kGold, ImageType::Filled);
  progressFill_->setFillMethod(FillMethod::Horizontal);
  progressFill_->setFillAmount(0);
  rewardTxt_ = &AddText(Rect("RewardStatus", video.transform(), {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -850}, {0, 90}), "",
                        64, Color::White());
  rewardTxt_->setOutline(Color(0, 0, 0, 0.5f), 4);
  rewardHintTxt_ = &AddText(Rect("RewardHint", video.transform(), {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -940}, {0, 60}), "",
                            40, Color(1, 1, 1, 0.75f));
  CallToAction(video.transform(), "INSTALL NOW", {0, 150});

  // Shared: what this is, and the way out.
  badgeTxt_ = &Pill(root, "AdBadge", "Advertisement", {40, -50}, 340, badge_);
  // Has the same anchor, position and size as the close button below. Refresh activates exactly
  // one of the two, so move or resize them together.
  RectTransform& countdown = Rect("AdCountdown", root, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {130, 130});
  countdown_ = &countdown.gameObject();
  AddImage(countdown, Sprites::Circle(), Color(1, 1, 1, 0.18f));
  countdownTxt_ = &AddText(Rect("Seconds", countdown.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}), "", 60,
                           Color::White());
  RectTransform& close = Rect("AdCloseBtn", root, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {130, 130});
  closeButton_ = &close.gameObject();
  Image& closeFace = AddImage(close, Sprites::Circle(), Color::White());
  AddText(Rect("Cross", close.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {0, 0}), "\xc3\x97", 96, kInk);
  UiBuild::MakeButton(close, closeFace, [] { AdMediation::PressClose(); });
  // Above where a banner strip would be.
  hintTxt_ = &AddText(Rect("AdHint", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 200}, {-80, 60}), "", 38,
                      Color(1, 1, 1, 0.7f));
  // Must stay last: it uses pointers assigned throughout Build. If an ad is already showing, the
  // texts are right without waiting for LateUpdate.
  Refresh();
}

void AdOverlayView::LateUpdate() { Refresh(); }

// Does nothing without an ad or before Build, leaving the objects as they were. Otherwise it sets
// the parts common to both formats first, then those of the one showing.
void AdOverlayView::Refresh() {
  const FullscreenAdState* ad = AdMediation::fullscreenAd();
  if (!ad || !interstitial_) return;
  const bool rewarded = ad->format == AdFormat::Rewarded;
  const bool canClose = AdMediation::closeButtonShown();
  interstitial_->SetActive(!rewarded);
  rewarded_->SetActive(rewarded);
  closeButton_->SetActive(canClose);
  countdown_->SetActive(!canClose);
  // The escapes are the UTF-8 bytes of a middle dot. The space after them also ends the hex
  // escape, which would otherwise swallow a following hex digit.
  badgeTxt_->setText(rewarded ? "Rewarded video \xc2\xb7 " + ad->info.networkName : std::string("Advertisement"));
  // Must follow setText, as the width is measured from the new label. A 300-unit text gives a pill
  // of 356, with 28 units spare at each end; the height repeats the one set in Pill.
  badge_->setSizeDelta({badgeTxt_->preferredWidth() + 56, 76});
  networkTxt_->setText("Sponsored \xc2\xb7 " + ad->info.networkName);
  const int left = WholeSecondsLeft();
  countdownTxt_->setText(std::to_string(left));
  if (!rewarded) {
    hintTxt_->setText(canClose ? "Tap \xc3\x97 to return to the game"
                               : "You can close this ad in " + std::to_string(left) + " s");
    // The rewarded texts and progress can stay stale here, because their panel is inactive.
    return;
  }
  // Six seconds of a 15-second video give 0.4. A zero duration counts as fully watched, which also
  // avoids dividing by zero.
  const float watched = ad->duration > 0 ? static_cast<float>(ad->elapsed / ad->duration) : 1.0f;
  progressFill_->setFillAmount(watched);
  hintTxt_->setText(ad->rewardEarned ? "" : "Closing early forfeits the reward");
  // Follows the service's flag rather than the rounded seconds, so the message appears only once
  // the reward is really granted. Until then, 9.6 seconds left reads "Reward in 10 s".
  if (ad->rewardEarned) {
    rewardTxt_->setText("<color=#7DFF6A>Reward earned!</color>");
    rewardHintTxt_->setText("Tap \xc3\x97 to return to the game");
  } else {
    rewardTxt_->setText("Reward in " + std::to_string(left) + " s");
    rewardHintTxt_->setText("Watch to the end to earn your reward");
  }
}

}  // namespace platform::services
