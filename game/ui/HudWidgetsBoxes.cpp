/*
 * Builds the name box and the sound manager, the two widgets that take input or make sound. The
 * name box is put together from the back to the front: backdrop, card, title, field, button. Its
 * component comes near the end, once the input and placeholder it points to exist, and the save
 * button is wired last because its action needs that component. The sound manager is one object
 * that carries both the component and its audio source.
 */
#include "game/ui/HudWidgets.h"

#include "game/ui/SoundClips.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UiBuild.h"
#include "game/ui/UsernameBox.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::MakeButton;
using UiBuild::Rect;

UsernameBox& BuildUsernameBox(Transform& parent) {
  RectTransform& screen = Rect("UsernameBox", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Switched off before anything is added, so the box does not flash up and its component has its
  // fields set before it is first shown.
  screen.gameObject().SetActive(false);
  // The dimmed backdrop takes every tap meant for what lies under the box.
  AddImage(screen, Sprites::White(), Color(0.03f, 0.03f, 0.1f, 0.72f)).setRaycastTarget(true);

  // Heights are measured up from the bottom of this 660-unit card: button 50 to 200, rule 215 to
  // 265, field 275 to 405, hint 430 to 540. The ribbon is centred at 650 and rises 55 units above
  // the card. Moving one part means checking these gaps.
  RectTransform& card = Rect("Card", screen.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {900, 660});
  AddImage(card, Sprites::RoundedPanel(), Color::Hex(0xf4f6ff), ImageType::Sliced).setBorderScale(1.2f);
  RectTransform& ribbon = Rect("Title", card.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -10}, {760, 130});
  AddImage(ribbon, Sprites::Button(), Color::Hex(0x4f5bff), ImageType::Sliced).setBorderScale(0.9f);
  Text& title = AddText(Rect("Text", ribbon.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-40, -20}),
                        "YOUR NAME", 64, Color::White());
  title.setOutline(Color::Hex(0x22267a), 5);

  AddText(Rect("Hint", card.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -120}, {-100, 110}),
          "Pick the name your rivals will see", 38, Color::Hex(0x4a5078))
      .setBestFit(true, 24);

  RectTransform& field = Rect("UsernameField", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10},
                              {760, 130});
  Image& fieldFace = AddImage(field, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced);
  fieldFace.setBorderScale(0.8f);
  // The face is what a tap hits; the field needs it to receive focus.
  fieldFace.setRaycastTarget(true);
  RectTransform& fieldFrame = Rect("Frame", field.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {6, 6});
  AddImage(fieldFrame, Sprites::RoundedFrame(), Color::Hex(0x8f98d8), ImageType::Sliced).setBorderScale(0.7f);
  // Shares its rectangle with the typed text, so both start at the same spot, 30 units in from the
  // field's sides.
  Text& placeholder = AddText(Rect("Placeholder", field.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0}),
                              "", 52, Color::Hex(0xa4a9c6));
  Text& typed = AddText(Rect("Text", field.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0}), "", 52,
                        Color::Hex(0x1c2352));
  InputField& input = field.gameObject().AddComponent<InputField>();
  input.setTextComponent(&typed);
  input.setPlaceholder(&placeholder);
  input.setCharacterLimit(16);

  // Display text only: changing the number here changes no check on the name.
  AddText(Rect("Rule", card.transform(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -90}, {-100, 50}),
          "At least 6 characters", 32, Color::Hex(0x7a80a3));

  RectTransform& save = Rect("SaveBtn", card.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {520, 150});
  Image& face = AddImage(save, Sprites::Button(), Color::Hex(0x2fcf5a), ImageType::Sliced);
  face.setBorderScale(0.9f);
  Text& label = AddText(Rect("Label", save.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 8}, {0, 0}), "SAVE", 68,
                        Color::White());
  label.setOutline(Color::Hex(0x167a34), 6);

  UsernameBox& box = screen.gameObject().AddComponent<UsernameBox>();
  box.usernameTxt = &input;
  // The same text the input uses as placeholder, so what the box writes to it appears in the empty
  // field.
  box.placeholderTxt = &placeholder;
  // The lambda refers to the component, not to a local copy, so it stays valid after the return
  // for as long as the box lives.
  MakeButton(save, face, [&box] { box.SaveHandler(); });
  return box;
}

SoundManager& BuildSoundManager(Transform& parent, const std::vector<Sound>& sounds) {
  // A plain object without a rectangle, since it draws nothing.
  GameObject& object = GameObject::Create("SoundManager", &parent);
  SoundManager& manager = object.AddComponent<SoundManager>();
  manager.audioSource = &object.AddComponent<AudioSource>();
  manager.sounds = BuildSoundList(sounds);
  return manager;
}

}  // namespace Quillon
