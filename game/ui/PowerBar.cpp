/*
 * Writes a creature's values into the widgets of its bar. Any widget may be absent: each setter
 * checks its pointer first. Awake must run before the bonus setters, because it records the built
 * sizes that showing, shrinking and hiding the bonus icon work from. Several setters remember what
 * was last shown, so calling them every frame is cheap.
 */
#include "game/ui/PowerBar.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
constexpr std::size_t kNicknameRoom = 48;

template <class T>
const T* At(const std::vector<T>& list, int index) {
  // Negative indices are ruled out before the cast to an unsigned size, so −1 yields null and the
  // caller keeps its present sprite.
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}
}  // namespace

void PowerBar::Awake() {
  if (!rt) rt = &platform::RectOf(gameObject());
  if (background) backgroundDefaultSize = background->sizeDelta();
  if (bonusIconMask) bonusIconDefaultSize = bonusIconMask->sizeDelta();
  setFillRate(0);
}

void PowerBar::setLevel(int level) {
  // Bars are moved every frame; their texts change only when what they show does.
  if (level == shownLevel_ || !leveltTxt) return;
  shownLevel_ = level;
  leveltTxt->setText(std::to_string(level));
}

void PowerBar::setCollectionLabel(const std::string& label) {
  // Forgetting the pair makes the next setCollection write its text even for the same numbers as
  // before.
  shownCount_ = shownTarget_ = -1;  // said in words of its own
  if (collectionsTxt && collectionsTxt->text() != label) collectionsTxt->setText(label);
}

void PowerBar::setCollection(int count, int target) {
  if (count == shownCount_ && target == shownTarget_) return;
  // The label setter resets the remembered pair to −1, so the new counts are stored after it;
  // stored earlier they would be lost and each call would compose the string again.
  setCollectionLabel(std::to_string(count) + "/" + std::to_string(target));
  shownCount_ = count;
  shownTarget_ = target;
}

void PowerBar::setNicknameLabel(const std::string& nickname) {
  if (!nicknameTxt || nicknameTxt->text() == nickname) return;
  // Room for any nickname: a pooled bar renamed for the next opponent allocates nothing.
  nicknameTxt->reserveText(kNicknameRoom);
  nicknameTxt->setText(nickname);
}

void PowerBar::setPos(glm::vec2 pos) {
  if (rt) rt->setAnchoredPosition(pos);
}

void PowerBar::setPowerLevel(int level) {
  if (level == powerLevel_) return;
  powerLevel_ = level;
  if (const platform::SpritePtr* badge = At(enemyBadgeSprites, level); badge && badgeImage)
    badgeImage->setSprite(*badge);
  // A level outside the list keeps the old sprite, though powerLevel() already reports the new
  // level.
  if (const platform::SpritePtr* sprite = At(enemyFillSprites, level); sprite && fillImage)
    fillImage->setSprite(*sprite);
}

void PowerBar::setBonusType(BonusType type) {
  bonusType_ = type;
  if (type == BonusType::None) {
    HideBonusIcon();
    return;
  }
  setBonusRate(1);
  ShowBonusIcon(type);
}

void PowerBar::ShowBonusIcon(BonusType type) {
  if (background) background->setSizeDelta({kBackgroundWidthWithBonus, background->sizeDelta().y});
  if (const platform::SpritePtr* sprite = At(bonusIconSprites, static_cast<int>(type) - 1))
    for (platform::Image* image : bonusIconImages)
      if (image) image->setSprite(*sprite);
  if (bonusIconMask) bonusIconMask->setSizeDelta(bonusIconDefaultSize);
  if (bonusIcon) bonusIcon->SetActive(true);
}

void PowerBar::HideBonusIcon() {
  if (background) background->setSizeDelta(backgroundDefaultSize);
  if (bonusIcon) bonusIcon->SetActive(false);
}

void PowerBar::setBonusRate(float rate) {
  // Scales the remembered height, not the current one, so repeated calls do not compound: 40 units
  // at rate 0.25 give 10.
  if (bonusIconMask) bonusIconMask->setSizeDelta({bonusIconMask->sizeDelta().x, bonusIconDefaultSize.y * rate});
}

void PowerBar::setFillRate(float rate) {
  // Rate 0.5 gives 69 units and 1 gives 109.
  if (fill) fill->setSizeDelta({FillWidth(rate), fill->sizeDelta().y});
}

}  // namespace Quillon
