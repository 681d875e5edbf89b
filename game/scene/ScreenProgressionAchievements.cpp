// The achievements list, its items and the notice of a completed mission.
#include <string>

#include "game/core/EventManager.h"
#include "game/scene/ScreenProgression.h"
#include "game/ui/AchievementController.h"
#include "game/ui/AchievementListItem.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/GameSprites.h"
#include "game/ui/PopUp.h"
#include "game/ui/PopUpViewParts.h"
#include "game/ui/UIController.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/VectorCanvas.h"

namespace Quillon::ScreenParts {

using namespace platform;
using namespace PopUpLook;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {
// Height of a card without its claim buttons; the icon, the bar and the award end at most 200
// below its top.
constexpr float kItemHeight = 236;
// Room for the claim row: its top is 28 + 120 = 148 above the card's bottom, so 376 - 148 = 228
// below the top, clear of the content that ends at 200. At 236 the row would start at 88 and cover
// it.
constexpr float kExpandedItemHeight = 376;
// The fill's full width. The track is 12 wider, which leaves a margin of 6 at either end.
constexpr float kBarWidth = 452;
const Color kClaimable = Color::Hex(0xffe7a0);
const Color kTrack = Color::Hex(0x3a2a78);

// A glossy bar fill, sliced so that a short bar keeps its rounded ends.
SpritePtr BarSprite(const char* name, Color top, Color bottom) {
  // The corner radius of 22 fits inside the 24 pixel slice borders, so stretching touches just the
  // 24 pixels in the middle and the ends stay round.
  VectorCanvas c(72, 48);
  const auto shape = VectorCanvas::RoundedRect(0, 0, 72, 48, 22);
  // Blends from `top` at y = 0 to `bottom` at y = 48; at y = 12, t is 0.25, a quarter of the way.
  // The clamp keeps t in range for samples beyond the edge, and alpha is fixed at 1.
  c.Fill(shape, [top, bottom](glm::vec2 p) {
    const float t = std::clamp(p.y / 48.0f, 0.0f, 1.0f);
    return Color(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1);
  });
  // The gloss lies between y = 6 and y = 18, inside the upper slice border, so it widens with the
  // bar but keeps its thickness.
  c.Fill(VectorCanvas::RoundedRect(8, 6, 56, 12, 6), Color(1, 1, 1, 0.35f));
  return Sprites::FromCanvas(name, c, {24, 24, 24, 24});
}

// Drawn once, on the first call, and then shared by the items instead of being redrawn for every
// card. The order is gem, then card, the same as in the item's award sprites.
const std::vector<SpritePtr>& BarSprites() {
  static const std::vector<SpritePtr> sprites = {BarSprite("AchievementBarGem", Color::Hex(0x7fe3ff), Color::Hex(0x1f8fe0)),
                                                 BarSprite("AchievementBarCard", Color::Hex(0xffd36b), Color::Hex(0xff8a1c))};
  return sprites;
}

// A big button whose taps go to the item.
Button& ItemButton(AchievementListItem& item, Transform& parent, const char* name, glm::vec2 position, glm::vec2 size,
                   Color faceColor, const std::string& caption, Icon icon, bool withIcon) {
  // The outer rectangle is the button object; the shadow, the face, the icon and the caption are
  // its children, drawn in the order they are added. The shadow therefore has to come before the
  // face, below which it shows by 8 units.
  RectTransform& rect = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  RectTransform& shadow = Rect("Shadow", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -8}, {0, 0});
  AddImage(shadow, Sprites::Button(), faceColor.Scaled(0.7f), ImageType::Sliced);
  RectTransform& faceRect = Rect("Face", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& face = AddImage(faceRect, Sprites::Button(), faceColor, ImageType::Sliced);
  // The item's buttons share one handler, so the tapped object goes along to tell them apart. The
  // captured item must live as long as the button, which holds because the button sits in the
  // item's own hierarchy.
  GameObject* sender = &rect.gameObject();
  UiBuild::MakeButton(rect, face, [&item, sender] { item.ButtonHandler(*sender); });
  // With an icon, the caption moves 56 to the right and its box narrows by 56. The icon's centre
  // lies 70 in from the left edge: at -130 for a button 400 wide.
  const float textShift = withIcon ? 56.0f : 0.0f;
  if (withIcon) MakeIcon(rect.transform(), icon, {-size.x / 2 + 70, 2}, 80);
  Text& label = AddText(Rect("Label", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {textShift, 4}, {-40 - textShift, 0}),
                        caption, 48, Color::White());
  label.setOutline(faceColor.Scaled(0.5f).WithAlpha(0.9f), 5);
  label.setShadow(Color(0, 0, 0, 0.25f), {0, -4});
  label.setBestFit(true, 28);
  // Relies on MakeButton above having put the Button on this same object; the result is
  // dereferenced without a check.
  return *rect.gameObject().GetComponent<Button>();
}

// One anchor serves as both minimum and maximum, so the label keeps its fixed size when the card
// grows. It starts empty, and long text may shrink to 60% of the font size: 46 goes down to 27.6.
Text& Label(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size,
            float fontSize, Color color, TextAnchor align) {
  Text& text = AddText(Rect(name, parent, anchor, anchor, pivot, position, size), "", fontSize, color, align);
  text.setBestFit(true, fontSize * 0.6f);
  return text;
}

// One mission's card. In the list it is stretched across the content and stacked by
// the controller; in the notice it stands alone, `size` big.
AchievementListItem& BuildItem(Transform& parent, bool inList, glm::vec2 size) {
  // In the list the width follows the content, less 14 on either side, and `size` is ignored. The
  // top pivot lets the card grow downwards from its place in the stack.
  RectTransform& rect = inList ? Rect("AchievementItem", parent, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-28, kItemHeight})
                               : Rect("AchievementItem", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, size);
  AchievementListItem& item = rect.gameObject().AddComponent<AchievementListItem>();
  item.rect = &rect;
  const Color backs[] = {Color::White(), kClaimable};
  // Two backs of equal shape, plain at index 0 and claimable at index 1, added before the rest so
  // that they lie beneath it. Being 16 shorter than the card, they leave a gap of 16 between
  // stacked cards.
  for (const Color& back : backs) {
    RectTransform& bg = Rect("Background", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -16});
    AddImage(bg, Sprites::RoundedPanel(), back, ImageType::Sliced).setBorderScale(0.6f);
    item.backgrounds.push_back(&bg.gameObject());
  }
  item.backgrounds[1]->SetActive(false);
  Transform& t = rect.transform();

