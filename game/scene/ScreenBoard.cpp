// The merge board's screen: a bright backdrop, the room above the slots where the
// creature of the start level stands, the slot panel with its cards in two rows, and
// the bottom row with the buying button and the battle button.
#include <algorithm>
#include <string>

#include "game/core/Gamification.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergePreview.h"
#include "game/merge/MergeSlot.h"
#include "game/scene/ScreenParts.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/GameSprites.h"
#include "game/ui/PopUpFader.h"
#include "game/ui/UIController.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/VectorCanvas.h"

namespace Quillon::ScreenParts {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {
// Canvas units of the 1080 × 1920 reference.
constexpr float kHeaderHeight = 170;
// With the board's other bands this fills the 1920 reference height exactly: 170 header + 700
// preview + 640 panel + 240 bottom row + 170 banner. Making one band taller means taking the same
// amount from another, or the panel and the bottom row overlap.
constexpr float kPreviewHeight = 700;
constexpr float kBannerHeight = 170;
constexpr glm::vec2 kPanelSize{1020, 640};
// The size a card is drawn for. Two rows of four with 24-unit gaps come to 1272 by 744, more than
// the 976 by 560 of the slot area, so a full board cannot be shown there at this scale.
constexpr glm::vec2 kSlotSize{300, 360};
constexpr glm::vec2 kBottomButtonSize{490, 210};
// A floor, not a limit: the game settings can raise the number of slots above it but not lower it.
constexpr int kDefaultSlotCount = 8;

const Color kCardFace = Color::Hex(0xfff6e6);
const Color kRibbon = Color::Hex(0x7a46ec);
const Color kGem = Color::Hex(0x2fc7a0);
const Color kVideo = Color::Hex(0xa35cff);
const Color kTicket = Color::Hex(0x2fb4e8);
const Color kSelect = Color::Hex(0xffe14d);

// Draws the gradient on the first call and hands out the same sprite afterwards, since the static
// is initialised once. The canvas is a narrow strip because the colour changes from top to bottom
// alone, so stretching it sideways loses nothing.
SpritePtr BackdropSprite() {
  static SpritePtr sprite = [] {
    VectorCanvas canvas(16, 256);
    canvas.Fill(VectorCanvas::RoundedRect(0, 0, 16, 256, 0),
                Sprites::VerticalPaint(Color::Hex(0x8f7dff), Color::Hex(0x3d2c9e), 0, 256));
    return Sprites::FromCanvas("MergeBoardBackdrop", canvas);
  }();
  return sprite;
}

// Anchors to the parent's opposite corners, so the size is a difference from the parent's and
// follows it when it changes. The inset counts for both sides: {16, 16} becomes a size of {-32,
// -32}, which leaves 16 units free along each edge.
RectTransform& Stretch(const char* name, Transform& parent, glm::vec2 inset = {0, 0}) {
  RectTransform& rect = Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-inset.x * 2, -inset.y * 2});
  return rect;
}

// Places one line of text by its centre, measured from the parent's centre. The outline colour
// doubles as a switch: see the alpha test below.
Text& Label(Transform& parent, const char* name, glm::vec2 position, glm::vec2 size, const std::string& text,
            float fontSize, Color color, Color outline) {
  Text& label = AddText(Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size), text, fontSize,
                        color, TextAnchor::MiddleCenter);
  // A fully transparent outline, such as Color::Clear(), means plain text: it skips the shadow as
  // well. Dark names on light cards rely on this.
  if (outline.a > 0) {
    label.setOutline(outline, 4);
    label.setShadow(Color(0, 0, 0, 0.3f), {0, -4});
  }
  // One line each: a long name shrinks to its box rather than spilling over the card.
  label.setHorizontalOverflow(HorizontalWrapMode::Overflow);
  // The second argument is the smallest size allowed, half the wanted one: a 34-point name may
  // shrink to 17 and no further.
  label.setBestFit(true, fontSize * 0.5f);
  return label;
}

// The box is square while pictures may not be, so the aspect is preserved and the icon fits inside
// instead of being stretched.
RectTransform& IconAt(Transform& parent, Icon icon, glm::vec2 position, float size) {
  RectTransform& rect = Rect(IconName(icon), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {size, size});
  AddImage(rect, GameSprites::IconSprite(icon), Color::White()).setPreserveAspect(true);
  return rect;
}

