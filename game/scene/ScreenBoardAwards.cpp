/*
 * Adds two pieces to a merge board that already exists: the round auto-merge button with its
 * credit count, offer and tip, and the overlay that presents newly won cards. Each builder creates
 * the pictures, attaches the component that runs them and then stores pointers in both directions
 * between that component and the board. Movement is split over one object: an Animation supplies
 * the clip's time, a ClipPose turns it into scale and tilt, and an AnimationEventSender passes the
 * clip's end event to the component. The overlay and its cards are left hidden, to be woken when
 * awards arrive.
 */
#include <string>

#include "game/merge/AutoMerge.h"
#include "game/merge/AwardCard.h"
#include "game/merge/AwardChest.h"
#include "game/merge/MergeManager.h"
#include "game/scene/ScreenParts.h"
#include "game/tutorial/TutorialTip.h"
#include "game/ui/ClipPose.h"
#include "game/ui/GameSprites.h"
#include "game/ui/UiBuild.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationEventSender.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon::ScreenParts {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {
const Color kOrange = Color::Hex(0xff9f1a);
const Color kPurple = Color::Hex(0x7a46ec);
const Color kGreen = Color::Hex(0x2fc45a);
const Color kGold = Color::Hex(0xffc21a);

// The ring and face follow this size, but the mini cards, caption, count and offer are placed by
// fixed offsets, so a new size means moving those by hand.
constexpr float kButtonSize = 200;
// Clip lengths are in seconds, while curve keys run from 0 to 1 over the clip. Changing a length
// therefore speeds up or slows down the whole movement without touching its shape.
constexpr float kBounceSeconds = 0.36f;
constexpr float kRevealSeconds = 0.5f;
constexpr float kAwardCardWidth = 280;
constexpr float kAwardCardHeight = 390;
constexpr float kTipBounceSeconds = 0.9f;

