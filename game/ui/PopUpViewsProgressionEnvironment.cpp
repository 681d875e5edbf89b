/*
 * Builds the environment shop and the special offer, and leaves showing and filling them to the
 * PopUp. The shop is handed an empty scrolling list, the grid's measures and a function that
 * builds one tile whenever the pop-up asks for it. The offer holds two alternative contents on the
 * same spot, gold or an environment, above a shared claim button, with a collector for the gold's
 * flying coins. The tile's size and gap are shared between the tile builder and the grid, so the
 * two stay in step.
 */
#include "game/ui/PopUpViewsProgressionEnvironment.h"

#include "game/progression/EnvironmentItem.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/PopUp.h"
#include "game/ui/PopUpViewParts.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon {

using namespace platform;
using namespace PopUpLook;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {

// Sets both the tile's rectangle and the grid's steps. The parts inside a tile are placed with
// fixed numbers, so a new size means going through BuildTile as well.
constexpr glm::vec2 kTileSize{420, 580};
// Also the space above the first row. Two tiles and one gap take 2 * 420 + 36 = 876 of the
// 920-wide view, so there is little room for more.
constexpr float kTileGap = 36;

// A tile's own button: the pop-up's look, its taps answered by the tile.
Button& TileButton(Transform& parent, const char* name, glm::vec2 position, glm::vec2 size, Color face,
                   Text*& caption, const char* text, Color lip) {
  RectTransform& rect = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  // Added before the face and moved 8 down, so it shows as a lip along the face's lower edge.
  RectTransform& shadow = Rect("Shadow", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -8}, {0, 0});
  AddImage(shadow, Sprites::Button(), lip, ImageType::Sliced);
  RectTransform& faceRect = Rect("Face", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& image = AddImage(faceRect, Sprites::Button(), face, ImageType::Sliced);
  // The callback is empty because nothing here answers the tap; the button goes back to the
  // caller, who stores it in the tile.
  Button& button = UiBuild::MakeButton(rect, image, [] {});
  // Writes the new label into the caller's pointer, which the caller then uses to adjust or store
  // the caption.
  caption = &AddText(Rect("Label", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-30, 0}), text, 48,
                     Color::White());
  // The outline is a darker shade worked out once from the face colour given here. It does not
  // follow if the face is recoloured later.
  caption->setOutline(face.Scaled(0.5f).WithAlpha(0.9f), 4);
  caption->setShadow(Color(0, 0, 0, 0.25f), {0, -3});
  caption->setBestFit(true, 26);
  return button;
}