// A rounded face with a darker lip; its taps go to `handler` with the button's object.
template <class Handler>
Button& FaceButton(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                   Color color, Handler handler) {
  // Both anchors are the same point, so `size` is the button's real size and does not depend on
  // the parent's.
  RectTransform& rect = Rect(name, parent, anchor, anchor, {0.5f, 0.5f}, position, size);
  Image& face = AddImage(rect, Sprites::Button(), color, ImageType::Sliced);
  face.setBorderScale(0.8f);
  // MakeButton takes a callback without arguments, while the handlers here need to know which
  // button was pressed. It therefore gets an empty one, and the real handler is added as a
  // listener that receives the sender.
  Button& button = UiBuild::MakeButton(rect, face, [] {});
  button.onClick().AddListener(handler);
  return button;
}

// One card slot: the card (picture, name, level ribbon), the soft inset of an empty
// slot, or the padlock with its unlock buttons.
MergeSlot& BuildSlot(const std::string& name, Transform& parent) {
  // The slot is created at its parent's centre; placing it in the grid is left to the board. The
  // layers are created from back to front, because later siblings draw over earlier ones.
  RectTransform& root = Rect(name.c_str(), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kSlotSize);
  root.gameObject().setTag(MergeSlot::kTag);
  MergeSlot& slot = root.gameObject().AddComponent<MergeSlot>();
  // An invisible image over the whole slot, there to catch touches whatever state the slot is in.
  // The drag slot switches this off again.
  slot.tapper = &AddImage(root, Sprites::White(), Color::Clear());
  slot.tapper->setRaycastTarget(true);

  RectTransform& back = Stretch("Background", root.transform());
  slot.background = &AddImage(back, Sprites::RoundedPanel(), kCardFace, ImageType::Sliced);
  slot.background->setBorderScale(0.7f);
  // Three entries for the three states, in the order of stateObjects below: locked, empty, card.
  // The shape is the same for each, so the colour alone tells the states apart. Reorder one list
  // and the others must follow.
  slot.backgroundSprites = {Sprites::RoundedPanel(), Sprites::RoundedPanel(), Sprites::RoundedPanel()};
  slot.backgroundColors = {Color::Hex(0x9a8fd0), Color::Hex(0x1d1456, 0.45f), kCardFace};

  // Locked: the padlock, the gem price on its button, a video or a ticket when gems fall short.
  RectTransform& locked = Stretch("Locked", root.transform());
  IconAt(locked.transform(), Icon::Lock, {0, 78}, 132);
  // One handler serves the three unlock buttons, and the sender tells them apart. It holds a
  // reference to the slot, which stays valid because the slot's component sits on an ancestor of
  // the buttons.
  auto press = [&slot](GameObject& sender) { slot.ButtonHandler(sender); };
  slot.unlockBtn = &FaceButton("UnlockBtn", locked.transform(), {0.5f, 0.5f}, {0, -48}, {236, 92}, kGem, press);
  IconAt(slot.unlockBtn->transform(), Icon::Gem, {-62, 4}, 58);
  slot.gemTxt = &Label(slot.unlockBtn->transform(), "GemTxt", {30, 6}, {130, 70}, "0", 48, Color::White(),
                       Color::Hex(0x0f5a48, 0.8f));
  // Shares its place with the ticket button below, so one of the two at most should be visible. It
  // spans -172 to -100, just under the gem button, whose lower edge is at -94, and 8 units above
  // the card's bottom edge.
  slot.unlockSlotRvBtn =
      &FaceButton("UnlockSlotRvBtn", locked.transform(), {0.5f, 0.5f}, {0, -136}, {236, 72}, kVideo, press);
  IconAt(slot.unlockSlotRvBtn->transform(), Icon::Video, {-64, 3}, 50);
  Label(slot.unlockSlotRvBtn->transform(), "Label", {26, 4}, {140, 56}, "FREE", 38, Color::White(),
        Color::Hex(0x4a1a8c, 0.8f));
  slot.unlockSlotTicketBtn =
      &FaceButton("UnlockSlotTicketBtn", locked.transform(), {0.5f, 0.5f}, {0, -136}, {236, 72}, kTicket, press);
  IconAt(slot.unlockSlotTicketBtn->transform(), Icon::Ticket, {-64, 3}, 50);
  Label(slot.unlockSlotTicketBtn->transform(), "Label", {26, 4}, {140, 56}, "FREE", 38, Color::White(),
        Color::Hex(0x0e4c6e, 0.8f));

  // Empty: a soft inset waiting for a card.
  RectTransform& empty = Stretch("Empty", root.transform(), {16, 16});
  AddImage(empty, Sprites::RoundedFrame(), Color::Hex(0xffffff, 0.18f), ImageType::Sliced).setBorderScale(0.7f);

  // A card: its creature, its name and its level on a ribbon.
  RectTransform& card = Stretch("Card", root.transform());
  // Centred on the same point as the avatar but wider, 240 against 206, so a 17-unit halo shows
  // around the picture.
  RectTransform& glow = Rect("Glow", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 62}, {240, 240});
  AddImage(glow, Sprites::SoftCircle(), Color::Hex(0xc9b8ff, 0.55f));
  RectTransform& avatar = Rect("Avatar", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 62}, {206, 206});
  // There is no picture yet: the sprite depends on the level the slot is given later.
  slot.avatar = &AddImage(avatar, nullptr, Color::White());
  slot.avatar->setPreserveAspect(true);
  slot.nameTxt = &Label(card.transform(), "NameTxt", {0, -72}, {270, 46}, "", 34, kInkDark, Color::Clear());
  // Anchored and pivoted at the card's bottom edge, so the 16 is the gap beneath the ribbon.
  RectTransform& ribbon = Rect("Ribbon", card.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {230, 58});
  AddImage(ribbon, Sprites::Button(), kRibbon, ImageType::Sliced).setBorderScale(0.6f);
  slot.levelTxt = &Label(ribbon.transform(), "LevelTxt", {0, 3}, {210, 50}, "", 34, Color::White(),
                         Color::Hex(0x2a1470, 0.85f));

  // The order is part of the contract with the sprite and colour lists above: locked, empty, card.
  slot.stateObjects = {&locked.gameObject(), &empty.gameObject(), &card.gameObject()};

  // The selection frame around the cards a dragged card can merge with.
  RectTransform& frame = Rect("Frame", root.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {16, 16});
  // The frame's rectangle is 16 units larger than the slot in each direction, so it stands out 8
  // units on each side and is not hidden by the card's face.
  slot.frameImage = &AddImage(frame, Sprites::RoundedFrame(), kSelect, ImageType::Sliced);
  slot.frameImage->setBorderScale(0.9f);
  slot.frameColors = {Color::White(), kSelect};
  slot.frame = &frame.gameObject();
  frame.gameObject().SetActive(false);
  return slot;
}