RectTransform& Centered(const char* name, Transform& parent, glm::vec2 position, glm::vec2 size) {
  return Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// White text with an outline and shadow each time; text that should stay plain calls AddText
// directly. Best fit may shrink it to half the given size, 44 to 22 for instance.
Text& Label(Transform& parent, const char* name, glm::vec2 position, glm::vec2 size, const std::string& text,
            float fontSize, Color outline) {
  Text& label = AddText(Centered(name, parent, position, size), text, fontSize, Color::White());
  label.setOutline(outline, 4);
  label.setShadow(Color(0, 0, 0, 0.25f), {0, -3});
  label.setBestFit(true, fontSize * 0.5f);
  return label;
}

// A small card face, tilted, for the button's picture of two cards becoming one.
void MiniCard(Transform& parent, glm::vec2 position, float angle) {
  // The white card is 56 by 74 and the purple face 10 smaller each way, which leaves a 5-unit
  // white border.
  RectTransform& card = Centered("MiniCard", parent, position, {56, 74});
  AddImage(card, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced).setBorderScale(0.25f);
  card.transform().setLocalEulerAngles({0, 0, angle});
  RectTransform& face = Rect("Face", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
  AddImage(face, Sprites::RoundedPanel(), kPurple, ImageType::Sliced).setBorderScale(0.2f);
}

// The one-time hint on the button: a bubble at its upper left, clear of the menu above
// and the board's title beside it, pointing at the button and bouncing on its tip until
// the button has been tapped once. It takes no taps itself.
TutorialTip& BuildAutoMergeTip(RectTransform& button) {
  RectTransform& bubble =
      Rect("TutorialThumb", button.transform(), {0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {22, 64}, {180, 96});
  // A square turned by 45 degrees, of which just the right-hand corner is meant to show as the
  // bubble's point. It is created before the rim so that the rim covers the rest: the rim ends at
  // 152 of the bubble's 180 units, the square's corner reaches about 184.
  RectTransform& pointer = Rect("Pointer", bubble.transform(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-24, 0}, {40, 40});
  AddImage(pointer, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced).setBorderScale(0.2f);
  pointer.transform().setLocalEulerAngles({0, 0, 45});
  RectTransform& rim = Rect("Rim", bubble.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-14, 0}, {-28, 0});
  AddImage(rim, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced).setBorderScale(0.5f);
  RectTransform& face = Rect("Face", rim.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12});
  AddImage(face, Sprites::RoundedPanel(), kGreen, ImageType::Sliced).setBorderScale(0.45f);
  // The green inside of the point. It comes after the rim and the face so that it paints over the
  // white border between them; otherwise a line would cut the point off from the bubble.
  RectTransform& pointerFace = Rect("PointerFace", bubble.transform(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-30, 0},
                                    {24, 24});
  AddImage(pointerFace, Sprites::White(), kGreen);
  pointerFace.transform().setLocalEulerAngles({0, 0, 45});
  Label(face.transform(), "TapTxt", {0, 2}, {140, 64}, "TAP!", 46, kGreen.Scaled(0.45f).WithAlpha(0.95f));

  // A hop on the tip, a little lean, and a rest: it asks for the tap without shouting.
  Animation& bounce = bubble.gameObject().AddComponent<Animation>();
  // Automatic play is left at its default here, whereas the button's bounce and the card's reveal
  // switch it off and wait to be started.
  bounce.AddClip(AnimationClip("TipBounce", kTipBounceSeconds, true));
  ClipPose& pose = bubble.gameObject().AddComponent<ClipPose>();
  pose.animation = &bounce;
  // Each key is time, scale and tilt in degrees. The first hop peaks at 0.18 of 0.9 seconds, about
  // 0.16 s, and from 0.68 on the bubble rests for some 0.29 s. The first and last keys are equal,
  // so the repeat shows no jump.
  pose.SetCurve("TipBounce",
                {{0, 1, 0}, {0.18f, 1.16f, -5}, {0.36f, 0.94f, 3}, {0.52f, 1.04f, 0}, {0.68f, 1, 0}, {1, 1, 0}});

  TutorialTip& tip = bubble.gameObject().AddComponent<TutorialTip>();
  tip.type = TutorialTipType::AutoMergeButton;
  // Hidden until the board first looks at it.
  bubble.gameObject().SetActive(false);
  return tip;
}

// Builds the button from back to front: shadow, ring, face, picture, caption, then the count and
// the offer. The AutoMerge component sits on the button's own object, beside the animation it
// plays.
void BuildAutoMerge(MergeManager& board, RectTransform& area) {
  RectTransform& rect = Centered("AutoMergeBtn", area.transform(), {0, 10}, {kButtonSize, kButtonSize});
  RectTransform& shadow = Rect("Shadow", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -12}, {0, 0});
  AddImage(shadow, Sprites::Circle(), kOrange.Scaled(0.55f));
  RectTransform& ring = Rect("Ring", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The ring is the image handed to MakeButton, so the button's state colours act on it and not on
  // the orange face.
  Image& ringImage = AddImage(ring, Sprites::Circle(), Color::White());
  // 22 units smaller than the button, so an 11-unit band of the white ring stays visible around
  // it.
  RectTransform& face = Rect("Face", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-22, -22});
  AddImage(face, Sprites::Circle(), kOrange);
  RectTransform& shine = Rect("Shine", face.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {120, 56});
  AddImage(shine, Sprites::SoftCircle(), Color(1, 1, 1, 0.35f));

  // The two cards mirror each other in place and tilt, and the star created after them lies over
  // the spot where they meet.
  MiniCard(rect.transform(), {-18, 26}, 14);
  MiniCard(rect.transform(), {18, 26}, -14);
  RectTransform& spark = Centered("Spark", rect.transform(), {0, 40}, {54, 54});
  AddImage(spark, GameSprites::IconSprite(Icon::Star), Color::White()).setPreserveAspect(true);
  Label(rect.transform(), "Caption", {0, -46}, {150, 52}, "AUTO", 44, kOrange.Scaled(0.5f).WithAlpha(0.95f));

  AutoMerge& control = rect.gameObject().AddComponent<AutoMerge>();
  control.mergeManager = &board;
  // The callback keeps a reference to the control, which lives on the same object as the button
  // and so lasts as long.
  Button& button = UiBuild::MakeButton(rect, ringImage, [&control] { control.ButtonHandler(); });
  control.button = &button;
  // While credits arrive the button takes no taps, but stays bright: it is celebrating.
  button.setDisabledColor(Color(0.95f, 0.95f, 0.95f, 1));

  // Credits held: a green count in the corner.
  RectTransform& count = Centered("AutoMergeCountBox", rect.transform(), {70, 72}, {92, 70});
  AddImage(count, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced).setBorderScale(0.5f);
  RectTransform& countFace = Rect("Face", count.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
  AddImage(countFace, Sprites::RoundedPanel(), kGreen, ImageType::Sliced).setBorderScale(0.5f);
  // A child of the box, created after the green face, so the number draws over it. Hiding
  // autoMergeCountBox hides the number along with its background.
  control.autoMergeCountTxt = &Label(count.transform(), "AutoMergeCountTxt", {0, 2}, {80, 60}, "0", 44,
                                     kGreen.Scaled(0.45f).WithAlpha(0.95f));
  control.autoMergeCountBox = &count.gameObject();

  // None held: a pill under the button offering more for a video or a ticket.
  RectTransform& offer = Centered("AutoMergeRVBox", rect.transform(), {0, -118}, {190, 74});
  AddImage(offer, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced).setBorderScale(0.5f);
  RectTransform& offerFace = Rect("Face", offer.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
  AddImage(offerFace, Sprites::RoundedPanel(), kPurple, ImageType::Sliced).setBorderScale(0.5f);
  // The video and ticket icons occupy the same spot left of the amount, so one of them should be
  // visible at a time.
  RectTransform& video = Centered("AutoMergeRVIcon", offer.transform(), {-52, 0}, {60, 60});
  AddImage(video, GameSprites::IconSprite(Icon::Video), Color::White()).setPreserveAspect(true);
  control.autoMergeRVIcon = &video.gameObject();
  RectTransform& ticket = Centered("AutoMergeTicketIcon", offer.transform(), {-52, 0}, {62, 62});
  AddImage(ticket, GameSprites::IconSprite(Icon::Ticket), Color::White()).setPreserveAspect(true);
  control.autoMergeTicketIcon = &ticket.gameObject();
  control.autoMergeRVCountTxt = &Label(offer.transform(), "AutoMergeRVCountTxt", {30, 2}, {100, 60}, "+0", 42,
                                       kPurple.Scaled(0.45f).WithAlpha(0.95f));
  control.autoMergeRVBox = &offer.gameObject();

  // The bounce that lands each parcel of credits: up, squash, rest, and a report.
  Animation& bounce = rect.gameObject().AddComponent<Animation>();
  // The clip ends with a report to AutoMerge, so playing it unasked would announce a landing when
  // no credits had arrived.
  bounce.setPlayAutomatically(false);
  // The event sits at 1.0, the clip's end, so the report comes after the squash and settling,
  // about 0.36 s after the start.
  bounce.AddClip(AnimationClip(AutoMerge::kBounceClip, kBounceSeconds, true).WithEvent(1.0f, AutoMerge::kBounceEvent));
  ClipPose& pose = rect.gameObject().AddComponent<ClipPose>();
  pose.animation = &bounce;
  pose.SetCurve(AutoMerge::kBounceClip, {{0, 1, 0}, {0.3f, 1.2f, -7}, {0.6f, 0.92f, 4}, {0.85f, 1.04f, 0}, {1, 1, 0}});
  // Links the clip's event to the control. The sender must be on the object that carries the
  // Animation, and without it the bounce would play but never report.
  rect.gameObject().AddComponent<AnimationEventSender>().setHandler(&control);
  control.bounceAnim = &bounce;
  // The tip is a child of the button, so it moves with the button and is hidden with it.
  control.tutorialThumb = &BuildAutoMergeTip(rect);

  board.autoMergeBtn = &control;
}

// Builds one hidden card at the horizontal offset `x` and ties it to its chest. The picture, name
// and level are left blank for the card to fill in.
AwardCard& BuildAwardCard(AwardChest& chest, Transform& parent, float x) {
  RectTransform& rect = Centered("AwardCard", parent, {x, 40}, {kAwardCardWidth, kAwardCardHeight});
  RectTransform& glow = Centered("Glow", rect.transform(), {0, 0}, {kAwardCardWidth * 1.6f, kAwardCardHeight * 1.3f});
  AddImage(glow, Sprites::SoftCircle(), kGold.WithAlpha(0.55f));
  AddImage(rect, Sprites::RoundedPanel(), kGold, ImageType::Sliced).setBorderScale(0.5f);
  RectTransform& face = Rect("Face", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-18, -18});
  AddImage(face, Sprites::RoundedPanel(), Color::Hex(0xfff8e6), ImageType::Sliced).setBorderScale(0.45f);
  RectTransform& halo = Centered("AvatarBackground", rect.transform(), {0, 58}, {220, 220});
  AddImage(halo, Sprites::Circle(), Color::Hex(0xefe8ff));

  AwardCard& card = rect.gameObject().AddComponent<AwardCard>();
  card.chest = &chest;
  RectTransform& picture = Centered("Avatar", rect.transform(), {0, 62}, {200, 200});
  card.avatar = &AddImage(picture, Sprites::White(), Color::White());
  card.avatar->setPreserveAspect(true);
  // Dark text on the pale face needs no outline, so this bypasses Label and sets its own lower
  // limit of 22 for long names.
  card.nameTxt = &AddText(Centered("NameTxt", rect.transform(), {0, -84}, {250, 50}), "", 36, kInkDark);
  card.nameTxt->setBestFit(true, 22);
  RectTransform& pill = Centered("Level", rect.transform(), {0, -148}, {200, 62});
  AddImage(pill, Sprites::RoundedPanel(), kPurple, ImageType::Sliced).setBorderScale(0.4f);
  card.levelTxt = &Label(pill.transform(), "LevelTxt", {0, 2}, {190, 56}, "", 36, kPurple.Scaled(0.45f));

  // The reveal: the card pops in with a twist and settles; its end sends the card off.
  Animation& reveal = rect.gameObject().AddComponent<Animation>();
  reveal.setPlayAutomatically(false);
  // This clip does not repeat: it runs once, and its event at the very end is what moves the card
  // on to its next step. Removing the event would leave the card standing.
  reveal.AddClip(AnimationClip(AwardCard::kRevealClip, kRevealSeconds, false).WithEvent(1.0f, AwardCard::kRevealEndEvent));
  ClipPose& pose = rect.gameObject().AddComponent<ClipPose>();
  pose.animation = &reveal;
  // Starts at scale 0, so the card appears from nothing, overshoots to 1.2 at 0.25 s and dips to
  // 0.94. It must end at scale 1 and no tilt, because that is the pose the card leaves with.
  pose.SetCurve(AwardCard::kRevealClip, {{0, 0, -30}, {0.5f, 1.2f, 8}, {0.75f, 0.94f, -3}, {1, 1, 0}});
  rect.gameObject().AddComponent<AnimationEventSender>().setHandler(&card);
  card.anim = &reveal;
  rect.gameObject().SetActive(false);
  return card;
}

// Builds the overlay inside the award area, which it fills completely, so the dim reaches the
// board's edges.
void BuildAwardChest(MergeManager& board, RectTransform& area) {
  RectTransform& rect = Rect("AwardChest", area.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The dim takes every tap: nothing else is pressed while the cards fly.
  AddImage(rect, Sprites::White(), Color(0.05f, 0.03f, 0.12f, 0.72f)).setRaycastTarget(true);
  RectTransform& rays = Centered("Rays", rect.transform(), {0, 60}, {1100, 900});
  AddImage(rays, Sprites::SoftCircle(), Color::Hex(0x8a5cff, 0.55f));
  RectTransform& ribbon = Centered("Title", rect.transform(), {0, 400}, {640, 120});
  AddImage(ribbon, Sprites::Button(), kPurple, ImageType::Sliced);
  Label(ribbon.transform(), "TitleTxt", {0, 6}, {600, 100}, "CARD REWARD!", 68, kPurple.Scaled(0.4f));
  Text& hint = AddText(Centered("HintTxt", rect.transform(), {0, -300}, {900, 70}), "NEW CARDS FOR YOUR BOARD", 44,
                       Color::Hex(0xffe27a));
  hint.setOutline(Color::Hex(0x2a1470, 0.8f), 4);

  AwardChest& chest = rect.gameObject().AddComponent<AwardChest>();
  chest.mergeManager = &board;
  // Set before the loop because the card positions below are computed from it. With 280-wide cards
  // the offsets are -320, 0 and 320, and the row is 920 units wide, inside the 1080 reference. The
  // cards are stored from left to right.
  chest.spacing = 40;
  for (int k = 0; k < 3; ++k)
    chest.cards.push_back(&BuildAwardCard(chest, rect.transform(), (kAwardCardWidth + chest.spacing) * (k - 1)));
  // Hidden as a whole after the cards are built: while active, its dim would take the taps meant
  // for the board.
  rect.gameObject().SetActive(false);
  board.awardChest = &chest;
}
}  // namespace

// Meant to run once per board: a second call would build another button and overlay and overwrite
// the board's pointers to the first. The two halves do not depend on each other, so their order is
// free.
void BuildBoardAwards(MergeManager& board, RectTransform& autoMergeArea, RectTransform& awardArea) {
  BuildAutoMerge(board, autoMergeArea);
  BuildAwardChest(board, awardArea);
}

}  // namespace Quillon::ScreenParts
