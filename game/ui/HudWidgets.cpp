/*
 * Assembles the match screen's widgets from rectangles, images and texts, and hands the created
 * parts to each widget's component through its public fields. Power bars come from one shared
 * routine, which a flag turns into the player's gold bar or an opponent's. Widgets made in numbers
 * (opponents' bars, feed lines, point labels) are wrapped as a Prefab around a routine that fills
 * a given root; the others are built at once under the parent. The components hold pointers to the
 * parts, so a part must not be destroyed while its widget is in use.
 */
#include "game/ui/HudWidgets.h"

#include "game/ui/Announce.h"
#include "game/ui/AnnounceManager.h"
#include "game/ui/CollectibleLabel.h"
#include "game/ui/CollectibleLabelManager.h"
#include "game/ui/GameSprites.h"
#include "game/ui/HudSprites.h"
#include "game/ui/MatchAlert.h"
#include "game/ui/PowerBar.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {

// Shared dark tone of panels and outlines; each use picks its own alpha.
const Color kInk = Color::Hex(0x141a3d);
constexpr float kPowerBarScale = 1.4f;

// The bar's parts in its own units: the badge overlaps the background's left end; the
// fill runs inside the background and the bonus icon sits where a widened background
// reaches.
constexpr float kBadgeSize = 50;
constexpr float kBackgroundLeft = 40;
constexpr float kBackgroundWidth = 115;
constexpr float kBackgroundHeight = 34;
constexpr float kFillInset = 3;
constexpr float kIconSize = 44;
// Room for the background at its widened length, so the row needs no resizing when a bonus comes.
constexpr float kBarWidth = kBackgroundLeft + PowerBar::kBackgroundWidthWithBonus;