// Creates one tile and fills its EnvironmentItem with pointers to the tile's own parts. The tile
// hangs from its parent's top centre by its middle and starts at zero, so whoever asks for it must
// position it.
EnvironmentItem& BuildTile(Transform& parent) {
  RectTransform& tile = Rect("EnvironmentItem", parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, kTileSize);
  EnvironmentItem& item = tile.gameObject().AddComponent<EnvironmentItem>();

  // 22 larger than the tile both ways, so 11 show on each side. Two framed neighbours use 22 of
  // the 36 between them and do not meet.
  RectTransform& frame = Rect("SelectionFrame", tile.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {22, 22});
  AddImage(frame, Sprites::RoundedFrame(), kGreen, ImageType::Sliced);
  item.selectionFrame = &frame.gameObject();
  item.background = &AddImage(tile, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced);
  item.background->setBorderScale(0.6f);

  // 384 wide in a 420 tile leaves 18 at each side, the same as the distance from the top.
  RectTransform& well = Rect("Well", tile.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -18}, {384, 360});
  AddImage(well, Sprites::RoundedPanel(), kWell, ImageType::Sliced).setBorderScale(0.5f);
  RectTransform& glow = Rect("Glow", well.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {390, 390});
  AddImage(glow, Sprites::SoftCircle(), Color::Hex(0xffd84a, 0.7f));
  item.glow = &glow.gameObject();
  RectTransform& picture = Rect("Visual", well.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                {320, 320});
  // The circle is a placeholder until the tile gets its environment's picture.
  item.visual = &AddImage(picture, Sprites::Circle(), Color::White());
  item.visual->setPreserveAspect(true);

  RectTransform& title = Rect("TitleTxt", tile.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 168}, {380, 70});
  item.titleTxt = &AddText(title, "", 52, kInk);
  item.titleTxt->setBestFit(true, 30);

  Text* priceCaption = nullptr;
  // Sits at the same place and size as the select button below, so the two cover each other and
  // one of them is meant to be visible at a time.
  item.purchaseButton = &TileButton(tile.transform(), "EnvironmentPurchaseBtn", {0, -212}, {340, 116}, kGreen,
                                    priceCaption, "", kGreen.Scaled(0.7f));
  // The gem sits before the price, the price a little right of the middle.
  RectOf(priceCaption->gameObject()).setAnchoredPosition({34, 4});
  // Narrows the label to 340 - 110 = 230. Centred at 34 it ends at 149, inside the button's edge
  // at 170. This must follow TileButton, which sets the label's default place and size.
  RectOf(priceCaption->gameObject()).setSizeDelta({-110, 0});
  MakeIcon(item.purchaseButton->transform(), Icon::Gem, {-104, 4}, 76);
  item.priceTxt = priceCaption;
  // Its face turns from blue to green once selected; the lip suits both.
  item.selectionBtn = &TileButton(tile.transform(), "EnvironmentSelectBtn", {0, -212}, {340, 116}, kBlue,
                                  item.selectionTxt, "Select", Color::Hex(0x1d3f73, 0.85f));
  // A white tint leaves the face colour unchanged, so a disabled select button is not greyed out.
  item.selectionBtn->setDisabledColor(Color::White());
  // Replaces the outline taken from the blue face with a fixed dark blue, as the face colour
  // changes later.
  item.selectionTxt->setOutline(Color::Hex(0x1d3f73, 0.8f), 4);
  return item;
}

}  // namespace

// Sets up the shop without any tiles. The order of the pictures is passed on unchanged.
void BuildEnvironmentShopPopUp(Transform& container, const std::vector<SpritePtr>& pictures) {
  PopUp& popUp = MakePopUp(container, "EnvironmentShopPopUp", static_cast<int>(PopUpType::EnvironmentShop), true);
  RectTransform& card = MakeCard(popUp, {980, 1500}, -60, "ENVIRONMENTS");
  MakeCloseButton(popUp, card);
  RectTransform& view = Rect("EnvironmentsView", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -20},
                             {-60, -200});
  // Catches touches between the tiles, so that a drag may start there too.
  AddImage(view, Sprites::RoundedPanel(), kWell, ImageType::Sliced).setRaycastTarget(true);
  view.gameObject().AddComponent<Mask>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  // Has no height yet; with its pivot at the top edge it grows downwards once it is sized for the
  // rows.
  RectTransform& content = Rect("Environments", view.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  scroll.setContent(&content);
  scroll.setViewport(&view);
  popUp.environmentsContent = &content;
  popUp.environmentAtlas = pictures;
  // Captures nothing, so it can be called at any time after this function has returned.
  popUp.environmentItemTemplate = [](Transform& parent) -> EnvironmentItem& { return BuildTile(parent); };
  popUp.colCount = 2;
  // Distance from centre to centre: 420 + 36 = 456 across and 580 + 36 = 616 down.
  popUp.gridSpacing = {kTileSize.x + kTileGap, kTileSize.y + kTileGap};
  // Half a step left puts the two columns at -228 and 228, even about the middle. The first row is
  // centred at -(290 + 36) = -326, so its upper edge is 36 below the top. The half step suits two
  // columns; another colCount needs another start.
  popUp.gridStartPos = {-popUp.gridSpacing.x * 0.5f, -(kTileSize.y * 0.5f + kTileGap)};
  FinishPopUp(popUp);
}

