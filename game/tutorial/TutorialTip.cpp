/*
 * Decides once, from the stored bits, whether a hint shows, and hides it when marked.
 */
#include "game/tutorial/TutorialTip.h"

#include "platform/scene/GameObject.h"

namespace Quillon {

void TutorialTip::Check() {
  if (didCheck) return;
  didCheck = true;
  // Kind 4 with 3 stored leaves 4, so it shows.
  const int unseen = static_cast<int>(type) & ~Config::tutorialTip();
  isActive = unseen != 0;
  gameObject().SetActive(isActive);
}

void TutorialTip::MarkShown() {
  Config::MarkTutorialTipShown(type);
  isActive = false;
  gameObject().SetActive(false);
}

}  // namespace Quillon
