/*
 * Builds the object tree of the End pop-up in code and leaves pointers to its changing parts in
 * the PopUp, through which they can later be filled, shown or animated. BuildEndPopUp works from
 * the outside in: the hidden root, the card, the rank, the stats, the earnings panel, the
 * collectors and last the fader. Two local helpers add the multiplier bar and the stat boxes to
 * the same PopUp. Amounts start as x0 and +0, since no match result is read here. The header is
 * used during the build, for the sprites and targets of its collectors.
 */
#include "game/ui/PopUpEndView.h"

#include <vector>

#include "game/core/Currency.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/PopUp.h"
#include "game/ui/PopUpViewParts.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon {

using namespace platform;
using namespace PopUpLook;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {

// One coloured stretch of the bar; from and to are offsets from the bar's centre, negative to the
// left.
struct Band {
  float from, to;
  const char* label;
  std::uint32_t colour;
};

// The bar's bands as the multiplier reads them from the marker's distance to the centre.
void BuildMultiplierBar(PopUp& popUp, Transform& parent, float y) {
  // The bar covers -kMarkerRange to +kMarkerRange plus 12 units of frame at each end.
  RectTransform& bar = Rect("GoldMultiplierBar", parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {2 * PopUp::kMarkerRange + 24, 104});
  AddImage(bar, Sprites::Button(), Color::Hex(0x3a2a78), ImageType::Sliced);
  const float edge = PopUp::kMarkerRange;
  const float c = PopUp::kMarkerCentreBand;
  const float w = PopUp::kMarkerBandWidth;
  // Neighbouring bands share an edge and the two halves mirror each other, so an offset and its
  // negative lie under the same label. With c = 20, w = 40 and edge = 200, x5 covers -20 to 20,
  // then to the right x4 runs to 60, x3 to 100 and x2 to 200. The edge must be greater than c + 2
  // * w, or the x2 bands have no width left.
  const Band bands[] = {{-edge, -(c + 2 * w), "x2", 0xff4f6d}, {-(c + 2 * w), -(c + w), "x3", 0xff9f1c},
                        {-(c + w), -c, "x4", 0xffd23f},        {-c, c, "x5", 0x3fd16b},
                        {c, c + w, "x4", 0xffd23f},            {c + w, c + 2 * w, "x3", 0xff9f1c},
                        {c + 2 * w, edge, "x2", 0xff4f6d}};
  for (const Band& band : bands) {
    // Each band is centred on its midpoint and drawn 4 units narrower, which leaves a gap between
    // neighbours: 20 to 60 becomes a rect 36 wide at 40.
    RectTransform& rect = Rect(band.label, bar.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                               {(band.from + band.to) * 0.5f, 0}, {band.to - band.from - 4, 80});
    AddImage(rect, Sprites::RoundedPanel(), Color::Hex(band.colour), ImageType::Sliced).setBorderScale(0.25f);
    Text& label = AddText(Rect("Label", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}), band.label,
                          band.to - band.from > 60 ? 40.0f : 30.0f, Color::White());
    label.setOutline(Color(0, 0, 0, 0.35f), 3);
  }
  // Added after the bands so that it lies over them, and placed at the bar's left end. At 136 high
  // against the bar's 104 it sticks out 16 units above and below.
  RectTransform& mark = Rect("MultipliedEarningMark", bar.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                             {-PopUp::kMarkerRange, 0}, {30, 136});
  AddImage(mark, Sprites::RoundedPanel(), Color::Hex(0x2b2140), ImageType::Sliced).setBorderScale(0.2f);
  RectTransform& inner = Rect("Inner", mark.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
  AddImage(inner, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced).setBorderScale(0.15f);
  popUp.goldMultiplierBar = &bar.gameObject();
  popUp.multipliedEarningMark = &mark;
}

// Appends the box's number text to statsTxt, so the order of the calls fixes the index of each
// figure. The caption never changes afterwards through the PopUp, which keeps no pointer to it.
void BuildStat(PopUp& popUp, Transform& parent, Icon icon, const char* caption, float x) {
  RectTransform& box = Rect("Stat", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {270, 150});
  AddImage(box, Sprites::RoundedPanel(), kWell, ImageType::Sliced).setBorderScale(0.5f);
  MakeIcon(box.transform(), icon, {-72, 18}, 84);
  popUp.statsTxt.push_back(&MakeLabel(box.transform(), "StatTxt", {50, 18}, {150, 70}, "x0", 54, kInk));
  MakeLabel(box.transform(), "Caption", {0, -46}, {250, 40}, caption, 28, kMuted);
}

}  // namespace

