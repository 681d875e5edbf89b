/*
 * Builds the full-screen reward calendar and the small widget for the reward now active. The
 * calendar builder lays out the screen once, then hands its controller sizes, references and small
 * functions that make day cards, weekly cards and week headings on demand; both kinds of card come
 * out of MakeItem. Each builder leaves what can be seen hidden and puts a pointer into the
 * UIController. The order of creation matters, since later siblings are drawn over earlier ones.
 */
#include "game/scene/ScreenDaily.h"

#include <string>

#include "game/ui/ActiveDailyReward.h"
#include "game/ui/DailyRewardController.h"
#include "game/ui/DailyRewardListItem.h"
#include "game/ui/DailyRewardSprites.h"
#include "game/ui/GameSprites.h"
#include "game/ui/UIController.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon::ScreenDaily {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {
// A day is a square cell; a week is two rows (days 1 to 4, then 5 to 7 with the weekly
// day two cells wide) and a gap that holds the next week's heading.
constexpr float kCell = 240;
// Taken off the cell, not added to it: cells step by 240 and an ordinary card is 240 - 20 = 220
// wide, which leaves 20 between neighbours.
constexpr float kGap = 20;
constexpr float kWeekGap = 90;
// As large as kWeekGap, so the first week has the same room for its heading as the later ones.
constexpr float kTopPadding = 90;
constexpr float kBottomPadding = 60;

const Color kScreenTop = Color::Hex(0x5b3fd6);
const Color kScreenBottom = Color::Hex(0x2a1a7a);
const Color kDayFace = Color::Hex(0xfff6e6);
const Color kDayRibbon = Color::Hex(0x7a46ec);
const Color kWeekFace = Color::Hex(0xffe08a);
const Color kWeekRibbon = Color::Hex(0xff8a1a);
const Color kInk = Color::Hex(0x2b2140);

Text& Outlined(Text& text, Color outline, float width) {
  text.setOutline(outline, width);
  text.setShadow(Color(0, 0, 0, 0.25f), {0, -3});
  return text;
}

// Builds one card and fills in the references its component works with. The card starts at its
// parent's top left corner, so the caller has to move it to its cell. A weekly card is 2 * 240 -
// 20 = 460 wide, exactly two ordinary cards and the gap between them (220 + 20 + 220); both kinds
// are 220 high.
DailyRewardListItem& MakeItem(Transform& parent, bool weekly) {
  const float width = weekly ? kCell * 2 - kGap : kCell - kGap;
  RectTransform& root = Rect("DailyRewardListItem", parent, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {width, kCell - kGap});
  DailyRewardListItem& item = root.gameObject().AddComponent<DailyRewardListItem>();

  // All but the stamp hangs from this inner face, so moving or scaling it carries the card along
  // while root keeps its place in the calendar.
  RectTransform& face = Rect("Face", root.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& shadow = Rect("Shadow", face.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -8}, {0, 0});
  AddImage(shadow, Sprites::RoundedPanel(), Color(0.08f, 0.03f, 0.25f, 0.45f), ImageType::Sliced).setBorderScale(0.5f);
  RectTransform& card = Rect("Card", face.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& cardImage = AddImage(card, Sprites::RoundedPanel(), weekly ? kWeekFace : kDayFace, ImageType::Sliced);
  cardImage.setBorderScale(0.5f);
  item.launchBtn = &UiBuild::MakeButton(card, cardImage, [] {});
  item.pulseTarget = &face.transform();

  RectTransform& ribbon = Rect("DayRibbon", face.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-16, 52});
  AddImage(ribbon, Sprites::Button(), weekly ? kWeekRibbon : kDayRibbon, ImageType::Sliced).setBorderScale(0.6f);
  item.dayTxt = &Outlined(AddText(Rect("DayTxt", ribbon.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {-12, 0}),
                                  "DAY", 34, Color::White()),
                          Color(0, 0, 0, 0.35f), 3);

  const float iconSize = weekly ? 120 : 96;
  RectTransform& glow = Rect("Glow", face.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2},
                             {iconSize * 1.5f, iconSize * 1.3f});
  AddImage(glow, Sprites::SoftCircle(), weekly ? Color::Hex(0xffffff, 0.7f) : Color::Hex(0xffd84a, 0.45f));
  RectTransform& icon = Rect("Icon", face.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2},
                             {iconSize, iconSize});
  item.icon = &AddImage(icon, Sprites::White(), Color::White());
  item.icon->setPreserveAspect(true);

  item.awardTxt = &AddText(Rect("AwardTxt", face.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-16, 44}), "", 28,
                           kInk);
  item.awardTxt->setBestFit(true, 18);

  // A child of root and created after the face, so the stamp lies over the whole card.
  RectTransform& stamp = Rect("Stamp", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4},
                              {150, 150});
  item.stamp = &AddImage(stamp, Sprites::White(), Color::White());
  item.stamp->setPreserveAspect(true);
  stamp.gameObject().SetActive(false);
  // The order is all that tells the two apart: expired first, claimed second. Keep it in step with
  // the code that picks one.
  item.stampSprites = {DailyRewardSprites::ExpiredStamp(), DailyRewardSprites::ClaimedStamp()};
  return item;
}
}  // namespace