  // From here down to the award, the parts hang from the card's top edge, so they stay put when
  // its height changes; the backs stretch with it.
  RectTransform& well = Rect("IconWell", t, {0, 1}, {0, 1}, {0.5f, 0.5f}, {104, -112}, {156, 156});
  AddImage(well, Sprites::Circle(), Color::Hex(0xe3d8ff));
  RectTransform& icon = Rect("Icon", well.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {112, 112});
  item.iconImage = &AddImage(icon, GameSprites::IconSprite(Icon::Achievements), Color::White());
  item.iconImage->setPreserveAspect(true);

  item.titleTxt = &Label(t, "TitleTxt", {0, 1}, {0, 1}, {204, -30}, {480, 58}, 46, kInk, TextAnchor::MiddleLeft);
  item.missionTxt = &Label(t, "MissionTxt", {0, 1}, {0, 1}, {204, -88}, {480, 44}, 36, kTitle, TextAnchor::MiddleLeft);

  RectTransform& track = Rect("ProgressTrack", t, {0, 1}, {0, 1}, {0, 0.5f}, {200, -172}, {kBarWidth + 12, 56});
  AddImage(track, Sprites::RoundedPanel(), kTrack, ImageType::Sliced).setBorderScale(0.45f);
  // Starts at zero width with its pivot on the left, so it grows to the right from 6 inside the
  // track. At kBarWidth it ends 6 before the track's right end.
  RectTransform& fill = Rect("ProgressBar", track.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {6, 0}, {0, 44});
  item.progressBar = &fill;
  item.barWidth = kBarWidth;
  item.barSprites = BarSprites();
  item.progressBarImage = &AddImage(fill, item.barSprites[0], Color::White(), ImageType::Sliced);
  item.progressBarImage->setBorderScale(0.8f);
  // Added after the fill and stretched over the track, so the text is drawn over the bar and stays
  // centred whatever the fill's width.
  item.progressTxt = &AddText(Rect("ProgressTxt", track.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}), "",
                              36, Color::White());
  item.progressTxt->setOutline(Color::Hex(0x1c1240, 0.9f), 4);

  RectTransform& award = Rect("Award", t, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-118, -112}, {180, 176});
  AddImage(award, Sprites::RoundedPanel(), Color::Hex(0xf1eaff), ImageType::Sliced).setBorderScale(0.5f);
  RectTransform& awardIcon = Rect("AwardImage", award.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 22},
                                  {100, 100});
  // Gem at 0 and card at 1, as in BarSprites; a change to one order needs the same change in the
  // other.
  item.awardSprites = {GameSprites::IconSprite(Icon::Gem), GameSprites::IconSprite(Icon::Card)};
  item.awardImage = &AddImage(awardIcon, item.awardSprites[0], Color::White());
  item.awardImage->setPreserveAspect(true);
  item.awardTxt = &AddText(Rect("AwardTxt", award.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -50},
                                {170, 52}), "", 44, Color::White());
  item.awardTxt->setOutline(Color::Hex(0x2a1470, 0.85f), 5);
  item.awardTxt->setBestFit(true, 26);

  // Tied to the card's bottom edge, unlike the parts above, so the row moves down as the card
  // grows.
  RectTransform& buttons = Rect("ClaimButtons", t, {0, 0}, {1, 0}, {0.5f, 0}, {0, 28}, {-40, 120});
  item.claimButtons = &buttons.gameObject();
  item.claimBtn = &ItemButton(item, buttons.transform(), "MissionClaimBtn", {-200, 0}, {380, 116}, kGreen, "CLAIM",
                              Icon::Star, false)
                       .gameObject();
  // The video and ticket buttons stand in the same place, 20 to the right of the plain claim
  // button, so at most one of them should be visible at a time.
  item.claimRvBtn = &ItemButton(item, buttons.transform(), "MissionClaimRvBtn", {210, 0}, {400, 116}, kOrange,
                                "CLAIM x2", Icon::Video, true)
                         .gameObject();
  item.claimTicketBtn = &ItemButton(item, buttons.transform(), "MissionClaimTicketBtn", {210, 0}, {400, 116}, kBlue,
                                    "CLAIM x2", Icon::Ticket, true)
                             .gameObject();
  // Hidden until the item has the expanded height, without which the row would cover the progress
  // bar.
  buttons.gameObject().SetActive(false);
  return item;
}

