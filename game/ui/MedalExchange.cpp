/*
 * Builds a medal card in code and wires its parts into a MedalShopSlot, which then fills in the
 * values and handles the taps. The texts and the medal picture set here are only starting values,
 * replaced once the slot starts and redraws. Object names matter as well as pointers, because the
 * slot tells its buttons apart by name.
 */
#include "game/ui/MedalExchange.h"

#include "game/ui/GameSprites.h"
#include "game/ui/MedalShopSlot.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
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
const Color kCard = Color::Hex(0xfff6e6);
const Color kInk = Color::Hex(0x2b2140);

Button& BuildButton(Transform& parent, const char* name, glm::vec2 position, glm::vec2 size, Color face, Icon icon,
                    const char* caption) {
  // Anchor and pivot sit at the middle of the parent's right edge, so a negative x moves the
  // button inward from there.
  RectTransform& rect = Rect(name, parent, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, position, size);
  Image& image = AddImage(rect, Sprites::Button(), face, ImageType::Sliced);
  image.setRaycastTarget(true);
  Button& button = rect.gameObject().AddComponent<Button>();
  button.setTargetGraphic(&image);
  RectTransform& iconRect = Rect("Icon", rect.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {52, 4}, {72, 72});
  AddImage(iconRect, GameSprites::IconSprite(icon), Color::White()).setPreserveAspect(true);
  Text& label = AddText(Rect("Label", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 4}, {-90, 0}), caption, 46,
                        Color::White(), TextAnchor::MiddleCenter);
  label.setOutline(Color(0, 0, 0, 0.35f), 4);
  return button;
}
}  // namespace

MedalShopSlot& BuildMedalShopSlot(Transform& parent, Medal medal, EarningCollector& rubies, glm::vec2 position) {
  // The card stretches across the parent's width, and the -80 makes it 80 narrower than the
  // parent.
  RectTransform& card = Rect("MedalShopSlot", parent, {0, 1}, {1, 1}, {0.5f, 1}, position, {-80, 200});
  AddImage(card, Sprites::RoundedPanel(), kCard, ImageType::Sliced).setBorderScale(0.6f);
  MedalShopSlot& slot = card.gameObject().AddComponent<MedalShopSlot>();
  slot.medal = medal;
  slot.earningCollector = &rubies;
  // The slot picks its picture from this list by the medal's index, so the order has to match that
  // index.
  slot.medalSprites = {GameSprites::IconSprite(Icon::MedalGold), GameSprites::IconSprite(Icon::MedalSilver),
                       GameSprites::IconSprite(Icon::MedalBronze)};

  RectTransform& icon = Rect("MedalIcon", card.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {110, 0}, {150, 150});
  // The first sprite stands in until the slot's Start puts the picture of its own medal here.
  slot.medalIcon = &AddImage(icon, slot.medalSprites[0], Color::White());
  slot.medalIcon->setPreserveAspect(true);
  slot.countTxt = &AddText(Rect("Count", card.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {210, 34}, {330, 70}),
                           "", 52, kInk, TextAnchor::MiddleLeft);
  RectTransform& worth = Rect("Earning", card.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {210, -40}, {300, 64});
  RectTransform& rubyIcon = Rect("Icon", worth.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {60, 60});
  AddImage(rubyIcon, GameSprites::IconSprite(Icon::Ruby), Color::White()).setPreserveAspect(true);
  slot.earningTxt = &AddText(Rect("Amount", worth.transform(), {0, 0}, {1, 1}, {0, 0.5f}, {72, 0}, {-72, 0}), "0",
                             46, Color::Hex(0xd6245a), TextAnchor::MiddleLeft);
  // Claimed rubies are collected from the position of the medal picture.
  slot.collectionStart = &icon;

  // The claim button covers 30 to 280 from the card's right edge and this one begins at 300, which
  // leaves a gap of 20 between them.
  slot.multiplierBtn = &BuildButton(card.transform(), "RubyMultiplierBtn", {-300, 0}, {200, 120},
                                    Color::Hex(0x7a46ec), Icon::Video, "x2");
  // The slot's ButtonHandler compares the sender's name with "ClaimBtn"; under another name the
  // button would click but pay nothing.
  slot.claimBtn = &BuildButton(card.transform(), "ClaimBtn", {-30, 0}, {250, 120}, Color::Hex(0x3fd16b),
                               Icon::Ruby, "CLAIM");
  return slot;
}

}  // namespace Quillon