// The floating card: a slot outside the board, a little larger and lifted by its shadow.
MergeSlot& BuildDragSlot(Transform& container) {
  // Reuses the ordinary slot so that the card in the hand looks just like the one picked up, then
  // changes what must differ.
  MergeSlot& slot = BuildSlot("DragSlot", container);
  // Not a position on the board: real slots count from 0, and this one is not in board.slots.
  slot.index = -1;
  // The floating card lies over the slots, so if it took touches it would cover the very slot it
  // is being dropped on.
  slot.tapper->setRaycastTarget(false);
  RectTransform& shadow = Rect("Shadow", slot.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {14, -22}, {0, 0});
  AddImage(shadow, Sprites::RoundedPanel(), Color(0.05f, 0.02f, 0.2f, 0.45f), ImageType::Sliced).setBorderScale(0.7f);
  // The shadow was created last and would draw over the card; as first sibling it lies behind
  // everything else in the slot.
  shadow.transform().SetAsFirstSibling();
  slot.transform().setLocalScale({1.12f, 1.12f, 1});
  slot.setLevel(0);
  slot.gameObject().SetActive(false);
  return slot;
}

// A hint bubble with an arrow towards what it points at: down from above, or up from below.
GameObject& Hint(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position, const char* message,
                 bool pointsUp) {
  // The pivot sits on the edge the arrow grows from, so `position` marks that edge and the bubble
  // extends away from the target: downwards when it points up, upwards when it points down.
  const glm::vec2 pivot{0.5f, pointsUp ? 1.0f : 0.0f};
  RectTransform& hint = Rect(name, parent, anchor, anchor, pivot, position, {400, 92});
  AddImage(hint, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced).setBorderScale(0.6f);
  Label(hint.transform(), "Message", {0, 2}, {370, 76}, message, 36, kRibbon, Color::Clear());
  const glm::vec2 edge{0.5f, pointsUp ? 1.0f : 0.0f};
  // The arrow starts 10 units inside the bubble, so no gap shows, and reaches 54 beyond it. For
  // the purchase hint the bubble's lower edge is at 170 + 120 + 105 + 30 = 425; the arrow's box
  // runs from 435 down to 371, across the button's top edge at 395.
  RectTransform& arrow = Rect("Arrow", hint.transform(), edge, edge, {0.5f, pointsUp ? 0.0f : 1.0f},
                              {0, pointsUp ? -10.0f : 10.0f}, {90, 64});
  // The text is aligned to the side nearest the bubble, which keeps the arrow attached even though
  // its box is taller than the glyph may be.
  AddText(arrow, pointsUp ? "\xE2\x96\xB2" : "\xE2\x96\xBC", 64, Color::White(),
          pointsUp ? TextAnchor::LowerCenter : TextAnchor::UpperCenter);
  // Hints start hidden; the board receives them through tutorialItems and decides when they
  // appear.
  hint.gameObject().SetActive(false);
  return hint.gameObject();
}