// Reuses the list's card inside a pop-up. It is given the expanded height from the start, since
// nothing stacks it here and its claim row needs the room.
void BuildAchievementComplete(Transform& popUps, EarningCollector& cards, EarningCollector& gems) {
  PopUp& popUp = MakePopUp(popUps, "AchievementCompletePopUp", static_cast<int>(PopUpType::AchievementComplete), true);
  RectTransform& card = MakeCard(popUp, {1000, 820}, 40, "MISSION COMPLETE!");
  MakeCloseButton(popUp, card);
  RectTransform& glow = Rect("Glow", card.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -150}, {760, 200});
  AddImage(glow, Sprites::SoftCircle(), Color::Hex(0xffd84a, 0.55f));
  MakeLabel(card.transform(), "Caption", {0, 250}, {860, 70}, "Your reward is waiting!", 48, kMuted);
  AchievementListItem& item = BuildItem(card.transform(), false, {920, kExpandedItemHeight});
  // The same two collectors as the list's items use, so an award claimed here flies along the same
  // way.
  item.cardCollector = &cards;
  item.gemCollector = &gems;
  // Claimed: the screen controller takes the notice down and shows the next completed one.
  item.onCollected = [] { EventManager::gameEvent.Raise(GameEventType::HideAchievementsPopUp); };
  popUp.achievementItem = &item;
  FinishPopUp(popUp);
}
}  // namespace

void BuildAchievementScreens(Transform& root, Transform& popUps, UIController& controller, const EarningsHeader& header) {
  // Their coins fly over the screens and pop-ups, under the header they land in.
  EarningCollector& cards = MakeCollector(root, "AchievementCardCollector", Currency::Card, header.cardCollector);
  // Both collectors are made before the list and the notice, which keep pointers to them.
  EarningCollector& gems = MakeCollector(root, "AchievementGemCollector", Currency::Gem, header.gemCollector);

  const ListScreen screen = BuildListScreen(root, popUps, "AchievementController", "ACHIEVEMENTS", Color::Hex(0xffa81a));
  // The root is still inactive, so the fields below are set before the controller can wake.
  AchievementController& list = screen.root->AddComponent<AchievementController>();
  list.scrollRect = screen.scroll;
  list.itemContainer = screen.content;
  list.itemHeight = kItemHeight;
  list.expandedItemHeight = kExpandedItemHeight;
  list.verticalPadding = {14, 30};
  list.cardCollector = &cards;
  list.gemCollector = &gems;
  // Makes one list card per call under the parent it is given. The zero size is a filler, as
  // BuildItem does not read it for a list card.
  list.itemTemplate = [](Transform& parent) -> AchievementListItem& { return BuildItem(parent, true, {0, 0}); };
  // The controller gets the screen's object, not the component on it.
  controller.achievementController = screen.root;

  BuildAchievementComplete(popUps, cards, gems);
}

}  // namespace Quillon::ScreenParts