void BuildEndPopUp(Transform& container, const EarningsHeader& header) {
  // The last argument leaves the backdrop without a button, so a tap beside the card does not
  // close the results.
  PopUp& popUp = MakePopUp(container, "EndPopUp", static_cast<int>(PopUpType::End), false);
  RectTransform& card = MakeCard(popUp, {960, 1560}, -50, "MATCH RESULTS");
  Transform& body = card.transform();

  // Rank: a medal for the podium, a badge for every other place.
  RectTransform& glow = Rect("Glow", body, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -250}, {420, 420});
  AddImage(glow, Sprites::SoftCircle(), Color::Hex(0xffd84a, 0.55f));
  // Gold, silver, bronze: the sprites must stay in rank order, because a medal is looked up by
  // rank minus one, as OpenLeagueComplete does.
  popUp.medalSprites = {GameSprites::IconSprite(Icon::MedalGold), GameSprites::IconSprite(Icon::MedalSilver),
                        GameSprites::IconSprite(Icon::MedalBronze)};
  // The medal and the badge below are both centred 240 units under the card's top edge, so they
  // are alternatives and would overlap if shown together.
  RectTransform& medal = Rect("MedalImage", body, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -240}, {280, 280});
  popUp.medalImage = &AddImage(medal, popUp.medalSprites[0], Color::White());
  popUp.medalImage->setPreserveAspect(true);
  RectTransform& badge = Rect("RankBadge", body, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -240}, {230, 230});
  AddImage(badge, Sprites::Circle(), Color::Hex(0x5a36c9));
  RectTransform& badgeInner = Rect("Inner", badge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -24});
  AddImage(badgeInner, Sprites::Circle(), kTitle);
  popUp.rankTxt = &MakeLabel(badge.transform(), "RankTxt", {0, 4}, {220, 140}, "", 96, Color::White(), true);
  popUp.rankBadge = &badge.gameObject();
  popUp.bonusTxt = &MakeLabel(body, "BonusTxt", {0, 370}, {860, 80}, "", 60, Color::Hex(0xff9f1c), true);

  RectTransform& stats = Rect("Stats", body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {860, 150});
  // These calls make statsTxt[0] the eliminations, [1] the level-ups and [2] the collected coins.
  // Boxes 270 wide set 290 apart leave 20 units between them.
  BuildStat(popUp, stats.transform(), Icon::Players, "ELIMINATED", -290);
  BuildStat(popUp, stats.transform(), Icon::Star, "LEVEL UPS", 0);
  BuildStat(popUp, stats.transform(), Icon::GoldCoin, "COLLECTED", 290);

  // The earnings: gold, gems with their multiplier, the bar and the claim.
  popUp.earnigsScaler = &Rect("Earnings", body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 150}, {880, 600});
  AddImage(*popUp.earnigsScaler, Sprites::RoundedPanel(), Color::Hex(0xf3ecff), ImageType::Sliced)
      .setBorderScale(0.6f);
  Transform& earnings = popUp.earnigsScaler->transform();
  RectTransform& goldIcon = Rect("GoldIcon", earnings, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {-150, -80}, {110, 110});
  AddImage(goldIcon, GameSprites::IconSprite(Icon::GoldCoin), Color::White()).setPreserveAspect(true);
  // The pivot is the text's left edge, so it begins 15 units right of the coin, whose right edge
  // is at -95, however long the number gets.
  popUp.earningTxt = &AddText(Rect("EarningTxt", earnings, {0.5f, 1}, {0.5f, 1}, {0, 0.5f}, {-80, -80}, {380, 110}),
                              "+0", 88, Color::Hex(0xffb300), TextAnchor::MiddleLeft);
  popUp.earningTxt->setOutline(Color::Hex(0x7a4a00, 0.9f), 5);
  popUp.earninxTxtAnim = &popUp.earningTxt->transform();

  RectTransform& gems = Rect("GemEarningsBoxWithRV", earnings, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -205},
                             {820, 110});
  popUp.gemEarningsBoxWithRV = &gems.gameObject();
  MakeIcon(gems.transform(), Icon::Gem, {-330, 0}, 84);
  popUp.gemEarningsWithRvTxt = &AddText(Rect("GemEarningsWithRvTxt", gems.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                             {0, 0.5f}, {-280, 0}, {200, 90}),
                                        "+0", 60, Color::Hex(0x12965a), TextAnchor::MiddleLeft);
  Button& gemButton = MakeBigButton(popUp, gems.transform(), "GemMultiplierBtn", {200, 0}, {360, 110},
                                    Color::Hex(0x7a46ec), "", 40);
  popUp.gemMultiplierBtn = &gemButton;
  popUp.gemBtnAnim = &gemButton.transform();
  // Index 0 is the video and 1 the ticket. Both stand on the same spot, so one has to be hidden
  // while the other shows.
  popUp.gemMultiplierBtnIcons = {&MakeIcon(gemButton.transform(), Icon::Video, {-125, 0}, 76).gameObject(),
                                 &MakeIcon(gemButton.transform(), Icon::Ticket, {-125, 0}, 76).gameObject()};
  popUp.gemEarningMultiplierTxt = &AddText(Rect("GemEarningMultiplierTxt", gemButton.transform(), {0.5f, 0.5f},
                                                {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 2}, {150, 90}),
                                           "+0", 54, Color::White());
  popUp.gemEarningMultiplierTxt->setOutline(Color::Hex(0x2a1470, 0.9f), 4);
  MakeIcon(gemButton.transform(), Icon::Gem, {128, 0}, 70);

  popUp.goldMultiplierLabelTxt = &MakeLabel(earnings, "GoldMultiplierLabelTxt", {0, 0}, {800, 60},
                                            "STOP THE MARKER TO MULTIPLY", 40, kTitle);
  // MakeLabel anchors to the parent's centre; this moves the anchors to the top edge like the rest
  // of the panel. The position is set afterwards because it is measured from the anchors.
  platform::RectOf(popUp.goldMultiplierLabelTxt->gameObject()).setAnchors({0.5f, 1}, {0.5f, 1});
  platform::RectOf(popUp.goldMultiplierLabelTxt->gameObject()).setAnchoredPosition({0, -300});
  BuildMultiplierBar(popUp, earnings, -380);

  // The claim button is a child of this row, so hiding rewardedItems hides the button with it.
  RectTransform& rewarded = Rect("RewardedItems", earnings, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 100}, {680, 160});
  popUp.rewardedItems = &rewarded.gameObject();
  Button& claim = MakeBigButton(popUp, rewarded.transform(), "ClaimBtn", {0, 0}, {680, 160}, kGreen, "", 40);
  popUp.claimBtn = &claim;
  popUp.claimBtnIcons = {&MakeIcon(claim.transform(), Icon::Video, {-250, 0}, 100).gameObject(),
                         &MakeIcon(claim.transform(), Icon::Ticket, {-250, 0}, 100).gameObject()};
  popUp.multipliedEarningTxt = &AddText(Rect("MultipliedEarningTxt", claim.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                             {0.5f, 0.5f}, {10, 4}, {330, 120}),
                                        "+0", 76, Color::White());
  popUp.multipliedEarningTxt->setOutline(Color::Hex(0x1d6b35, 0.9f), 5);
  popUp.multipliedEarningTxt->setBestFit(true, 40);
  MakeIcon(claim.transform(), Icon::GoldCoin, {240, 0}, 96);

  // A child of the card and not of the earnings panel, so scaling earnigsScaler leaves it alone.
  popUp.noThanksBtn = &MakeBigButton(popUp, body, "NoThanksBtn", {0, -590}, {440, 110}, kGrey, "NO THANKS", 46);

  // Coins fly from the amounts on the card into the header's counters.
  popUp.earningCollectors = {
      &MakeCollector(popUp.transform(), "GoldCollector", Currency::Gold, header.goldCollector, &goldIcon),
      &MakeCollector(popUp.transform(), "GemCollector", Currency::Gem, header.gemCollector,
                     &platform::RectOf(*popUp.gemEarningsBoxWithRV)),
      &MakeCollector(popUp.transform(), "CardCollector", Currency::Card, header.cardCollector, &goldIcon)};
  // Index 0 is the gold collector, so this event belongs to the gold alone. MakeCollector does not
  // copy completeEvent from the header's collector, which is why it is set here.
  popUp.earningCollectors[0]->completeEvent = GameEventType::DidCompleteLevelEndEarnings;
  // Comes last so that the fader lies over the card and the collectors.
  FinishPopUp(popUp);
}

}  // namespace Quillon