// Fills an empty root with one bar. The scale sits on the root, so every measure below is in
// unscaled units; 10 units here come out as 14 on the canvas.
void BuildPowerBarParts(GameObject& root, bool playersOwn) {
  RectTransform& rt = RectOf(root);
  rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.setPivot({0.5f, 0});
  rt.setSizeDelta({kBarWidth + 20, 96});
  rt.setLocalScale({kPowerBarScale, kPowerBarScale, 1});
  PowerBar& bar = root.AddComponent<PowerBar>();
  bar.rt = &rt;

  // Stretched across the root's top and 60 units wider, so a long nickname can reach 30 past each
  // side before best fit shrinks it from 28 towards 16.
  RectTransform& name = Rect("Nickname", root.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {60, 40});
  Text& nickname = AddText(name, "", 28, playersOwn ? Color::Hex(0xffe46b) : Color::White());
  nickname.setOutline(kInk.WithAlpha(0.85f), 3.5f);
  nickname.setBestFit(true, 16);
  bar.nicknameTxt = &nickname;

  // The bar row, left-aligned so the widened background grows to the right only.
  RectTransform& row = Rect("Bar", root.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 4}, {kBarWidth, 52});
  // Anchor and pivot are both at the left middle, so a change of width moves the right end alone.
  RectTransform& background = Rect("Background", row.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                   {kBackgroundLeft, 0}, {kBackgroundWidth, kBackgroundHeight});
  AddImage(background, Sprites::RoundedPanel(), kInk.WithAlpha(0.78f), ImageType::Sliced).setBorderScale(0.22f);
  bar.background = &background;
  if (playersOwn) {
    // A child stretched over the background with 8 extra units: it stands out 4 on each side and
    // follows when the background widens.
    RectTransform& frame =
        Rect("Frame", background.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {8, 8});
    AddImage(frame, Sprites::RoundedFrame(), Color::Hex(0xffc21a), ImageType::Sliced).setBorderScale(0.25f);
  }
  // Starts at zero width, growing from its left pivot. Its height is 34 - 2 * 3 = 28, which leaves
  // the same inset above and below.
  RectTransform& fill = Rect("Fill", background.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kFillInset, 0},
                             {0, kBackgroundHeight - 2 * kFillInset});
  const PowerColor fillColor = playersOwn ? PowerColor::Player : PowerColor::Neutral;
  // The sprite brings its own colours, so the tint stays white; another tint would multiply into
  // them.
  bar.fillImage = &AddImage(fill, HudSprites::Fill(fillColor), Color::White(), ImageType::Sliced);
  bar.fillImage->setBorderScale(0.6f);
  bar.fill = &fill;

  // The label keeps to the background's own length whether or not the icon shows.
  RectTransform& label = Rect("Collection", row.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                              {kBackgroundLeft + 12, 1}, {kBackgroundWidth - 16, kBackgroundHeight});
  Text& collection = AddText(label, "", 22, Color::White());
  collection.setOutline(kInk.WithAlpha(0.9f), 2.5f);
  collection.setBestFit(true, 12);
  bar.collectionsTxt = &collection;

  // Centred in the stretch between the background's normal end at 155 and the row's right end,
  // then drawn 2 units back to the left.
  RectTransform& icon = Rect("BonusIcon", row.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f},
                             {kBackgroundLeft + kBackgroundWidth + (kBarWidth - kBackgroundLeft - kBackgroundWidth) / 2 - 2, 0},
                             {kIconSize, kIconSize});
  // The dim copy comes before the mask, so it lies behind the bright one and shows through
  // wherever the mask has cut that away.
  RectTransform& dim = Rect("Empty", icon.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& dimImage = AddImage(dim, GameSprites::IconSprite(Icon::Speed), Color(0.16f, 0.18f, 0.32f, 0.9f));
  dimImage.setPreserveAspect(true);
  // The mask shrinks from the top as the bonus runs out; the bright icon inside stays put.
  RectTransform& mask = Rect("Mask", icon.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {kIconSize, kIconSize});
  mask.gameObject().AddComponent<Mask>().setShowMaskGraphic(false);
  // Fixed to the mask's bottom with a size of its own instead of stretched; stretching would
  // squash the picture as the mask gets lower.
  RectTransform& full = Rect("Icon", mask.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {kIconSize, kIconSize});
  Image& fullImage = AddImage(full, GameSprites::IconSprite(Icon::Speed), Color::White());
  fullImage.setPreserveAspect(true);
  bar.bonusIcon = &icon.gameObject();
  bar.bonusIconMask = &mask;
  // Both pictures need the same sprite at any time, or the dim and bright shapes would not line
  // up; they start with the first entry of bonusIconSprites.
  bar.bonusIconImages = {&dimImage, &fullImage};
  bar.bonusIconSprites = {GameSprites::IconSprite(Icon::Speed), GameSprites::IconSprite(Icon::Shield)};
  icon.gameObject().SetActive(false);

  // Centred at x = 27, so it covers 2 to 52 and overlaps the background, which begins at 40, by 12
  // units. Being added last in the row, it is drawn over it.
  RectTransform& badge = Rect("Badge", row.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {kBadgeSize / 2 + 2, 0},
                              {kBadgeSize, kBadgeSize});
  bar.badgeImage = &AddImage(badge, HudSprites::Badge(playersOwn ? PowerColor::Player : PowerColor::Neutral),
                             Color::White());
  RectTransform& level = Rect("Level", badge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 1}, {-8, -8});
  Text& levelText = AddText(level, "1", 26, Color::White());
  levelText.setOutline(kInk.WithAlpha(0.7f), 2.5f);
  levelText.setBestFit(true, 12);
  bar.leveltTxt = &levelText;

  if (!playersOwn) {
    // Pushed in the order of the enum's values, so PowerColor 0 to 2 can index both lists. The
    // player's bar leaves them empty.
    for (PowerColor color : {PowerColor::Weaker, PowerColor::Neutral, PowerColor::Stronger}) {
      bar.enemyBadgeSprites.push_back(HudSprites::Badge(color));
      bar.enemyFillSprites.push_back(HudSprites::Fill(color));
    }
  }
}

// Fills a root with one feed line. Anchor and pivot are both at the bottom left, so a line's
// position is the offset of its own corner from the parent's.
void BuildAnnounceParts(GameObject& root) {
  RectTransform& rt = RectOf(root);
  rt.setAnchors({0, 0}, {0, 0});
  rt.setPivot({0, 0});
  rt.setSizeDelta({760, 60});
  Announce& announce = root.AddComponent<Announce>();
  AddImage(rt, Sprites::RoundedPanel(), kInk.WithAlpha(0.6f), ImageType::Sliced).setBorderScale(0.4f);
  RectTransform& accent = Rect("Accent", rt.transform(), {0, 0}, {0, 1}, {0, 0.5f}, {8, 0}, {8, -18});
  AddImage(accent, Sprites::RoundedPanel(), Color::Hex(0xffc21a), ImageType::Sliced).setBorderScale(0.08f);
  // 52 units narrower than the line and moved right by 14, it runs from x = 40 to 748 of 760:
  // clear of the accent, which ends at 16, with 12 units left at the far end.
  RectTransform& label = Rect("Label", rt.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {14, 1}, {-52, 0});
  Text& text = AddText(label, "", 36, Color::White(), TextAnchor::MiddleLeft);
  text.setShadow(Color(0.02f, 0.02f, 0.12f, 0.7f), {0, -3});
  text.setBestFit(true, 20);
  announce.labelTxt = &text;
  announce.colors = {Color::Hex(0xff4f6d), Color::Hex(0xffd23f), Color::Hex(0x9ff0ff)};
}

