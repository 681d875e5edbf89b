/*
 * Lays out a character card in code and switches it between its locked and unlocked looks. Create
 * makes the child objects and hands the widget pointers to the parts that change later. It leaves
 * the texts empty and the picture plain white, so Build has to follow to fill them, and
 * UpdateState to settle the lock. Both skip parts that are null.
 */
#include "game/ui/CharacterCard.h"

#include <string>

#include "game/core/Gamification.h"
#include "game/ui/GameSprites.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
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
const Color kFace = Color::Hex(0xffffff);
const Color kFrame = Color::Hex(0x6c4ad6);
const Color kInk = Color::Hex(0x2b2140);
const Color kLockedFace = Color::Hex(0x9d90c4);
const Color kHalo = Color::Hex(0xefe8ff);
}  // namespace

void CharacterCard::Build(const SpritePtr& sprite, int level) {
  level_ = level;
  if (avatarImage) avatarImage->setSprite(sprite);
  const Gamification* game = Gamification::Instance();
  // Without a Gamification instance the name stays empty, while the level still shows.
  if (nameTxt) nameTxt->setText(game ? game->GetCharacterName(level) : "");
  if (levelTxt) levelTxt->setText("LV " + std::to_string(level));
}

void CharacterCard::UpdateState(bool isUnlocked) {
  unlocked_ = isUnlocked;
  // The default locked colour is black at 0.28 alpha, which tints the picture down to a faint
  // silhouette.
  if (avatarImage) avatarImage->setColor(isUnlocked ? Color::White() : avatarLockedColor);
  if (nameTxt) nameTxt->setEnabled(isUnlocked);
  // Only the face's image goes off, which uncovers the darker Base beneath it.
  if (cardBackground) cardBackground->setEnabled(isUnlocked);
  if (locked) locked->SetActive(!isUnlocked);
}

CharacterCard& CharacterCard::Create(Transform& parent) {
  RectTransform& card = Rect("CharacterCard", parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {kWidth, kHeight});
  AddImage(card, Sprites::RoundedPanel(), kFrame, ImageType::Sliced).setBorderScale(0.5f);
  // Under the face: what a locked card shows where the bright face would be.
  RectTransform& base = Rect("Base", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-14, -14});
  AddImage(base, Sprites::RoundedPanel(), kLockedFace, ImageType::Sliced).setBorderScale(0.45f);
  // Stretched to the card with a size of -14, the face is 256 by 326 on a 270 by 340 card, leaving
  // 7 units of frame on each side. It has the same rectangle as Base, so it hides Base completely
  // while enabled.
  RectTransform& face = Rect("Face", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-14, -14});
  Image& faceImage = AddImage(face, Sprites::RoundedPanel(), kFace, ImageType::Sliced);
  faceImage.setBorderScale(0.45f);
  CharacterCard& widget = card.gameObject().AddComponent<CharacterCard>();
  widget.cardBackground = &faceImage;

  RectTransform& halo = Rect("AvatarBackground", card.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -26},
                             {196, 196});
  widget.avatarBackground = &AddImage(halo, Sprites::Circle(), kHalo);
  // The picture reaches from 22 to 222 below the card's top and the halo from 26 to 222, so both
  // end on the same line.
  RectTransform& picture = Rect("Picture", card.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -22}, {200, 200});
  widget.avatarImage = &AddImage(picture, Sprites::White(), Color::White());
  widget.avatarImage->setPreserveAspect(true);
  // The name starts 62 above the bottom edge, just clear of the level pill, which ends at 16 + 44
  // = 60.
  widget.nameTxt = &AddText(Rect("Name", card.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 62}, {-24, 48}), "", 34,
                            kInk, TextAnchor::MiddleCenter);
  // Lets a long name shrink from 34 towards 20 to fit its box.
  widget.nameTxt->setBestFit(true, 20);
  RectTransform& pill = Rect("Level", card.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {130, 44});
  AddImage(pill, Sprites::RoundedPanel(), kFrame, ImageType::Sliced).setBorderScale(0.3f);
  widget.levelTxt = &AddText(Rect("Label", pill.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "", 28,
                             Color::White(), TextAnchor::MiddleCenter);

  RectTransform& lock = Rect("Locked", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30},
                             {110, 110});
  // The padlock is made last so that it draws over the picture. Its centre is 170 - 30 = 140 below
  // the card's top, within the picture's span.
  AddImage(lock, GameSprites::IconSprite(Icon::Lock), Color::White()).setPreserveAspect(true);
  // The object is kept rather than its image, because UpdateState switches the whole object on and
  // off.
  widget.locked = &lock.gameObject();
  return widget;
}

}  // namespace Quillon
