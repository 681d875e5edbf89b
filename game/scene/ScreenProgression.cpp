/*
 * Lays out the common frame of the progress screens and starts the two builders that fill it.
 * BuildListScreen assembles a hidden full-screen object and hands back pointers to the parts a
 * caller still has to wire; the achievements and league builders then put their list controller on
 * its root and give it the scroll and content rectangles. The pop-up container must already stand
 * under the same parent, because the frame takes its place in the drawing order from it.
 */
#include "game/scene/ScreenProgression.h"

#include <algorithm>

#include "game/ui/GameSprites.h"
#include "game/ui/PopUpViewParts.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon::ScreenParts {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {
// Under the header's counters, over the menu's bottom edge.
constexpr glm::vec2 kCardSize{1000, 1600};
// Measured from the screen's centre with y pointing up: the 1600 high card reaches from 710 above
// the centre to 890 below it.
constexpr float kCardY = -90;
}  // namespace

ListScreen BuildListScreen(Transform& root, Transform& popUps, const char* name, const char* title, Color ribbonColor) {
  ListScreen screen;
  RectTransform& rect = Rect(name, root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Inactive before anything is added, so a controller put on the root later gets its fields
  // before it can wake.
  rect.gameObject().SetActive(false);
  // Under the pop-ups, which open over it.
  rect.transform().SetSiblingIndex(popUps.GetSiblingIndex());
  screen.root = &rect.gameObject();
  // The backdrop covers the screen and takes raycasts, so taps beside the card do not reach what
  // lies beneath.
  RectTransform& backdrop = Rect("Backdrop", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddImage(backdrop, Sprites::VerticalGradient(), Color::Hex(0x2a1a6e, 0.94f)).setRaycastTarget(true);

  RectTransform& card = Rect("Card", rect.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kCardY}, kCardSize);
  Image& face = AddImage(card, Sprites::RoundedPanel(), PopUpLook::kCard, ImageType::Sliced);
  face.setBorderScale(0.8f);
  face.setRaycastTarget(true);
  screen.card = &card;

  // Centred on the card's top edge: 64 of its 128 units stand above the card and 64 reach into it.
  RectTransform& ribbon = Rect("Title", card.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {640, 128});
  AddImage(ribbon, Sprites::Button(), ribbonColor, ImageType::Sliced);
  Text& label = AddText(Rect("Label", ribbon.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-40, 0}), title, 64,
                        Color::White());
  label.setOutline(ribbonColor.Scaled(0.45f).WithAlpha(0.9f), 5);
  label.setShadow(Color(0, 0, 0, 0.3f), {0, -5});
  label.setBestFit(true, 36);

  RectTransform& close = Rect("CloseBtn", card.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-36, -36}, {124, 124});
  Image& closeFace = AddImage(close, Sprites::Circle(), PopUpLook::kRed);
  // The empty handler does nothing by itself and ListScreen carries no pointer to this button, so
  // code that reacts to it must reach it through the hierarchy; keep its name.
  UiBuild::MakeButton(close, closeFace, [] {});
  RectTransform& cross = Rect("Icon", close.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84});
  AddImage(cross, GameSprites::IconSprite(Icon::Close), Color::White()).setPreserveAspect(true);

  // Stretched to the card less 56 by 170, then lowered by 30: 944 by 1430, with 115 free at the
  // top, which clears the ribbon's 64, and 55 at the bottom.
  RectTransform& view = Rect("ListView", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -30}, {-56, -170});
  // As a raycast target, the well lets a drag that starts between two items still scroll. Its
  // graphic also gives the mask its shape.
  AddImage(view, Sprites::RoundedPanel(), PopUpLook::kWell, ImageType::Sliced).setRaycastTarget(true);
  view.gameObject().AddComponent<Mask>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  // As wide as the view but without height at first; the pivot at the top makes it grow downwards.
  RectTransform& content = Rect("Items", view.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  scroll.setContent(&content);
  scroll.setViewport(&view);
  screen.scroll = &scroll;
  screen.content = &content;
  return screen;
}

void BuildProgressionScreens(Transform& root, Transform& popUps, UIController& controller, const EarningsHeader& header) {
  BuildAchievementScreens(root, popUps, controller, header);
  BuildLeagueScreen(root, popUps, controller);
}

}  // namespace Quillon::ScreenParts