// Works from back to front: ground, title, panel with the weeks, tap blocker, back button.
// BuildClaimPopUp looks for this screen through the UIController, so this has to run first if the
// pop-up is to find the calendar.
void BuildCalendar(Transform& root, UIController& controller) {
  RectTransform& screen = Rect("DailyRewardController", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  screen.gameObject().SetActive(false);
  // Opaque, so nothing of the board shows through: a deep ground, lighter towards the top.
  Image& background = AddImage(screen, Sprites::White(), kScreenBottom);
  background.setRaycastTarget(true);  // the board behind takes no taps
  RectTransform& light = Rect("Light", screen.transform(), {0, 0.35f}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  AddImage(light, Sprites::VerticalGradient(), kScreenTop);

  // Below the header: the title ribbon, then the scrolling weeks on a rounded panel.
  RectTransform& ribbon = Rect("Title", screen.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -250}, {700, 130});
  AddImage(ribbon, Sprites::Button(), Color::Hex(0xff5c8a), ImageType::Sliced);
  Outlined(AddText(Rect("Label", ribbon.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-40, 0}), "DAILY REWARDS",
                   66, Color::White()),
           Color::Hex(0x7a1030, 0.85f), 5);
  RectTransform& subtitle = Rect("Subtitle", screen.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -350},
                                 {900, 60});
  AddText(subtitle, "Come back every day for a new reward!", 36, Color::Hex(0xffffff, 0.9f));

  // Between the subtitle and the back button, which stays clear of the banner at the bottom.
  RectTransform& panel = Rect("Panel", screen.transform(), {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, -45},
                              {1020, -770});
  // The negative height is an inset: the panel is 770 shorter than the screen and its centre sits
  // 45 low, so it starts 430 below the top and ends 340 above the bottom. The subtitle ends at 380
  // and the back button's top is at 255 + 65 = 320, so both stay clear.
  AddImage(panel, Sprites::RoundedPanel(), Color::Hex(0x1c1350, 0.55f), ImageType::Sliced).setBorderScale(0.8f);
  RectTransform& view = Rect("WeeksView", panel.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  // Almost transparent, but it has to be there: the mask takes its shape from this image, and as a
  // raycast target it catches drags that start between the cards.
  AddImage(view, Sprites::White(), Color(1, 1, 1, 0.01f)).setRaycastTarget(true);
  view.gameObject().AddComponent<Mask>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& weeks = Rect("Weeks", view.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  scroll.setContent(&weeks);
  scroll.setViewport(&view);

  DailyRewardController& calendar = screen.gameObject().AddComponent<DailyRewardController>();
  calendar.scrollRect = &scroll;
  calendar.itemContainer = &weeks;
  calendar.itemHeight = kCell;
  calendar.weekHeight = kCell * 2 + kWeekGap;
  calendar.verticalPadding = {kTopPadding, kBottomPadding};
  // These make a new card per call instead of copying a hidden model. They capture nothing, so
  // they stay valid after this function has returned.
  calendar.dailyItemTemplate = [](Transform& parent) -> DailyRewardListItem& { return MakeItem(parent, false); };
  calendar.weeklyItemTemplate = [](Transform& parent) -> DailyRewardListItem& { return MakeItem(parent, true); };
  // The week counts from 0, so 0 gives "WEEK 1". y goes in unchanged as an offset from the
  // parent's top edge, where down is negative.
  calendar.weekHeading = [](Transform& parent, int week, float y) {
    RectTransform& heading = Rect("WeekHeading", parent, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {0, 60});
    Outlined(AddText(heading, "WEEK " + std::to_string(week + 1), 40, Color::Hex(0xffe46b)), Color(0, 0, 0, 0.4f), 3);
  };

  // Lives inside the weeks so that it scrolls with them. It has a day card's width of 220 and the
  // same top left anchor and pivot, so a card's coordinates also fit the label.
  RectTransform& tomorrow = Rect("TomorrowLabel", weeks.transform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {kCell - kGap, 60});
  AddImage(tomorrow, Sprites::Button(), Color::Hex(0x2f8cff), ImageType::Sliced).setBorderScale(0.6f);
  Outlined(AddText(Rect("Label", tomorrow.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {-10, 0}), "TOMORROW", 30,
                   Color::White()),
           Color::Hex(0x103a80, 0.8f), 3);
  tomorrow.gameObject().SetActive(false);
  calendar.tomorrowLabel = &tomorrow;

  // Without network time the calendar stays dimmed and takes no taps.
  RectTransform& blocker = Rect("TapBlocker", panel.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Created after the weeks view and as large as the panel, so it lies over the cards and takes
  // their taps. The back button is outside the panel and stays within reach.
  AddImage(blocker, Sprites::RoundedPanel(), Color::Hex(0x120b2e, 0.6f), ImageType::Sliced).setRaycastTarget(true);
  AddText(Rect("Message", blocker.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-120, 0}),
          "The calendar needs an internet connection.", 44, Color::White());
  blocker.gameObject().SetActive(false);
  calendar.tapBlocker = &blocker.gameObject();

  RectTransform& close = Rect("CloseBtn", screen.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 255}, {480, 130});
  RectTransform& closeShadow = Rect("Shadow", close.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -10}, {0, 0});
  AddImage(closeShadow, Sprites::Button(), Color::Hex(0x1f8a40), ImageType::Sliced);
  RectTransform& closeFace = Rect("Face", close.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& closeImage = AddImage(closeFace, Sprites::Button(), Color::Hex(0x3fd16b), ImageType::Sliced);
  UiBuild::MakeButton(close, closeImage, [] {});
  Outlined(AddText(Rect("Label", close.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-40, 0}), "BACK", 58,
                   Color::White()),
           Color::Hex(0x1d6b35, 0.9f), 5);

  // The object is stored, not the component; code that needs the DailyRewardController gets it
  // from the object with GetComponent.
  controller.dailyRewardController = &screen.gameObject();
}

