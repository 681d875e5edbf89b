/*
 * Supplies the shared building blocks from which pop-ups are put together. MakePopUp creates the
 * hidden root with its PopUp, MakeCard adds the panel, and the button, label and icon helpers fill
 * it. FinishPopUp adds the fader and belongs at the end, so that it covers everything else. Clicks
 * from the buttons made here all reach PopUp::ButtonHandler with the clicked object as sender. The
 * helpers return references to objects that live in the scene tree, so callers keep pointers to
 * them and do not own them.
 */
#include "game/ui/PopUpViewParts.h"

#include "game/ui/EarningCollector.h"
#include "game/ui/PopUp.h"
#include "game/ui/PopUpFader.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon::PopUpLook {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

PopUp& MakePopUp(Transform& container, const char* name, int type, bool closesOnBackdrop) {
  RectTransform& root = Rect(name, container, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Hidden before its PopUp exists, so that building it runs no opening steps.
  root.gameObject().SetActive(false);
  PopUp& popUp = root.gameObject().AddComponent<PopUp>();
  popUp.type = static_cast<PopUpType>(type);
  // The backdrop's name matters when it closes the pop-up: SpecialOfferButton, for one, compares
  // against CloseBackgroundBtn.
  RectTransform& backdrop = Rect(closesOnBackdrop ? "CloseBackgroundBtn" : "Backdrop", root.transform(), {0, 0},
                                 {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& dim = AddImage(backdrop, Sprites::White(), Color::Hex(0x120b2e, 0.72f));
  dim.setRaycastTarget(true);  // the screen behind takes no taps while a pop-up is open
  if (closesOnBackdrop) {
    // The callback is left empty because the work is done by the listener below, which receives
    // the sender. It holds popUp by reference, which fits because the button sits under the
    // pop-up's own object.
    Button& button = UiBuild::MakeButton(backdrop, dim, [] {});
    // A full-screen button should not shrink or change colour when pressed.
    button.setPressedScale(1);
    button.setPressedColor(Color::White());
    button.onClick().AddListener([&popUp](GameObject& sender) { popUp.ButtonHandler(sender); });
  }
  return popUp;
}

RectTransform& MakeCard(PopUp& popUp, glm::vec2 size, float y, const char* title) {
  RectTransform& card = Rect("Content", popUp.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, size);
  Image& face = AddImage(card, Sprites::RoundedPanel(), kCard, ImageType::Sliced);
  face.setBorderScale(0.8f);
  face.setRaycastTarget(true);  // a tap on the card is not a tap on the backdrop
  // The part that StartFadeEvent hides behind the fade; the backdrop and the fader stay outside
  // it.
  popUp.content = &card.gameObject();

  // Centred on the card's top edge, so half of its 128 units stand above the card. The width
  // leaves 60 units free at each side up to a limit of 680: a card 960 wide gets 680, one 700 wide
  // gets 580.
  RectTransform& ribbon = Rect("Title", card.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0},
                               {std::min(size.x - 120, 680.0f), 128});
  AddImage(ribbon, Sprites::Button(), kTitle, ImageType::Sliced);
  Text& label = AddText(Rect("Label", ribbon.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-40, 0}), title, 64,
                        Color::White());
  label.setOutline(Color::Hex(0x2a1470, 0.85f), 5);
  label.setShadow(Color(0, 0, 0, 0.3f), {0, -5});
  label.setBestFit(true, 36);
  return card;
}

// Stacks a shadow, a face and a label under one rect. The object's name tells the buttons apart in
// handlers such as SettingsButton and StartButton, so renaming a button means changing its handler
// too.
Button& MakeBigButton(PopUp& popUp, Transform& parent, const char* name, glm::vec2 position, glm::vec2 size,
                      Color face, const char* caption, float captionSize) {
  RectTransform& rect = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  // Added before the face so that it lies behind it, with 10 units showing below.
  RectTransform& shadow = Rect("Shadow", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -10}, {0, 0});
  AddImage(shadow, Sprites::Button(), face.Scaled(0.7f), ImageType::Sliced);
  RectTransform& faceRect = Rect("Face", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& image = AddImage(faceRect, Sprites::Button(), face, ImageType::Sliced);
  Button& button = UiBuild::MakeButton(rect, image, [] {});
  button.onClick().AddListener([&popUp](GameObject& sender) { popUp.ButtonHandler(sender); });
  Text& label = AddText(Rect("Label", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-40, 0}), caption,
                        captionSize, Color::White());
  // The outline is a darker shade of the face, so it suits whichever colour the caller passes.
  label.setOutline(face.Scaled(0.5f).WithAlpha(0.9f), 5);
  label.setShadow(Color(0, 0, 0, 0.25f), {0, -4});
  label.setBestFit(true, 28);
  return button;
}

