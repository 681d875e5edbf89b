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
}  // namespace

void CharacterCard::Build(const SpritePtr& sprite, int level) {
  level_ = level;
  if (characterImage) characterImage->setSprite(sprite);
  const Gamification* game = Gamification::Instance();
  if (nameTxt) nameTxt->setText(game ? game->GetCharacterName(level) : "");
  if (levelTxt) levelTxt->setText("LV " + std::to_string(level));
}

void CharacterCard::SetUnlocked(bool unlocked) {
  unlocked_ = unlocked;
  if (lockedCover) lockedCover->SetActive(!unlocked);
  if (characterImage) characterImage->setColor(unlocked ? Color::White() : Color(0.15f, 0.12f, 0.25f, 1));
}

CharacterCard& CharacterCard::Create(Transform& parent) {
  RectTransform& card = Rect("CharacterCard", parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {kWidth, kHeight});
  AddImage(card, Sprites::RoundedPanel(), kFrame, ImageType::Sliced).setBorderScale(0.5f);
  RectTransform& face = Rect("Face", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-14, -14});
  AddImage(face, Sprites::RoundedPanel(), kFace, ImageType::Sliced).setBorderScale(0.45f);
  CharacterCard& widget = card.gameObject().AddComponent<CharacterCard>();

  RectTransform& picture = Rect("Picture", card.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -22}, {200, 200});
  widget.characterImage = &AddImage(picture, Sprites::White(), Color::White());
  widget.characterImage->setPreserveAspect(true);
  widget.nameTxt = &AddText(Rect("Name", card.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 62}, {-24, 48}), "", 34,
                            kInk, TextAnchor::MiddleCenter);
  widget.nameTxt->setBestFit(true, 20);
  RectTransform& pill = Rect("Level", card.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {130, 44});
  AddImage(pill, Sprites::RoundedPanel(), kFrame, ImageType::Sliced).setBorderScale(0.3f);
  widget.levelTxt = &AddText(Rect("Label", pill.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "", 28,
                             Color::White(), TextAnchor::MiddleCenter);

  RectTransform& cover = Rect("Locked", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-14, -14});
  AddImage(cover, Sprites::RoundedPanel(), Color(0.1f, 0.08f, 0.2f, 0.45f), ImageType::Sliced).setBorderScale(0.45f);
  RectTransform& lock = Rect("Lock", cover.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {110, 110});
  AddImage(lock, GameSprites::IconSprite(Icon::Lock), Color::White()).setPreserveAspect(true);
  widget.lockedCover = &cover.gameObject();
  return widget;
}

}  // namespace Quillon