// Answers the hint that points at the purchase button.
GameObject& BuildBottomRow(Transform& content, MergeManager& board) {
  // Stretches across the screen and rests on the banner's space: it covers 170 to 410 above the
  // bottom edge.
  RectTransform& row = Rect("BottomRow", content, {0, 0}, {1, 0}, {0.5f, 0}, {0, kBannerHeight}, {0, 240});
  auto press = [&board](GameObject& sender) { board.ButtonHandler(sender); };
  // The shared place of four buttons: buy, claim, video and ticket. They lie exactly on top of
  // each other, so the board must show one at a time. With the battle button at +262 and both 490
  // wide, a gap of 34 units stays between the two sides.
  const glm::vec2 buy{-262, 0};

  board.purchaseBtn = &FaceButton("PurchaseBtn", row.transform(), {0.5f, 0.5f}, buy, kBottomButtonSize,
                                  Color::Hex(0x3fd16b), press);
  Transform& purchase = board.purchaseBtn->transform();
  RectTransform& mini = Rect("Card", purchase, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 8}, {150, 170});
  AddImage(mini, Sprites::RoundedPanel(), kCardFace, ImageType::Sliced).setBorderScale(0.5f);
  RectTransform& miniAvatar = Rect("Avatar", mini.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {130, 130});
  // Left without a sprite until the board knows which card is for sale.
  board.purchaseBtnAvatar = &AddImage(miniAvatar, nullptr, Color::White());
  board.purchaseBtnAvatar->setPreserveAspect(true);
  Label(purchase, "Caption", {80, 44}, {280, 80}, "BUY", 64, Color::White(), Color::Hex(0x17663a, 0.85f));
  IconAt(purchase, Icon::GoldCoin, {-20, -42}, 62);
  board.purchaseCostTxt = &Label(purchase, "PurchaseCostTxt", {100, -40}, {210, 70}, "0", 52, Color::White(),
                                 Color::Hex(0x17663a, 0.85f));

  // Stands in the buying button's place while a card is waiting to be collected, hence its own
  // avatar and no price.
  board.claimBtn = &FaceButton("ClaimBtn", row.transform(), {0.5f, 0.5f}, buy, kBottomButtonSize,
                               Color::Hex(0x2f8cff), press);
  Transform& claim = board.claimBtn->transform();
  RectTransform& claimCard = Rect("Card", claim, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 8}, {150, 170});
  AddImage(claimCard, Sprites::RoundedPanel(), kCardFace, ImageType::Sliced).setBorderScale(0.5f);
  RectTransform& claimAvatar =
      Rect("Avatar", claimCard.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {130, 130});
  board.claimBtnAvatar = &AddImage(claimAvatar, nullptr, Color::White());
  board.claimBtnAvatar->setPreserveAspect(true);
  Label(claim, "Caption", {80, 30}, {280, 80}, "CLAIM", 60, Color::White(), Color::Hex(0x12407a, 0.85f));
  Label(claim, "Note", {80, -44}, {280, 56}, "WAITING CARD", 32, Color::White(), Color::Hex(0x12407a, 0.85f));

  board.purchaseRvBtn = &FaceButton("PurchaseRvBtn", row.transform(), {0.5f, 0.5f}, buy, kBottomButtonSize, kVideo,
                                    press);
  Transform& video = board.purchaseRvBtn->transform();
  IconAt(video, Icon::Video, {-150, 6}, 120);
  // The ready and loading captions are two full-size layers over the same button, to be swapped by
  // activating one and hiding the other. The video icon belongs to neither, so it stays in both
  // cases.
  RectTransform& ready = Rect("PurchaseRVBtnLabel", video, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(ready.transform(), "Caption", {80, 30}, {280, 80}, "FREE CARD", 50, Color::White(), Color::Hex(0x4a1a8c, 0.85f));
  Label(ready.transform(), "Note", {80, -44}, {280, 56}, "WATCH A VIDEO", 30, Color::White(), Color::Hex(0x4a1a8c, 0.85f));
  board.purchaseRVBtnLabel = &ready.gameObject();
  RectTransform& loading = Rect("PurchaseRVBtnLoading", video, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(loading.transform(), "Caption", {80, 0}, {280, 80}, "LOADING...", 44, Color::White(), Color::Hex(0x4a1a8c, 0.85f));
  board.purchaseRVBtnLoading = &loading.gameObject();

  board.purchaseTicketBtn = &FaceButton("PurchaseTicketBtn", row.transform(), {0.5f, 0.5f}, buy, kBottomButtonSize,
                                        kTicket, press);
  Transform& ticket = board.purchaseTicketBtn->transform();
  IconAt(ticket, Icon::Ticket, {-150, 6}, 120);
  Label(ticket, "Caption", {80, 30}, {280, 80}, "FREE CARD", 50, Color::White(), Color::Hex(0x0e4c6e, 0.85f));
  Label(ticket, "Note", {80, -44}, {280, 56}, "USE A TICKET", 30, Color::White(), Color::Hex(0x0e4c6e, 0.85f));

  // No pointer to this button is stored in the board, so its handler has just the sender object to
  // recognise it by.
  Button& battle = FaceButton("BattleBtn", row.transform(), {0.5f, 0.5f}, {262, 0}, kBottomButtonSize,
                              Color::Hex(0xff6a2b), press);
  Label(battle.transform(), "Label", {0, 8}, {440, 150}, "BATTLE", 96, Color::White(), Color::Hex(0x8a2a00, 0.9f));

  // Over the purchase button, its arrow on the button's top edge.
  return Hint(content, "PurchaseHint", {0.5f, 0}, {buy.x + 40, kBannerHeight + 120 + kBottomButtonSize.y * 0.5f + 30},
              "TAP TO BUY A CARD", false);
}
}  // namespace