// Centred 36 units in from the card's top right corner; at 124 across it reaches 26 units past
// both edges.
Button& MakeCloseButton(PopUp& popUp, RectTransform& card) {
  RectTransform& rect = Rect("CloseBtn", card.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-36, -36}, {124, 124});
  Image& face = AddImage(rect, Sprites::Circle(), kRed);
  Button& button = UiBuild::MakeButton(rect, face, [] {});
  button.onClick().AddListener([&popUp](GameObject& sender) { popUp.ButtonHandler(sender); });
  RectTransform& icon = Rect("Icon", rect.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84});
  AddImage(icon, GameSprites::IconSprite(Icon::Close), Color::White()).setPreserveAspect(true);
  return button;
}

// The position counts from the parent's centre. A caller that needs other anchors has to set them,
// and then the position, on the returned label's rect.
Text& MakeLabel(Transform& parent, const char* name, glm::vec2 position, glm::vec2 size, const char* text,
                float fontSize, Color color, bool outlined) {
  RectTransform& rect = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  Text& label = AddText(rect, text, fontSize, color);
  if (outlined) {
    label.setOutline(Color::Hex(0x2a1470, 0.8f), 5);
    label.setShadow(Color(0, 0, 0, 0.25f), {0, -4});
  }
  return label;
}

// The object is named after its icon, and the picture keeps its proportions inside the square.
RectTransform& MakeIcon(Transform& parent, Icon icon, glm::vec2 position, float size) {
  RectTransform& rect = Rect(IconName(icon), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {size, size});
  AddImage(rect, GameSprites::IconSprite(icon), Color::White()).setPreserveAspect(true);
  return rect;
}

void FinishPopUp(PopUp& popUp) {
  RectTransform& rect = Rect("Fader", popUp.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Switched off before PopUpFader is added, so that its OnEnable does not start a fade during the
  // build.
  rect.gameObject().SetActive(false);
  Image& image = AddImage(rect, Sprites::White(), Color::Hex(0x0b0620, 0));
  // While the fader is shown it catches the taps meant for the buttons beneath it.
  image.setRaycastTarget(true);
  PopUpFader& fader = rect.gameObject().AddComponent<PopUpFader>();
  fader.image = &image;
  // Makes the pop-up the receiver of DidFadeIn and DidFadeOut.
  fader.handler = &popUp;
  popUp.fader = &rect.gameObject();
}

// Creates a collector that pays into the same target as an existing one but starts from its own
// place. Sprites and target are taken once, at build time, so later changes to those fields do not
// carry over.
EarningCollector& MakeCollector(Transform& parent, const char* name, Currency currency, const EarningCollector* like,
                                RectTransform* from) {
  RectTransform& layer = UiBuild::Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  EarningCollector& collector = layer.gameObject().AddComponent<EarningCollector>();
  collector.currency = currency;
  // With no model collector, sprites and target keep their defaults.
  if (like) {
    collector.sprites = like->sprites;
    collector.target = like->target;
  }
  collector.startLocation = from;
  return collector;
}

}  // namespace Quillon::PopUpLook