void BuildLabelParts(GameObject& root) {
  RectTransform& rt = RectOf(root);
  rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.setPivot({0.5f, 0});
  rt.setSizeDelta({220, 80});
  CollectibleLabel& label = root.AddComponent<CollectibleLabel>();
  // The text sits on the root itself, so moving or scaling the label's object acts on it directly.
  Text& text = AddText(rt, "+1", 60, Color::Hex(0xfff27a));
  text.setOutline(Color::Hex(0x7a3d00), 5);
  text.setShadow(Color(0.1f, 0.05f, 0, 0.45f), {0, -5});
  label.labelTxt = &text;
}

}  // namespace

Prefab BuildPowerBarTemplate() {
  // Prefab's routine takes the root alone, so the lambda settles the flag for opponents.
  return Prefab("PowerBar", [](GameObject& root) { BuildPowerBarParts(root, false); });
}

PowerBar& BuildPlayerPowerBar(Transform& parent) {
  GameObject& root = GameObject::Create("PlayerPowerBar", &parent);
  // Built asleep: the bar remembers its sizes when it first wakes, with its parts in place.
  root.SetActive(false);
  BuildPowerBarParts(root, true);
  root.SetActive(true);
  // The lookup cannot come back null: the parts routine adds a PowerBar in every case.
  return *root.GetComponent<PowerBar>();
}

MatchAlert& BuildMatchAlert(Transform& parent) {
  RectTransform& rt = Rect("MatchAlert", parent, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 300}, {0, 190});
  MatchAlert& alert = rt.gameObject().AddComponent<MatchAlert>();
  // The banner's own object stays active: hiding the content must not stop its routine.
  RectTransform& content = Rect("Content", rt.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The glow is created before the band and the lines so that it lies behind them. These pictures
  // are all plain white, which lets a theme's colour show unchanged as their tint.
  RectTransform& glow = Rect("Glow", content.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1100, 420});
  alert.glows.push_back(&AddImage(glow, Sprites::SoftCircle(), Color::White()));
  RectTransform& band = Rect("Band", content.transform(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 150});
  alert.backgrounds.push_back(&AddImage(band, Sprites::White(), Color::White()));
  // The band is 150 high, so ±75 puts a line on each of its edges; at 8 units thick, a line lies
  // half inside and half outside.
  for (const float y : {75.0f, -75.0f}) {
    RectTransform& line = Rect("Line", content.transform(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, y}, {0, 8});
    alert.lines.push_back(&AddImage(line, Sprites::White(), Color::White()));
  }
  RectTransform& label = Rect("Label", content.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-80, -30});
  Text& text = AddText(label, "", 84, Color::White());
  text.setOutline(kInk.WithAlpha(0.9f), 7);
  text.setShadow(Color(0.02f, 0.02f, 0.12f, 0.5f), {0, -7});
  text.setBestFit(true, 40);
  alert.labelTxt = &text;
  alert.content = &content.gameObject();
  // Each theme pairs its key with a strong colour and a pale one; a new MatchAlertColor needs an
  // entry here to have colours.
  alert.themes = {
      {MatchAlertColor::Red, Color::Hex(0xe0123f), Color::Hex(0xffb3c1)},
      {MatchAlertColor::Green, Color::Hex(0x17b34a), Color::Hex(0xb8ffc9)},
      {MatchAlertColor::Blue, Color::Hex(0x1f6fe0), Color::Hex(0xb5dcff)},
      {MatchAlertColor::Yellow, Color::Hex(0xe8a400), Color::Hex(0xfff1a8)},
      {MatchAlertColor::Purple, Color::Hex(0x8a2be2), Color::Hex(0xe3c2ff)},
  };
  // Hidden only after the component has all its parts.
  content.gameObject().SetActive(false);
  return alert;
}

AnnounceManager& BuildAnnounceManager(Transform& parent) {
  RectTransform& rt = Rect("AnnounceManager", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
  AnnounceManager& manager = rt.gameObject().AddComponent<AnnounceManager>();
  manager.announceTemplate = Prefab("Announce", BuildAnnounceParts);
  return manager;
}

CollectibleLabelManager& BuildCollectibleLabelManager(Transform& parent, Camera& camera, RectTransform& root) {
  RectTransform& rt = Rect("CollectibleLabels", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  CollectibleLabelManager& manager = rt.gameObject().AddComponent<CollectibleLabelManager>();
  // Camera and root are kept by address, so both must outlive the manager's use of them.
  manager.camera = &camera;
  manager.canvasRt = &root;
  manager.labelTemplate = Prefab("CollectibleLabel", BuildLabelParts);
  return manager;
}

}  // namespace Quillon