// Builds both contents of the offer and leaves both switched on, so the pop-up must choose between
// them through specialOffers before it is shown.
void BuildSpecialOfferPopUp(Transform& container, const EarningsHeader& header, const std::vector<SpritePtr>& pictures) {
  PopUp& popUp = MakePopUp(container, "SpecialOfferPopUp", static_cast<int>(PopUpType::SpecialOffer), true);
  RectTransform& card = MakeCard(popUp, {900, 1260}, -20, "SPECIAL OFFER");
  MakeCloseButton(popUp, card);
  Transform& body = card.transform();

  // Belongs to the card and not to either content, so it stays behind whichever one is shown.
  RectTransform& glow = Rect("Glow", body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {640, 640});
  AddImage(glow, Sprites::SoftCircle(), Color::Hex(0xffd84a, 0.75f));

  // The gold pack: a heap of coins and the amount.
  RectTransform& gold = Rect("GoldPackOffer", body, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& coins = Rect("Coins", gold.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 230}, {380, 300});
  MakeIcon(coins.transform(), Icon::GoldCoin, {-100, -40}, 200);
  MakeIcon(coins.transform(), Icon::GoldCoin, {100, -40}, 200);
  // Added last to lie over the two lower coins, and kept because the flying coins set off from it.
  RectTransform& topCoin = MakeIcon(coins.transform(), Icon::GoldCoin, {0, 50}, 240);
  Text& amount = MakeLabel(gold.transform(), "GoldAmountTxt", {0, -10}, {760, 150}, "", 120, Color::Hex(0xffc21a), true);
  MakeLabel(gold.transform(), "GoldCaption", {0, -120}, {760, 70}, "A PACK OF GOLD FOR YOU!", 46, kMuted);

  // The environment: its picture and name.
  RectTransform& environment = Rect("EnvironmentOffer", body, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& picture = Rect("EnvironmentImage", environment.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.5f, 0.5f}, {0, 200}, {470, 470});
  popUp.specialOfferEnvironmentImage = &AddImage(picture, Sprites::Circle(), Color::White());
  popUp.specialOfferEnvironmentImage->setPreserveAspect(true);
  MakeLabel(environment.transform(), "NewCaption", {0, -75}, {760, 60}, "NEW ENVIRONMENT", 44, kMuted);
  popUp.specialOfferEnvironmentTitleTxt = &MakeLabel(environment.transform(), "EnvironmentTitleTxt", {0, -150},
                                                     {760, 100}, "", 84, kTitle, false);
  // Gold is entry 0 and the environment entry 1; code that picks by index relies on this.
  popUp.specialOffers = {&gold.gameObject(), &environment.gameObject()};
  popUp.environmentAtlas = pictures;

  Button& claim = MakeBigButton(popUp, body, "SpecialOfferRVBtn", {0, -330}, {660, 170}, kGreen, "FREE", 70);
  // Moves the caption 50 to the right to make room for the video icon, which covers -245 to -135.
  // The label is found by name and used at once, so that name must not change.
  RectOf(claim.transform().Find("Label")->gameObject()).setAnchoredPosition({50, 4});
  MakeIcon(claim.transform(), Icon::Video, {-190, 4}, 110);
  MakeBigButton(popUp, body, "CloseBtn", {0, -500}, {420, 100}, kGrey, "NO, THANKS", 44);

  // The pack's coins fly from the heap to the header's gold; the last one closes the offer.
  RectTransform& layer = Rect("SpecialOfferGoldCollector", popUp.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                              {0, 0});
  // Its layer hangs on the full-screen pop-up and not on the card, as the coins have to travel
  // beyond the card to reach the header.
  EarningCollector& collector = layer.gameObject().AddComponent<EarningCollector>();
  collector.currency = Currency::Gold;
  // The look and target are read now, so the header's collector must be set up before this call.
  // Without one, the collector keeps its default sprites and target.
  if (header.goldCollector) {
    collector.sprites = header.goldCollector->sprites;
    collector.target = header.goldCollector->target;
  }
  collector.startLocation = &topCoin;
  // The same label that shows the pack's amount, so the collector works on the number the player
  // sees.
  collector.collectionLabel = &amount;
  collector.completeEvent = GameEventType::DidCollectSpecialGoldOffer;
  popUp.specialOfferGoldCollector = &collector;
  // Has to come after the coin layer, or the coins would be drawn over the fader.
  FinishPopUp(popUp);
}

}  // namespace Quillon