// The component sits on the outer object, which stays active, while the visible parts are under
// Content. Hiding the content therefore doesn't switch off the component that holds the reference
// to it.
void BuildActiveRewardWidget(Transform& root, UIController& controller) {
  RectTransform& rect = Rect("ActiveDailyReward", root, {0, 1}, {0, 1}, {0.5f, 0.5f}, {110, -250}, {150, 150});
  ActiveDailyReward& widget = rect.gameObject().AddComponent<ActiveDailyReward>();
  RectTransform& content = Rect("Content", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  widget.content = &content.gameObject();
  RectTransform& ring = Rect("Ring", content.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddImage(ring, Sprites::Circle(), Color::Hex(0x1c1350, 0.75f));
  // The discs are stacked by size: 150 for the dark ring, 142 for the fill, 120 for the face. What
  // can be seen of the fill is a band 11 wide, with a dark rim of 4 around it.
  RectTransform& fill = Rect("Fill", content.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
  widget.fill = &AddImage(fill, Sprites::Circle(), Color::Hex(0xffc21a), ImageType::Filled);
  widget.fill->setFillMethod(FillMethod::Radial360);
  widget.fill->setFillOrigin(0);
  widget.fill->setFillClockwise(true);
  RectTransform& face = Rect("Face", content.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-30, -30});
  AddImage(face, Sprites::Circle(), Color::Hex(0x7a46ec));
  RectTransform& icon = Rect("Icon", content.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
  widget.icon = &AddImage(icon, Sprites::White(), Color::White());
  widget.icon->setPreserveAspect(true);
  RectTransform& badge = Rect("CountBadge", content.transform(), {1, 0}, {1, 0}, {0.5f, 0.5f}, {-10, 16}, {84, 56});
  AddImage(badge, Sprites::Button(), Color::Hex(0xff3b5c), ImageType::Sliced).setBorderScale(0.5f);
  widget.countTxt = &Outlined(
      AddText(Rect("Count", badge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {-8, 0}), "x0", 34, Color::White()),
      Color::Hex(0x7a1030), 3);
  widget.countBadge = &badge.gameObject();
  content.gameObject().SetActive(false);
  controller.activeDailyReward = &widget;
}

}  // namespace Quillon::ScreenDaily