// Builds the whole board under `root` and links it both ways with the controller. The header's gem
// collector and the controller's mini map and camera must be set beforehand, because they are read
// once here. The board is returned still inactive.
MergeManager& BuildMergeBoard(Transform& root, UIController& controller, const EarningsHeader& header) {
  RectTransform& rootRect = Stretch("MergeManager", root);
  GameObject& boardObject = rootRect.gameObject();
  // Asleep while it is put together: the board lays itself out each time it is shown.
  boardObject.SetActive(false);
  MergeManager& board = boardObject.AddComponent<MergeManager>();
  board.earningCollector = header.gemCollector;
  board.miniMap = controller.miniMap;
  board.mainCamera = controller.mainCamera;
  controller.mergeManager = &boardObject;

  // Holds the board proper. The award area and the fader are its siblings, created later, so they
  // lie over it and do not vanish when the content is hidden.
  RectTransform& content = Stretch("Content", rootRect.transform());
  board.content = &content.gameObject();
  // The backdrop takes every touch the board's controls do not, so none reaches the arena.
  AddImage(Stretch("Backdrop", content.transform()), BackdropSprite(), Color::White()).setRaycastTarget(true);

  board.previewArea = &Rect("PreviewArea", content.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -kHeaderHeight},
                            {0, kPreviewHeight});
  board.preview = &MergePreview::Build(*board.previewArea, controller.mainCamera);

  // Hangs from the top edge, 170 + 700 = 870 units down, directly below the preview.
  RectTransform& panel = Rect("SlotPanel", content.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                              {0, -(kHeaderHeight + kPreviewHeight)}, kPanelSize);
  AddImage(panel, Sprites::RoundedPanel(), Color::Hex(0x2a1d78, 0.78f), ImageType::Sliced).setBorderScale(0.9f);
  // Leaves 976 by 560 for the cards. The shift of 14 makes the upper margin 54 and the lower one
  // 26, because the level ribbon reaches 48 units down into the panel.
  board.slotArea = &Rect("SlotArea", panel.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -14}, {-44, -80});
  board.slotContainer =
      &Rect("Slots", board.slotArea->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kSlotSize);

  // Makes enough slots for the most generous setting, so a change of settings finds its slots
  // ready: limits of 6 and 10 give 10, while 4 and 6 still give 8. Gamification has to exist by
  // now for its settings to count; without it the default stands.
  int slotCount = kDefaultSlotCount;
  if (const Gamification* game = Gamification::Instance())
    for (const GameSettings& settings : game->gameSettingsLib) slotCount = std::max(slotCount, settings.maxSlotCount);
  for (int i = 0; i < slotCount; ++i) {
    MergeSlot& slot = BuildSlot("Slot" + std::to_string(i), board.slotContainer->transform());
    // The index equals the slot's position in board.slots, so either one leads to the other. Keep
    // the numbering and the push_back in step.
    slot.index = i;
    slot.gameObject().SetActive(false);
    board.slots.push_back(&slot);
  }
  // The merge hint below repeats this 24 as a plain number in its position, so change both
  // together.
  board.spacing = {24, 24};
  board.slotSize = kSlotSize;
  // Under the first two cards, which the first merge joins.
  GameObject& mergeHint = Hint(board.slotContainer->transform(), "MergeHint", {0.5f, 0.5f},
                               {-(kSlotSize.x + 24) * 0.5f, -kSlotSize.y * 0.5f - 4}, "DRAG ONTO ITS TWIN", true);
  // Created after the slots and the hint in the same container, so it draws over them and shares
  // their coordinates and any scale the container gets.
  board.dragSlot = &BuildDragSlot(board.slotContainer->transform());

  // The level of the creature above, on a ribbon over the panel's top edge.
  RectTransform& ribbon = Rect("LevelRibbon", panel.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {400, 96});
  AddImage(ribbon, Sprites::Button(), kRibbon, ImageType::Sliced).setBorderScale(0.8f);
  board.characterLevelTxt = &Label(ribbon.transform(), "CharacterLevelTxt", {0, 4}, {360, 80}, "LEVEL 1", 58,
                                   Color::White(), Color::Hex(0x2a1470, 0.85f));
  board.autoMergeArea =
      &Rect("AutoMergeArea", panel.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-80, 10}, {170, 170});

  GameObject& purchaseHint = BuildBottomRow(content.transform(), board);
  // The position in this list is what tells the hints apart: buying first, merging second.
  board.tutorialItems = {&purchaseHint, &mergeHint};

  // Outside the content and spanning the full board, so that what is put here can cover the header
  // space, the panel and the bottom row together.
  board.awardArea = &Stretch("AwardArea", rootRect.transform());

  // Created last so that it covers the awards as well as the content.
  RectTransform& faderRect = Stretch("Fader", rootRect.transform());
  Image& faderImage = AddImage(faderRect, Sprites::White(), Color::Hex(0x0b0620, 0));
  faderImage.setRaycastTarget(true);
  PopUpFader& fader = faderRect.gameObject().AddComponent<PopUpFader>();
  fader.image = &faderImage;
  // The board is the fader's handler, so the fader reports to it.
  fader.handler = &board;
  board.fader = &faderRect.gameObject();
  // It must start inactive: its image is fully transparent yet takes touches, so an active fader
  // would block the board without being seen.
  faderRect.gameObject().SetActive(false);
  return board;
}

}  // namespace Quillon::ScreenParts
