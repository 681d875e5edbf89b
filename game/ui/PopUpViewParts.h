#pragma once

#include <glm/vec2.hpp>

#include "game/core/Currency.h"
#include "game/ui/GameSprites.h"
#include "platform/render/Color.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace Quillon {

class EarningCollector;
class PopUp;

// The look every pop-up shares, and the pieces they are built of.
namespace PopUpLook {
inline const platform::Color kCard = platform::Color::Hex(0xfff6e6);
inline const platform::Color kInk = platform::Color::Hex(0x2b2140);
inline const platform::Color kMuted = platform::Color::Hex(0x6b6388);
inline const platform::Color kTitle = platform::Color::Hex(0x7a46ec);
inline const platform::Color kGreen = platform::Color::Hex(0x3fd16b);
inline const platform::Color kOrange = platform::Color::Hex(0xff9f1c);
inline const platform::Color kBlue = platform::Color::Hex(0x2f8cff);
inline const platform::Color kRed = platform::Color::Hex(0xff4f6d);
inline const platform::Color kGrey = platform::Color::Hex(0x9a93b5);
inline const platform::Color kWell = platform::Color::Hex(0xeee6ff);

// A hidden, full-screen pop-up object carrying its PopUp of `type`, with a dimmed
// backdrop (a "CloseBackgroundBtn" when `closesOnBackdrop`) and a fader over it.
PopUp& MakePopUp(platform::Transform& container, const char* name, int type, bool closesOnBackdrop);
// The rounded card in the middle of the screen with a title ribbon over its top edge;
// it becomes the pop-up's content.
platform::RectTransform& MakeCard(PopUp& popUp, glm::vec2 size, float y, const char* title);
// A big coloured button named `name` whose taps reach the pop-up.
platform::Button& MakeBigButton(PopUp& popUp, platform::Transform& parent, const char* name, glm::vec2 position,
                                glm::vec2 size, platform::Color face, const char* caption, float captionSize = 60);
// The round close button at the card's top right corner.
platform::Button& MakeCloseButton(PopUp& popUp, platform::RectTransform& card);
platform::Text& MakeLabel(platform::Transform& parent, const char* name, glm::vec2 position, glm::vec2 size,
                          const char* text, float fontSize, platform::Color color, bool outlined = false);
platform::RectTransform& MakeIcon(platform::Transform& parent, Icon icon, glm::vec2 position, float size);
// A pop-up's own collector of `currency` on a full-screen layer under `parent`: its
// coins look like and fly to those of `like` (the header's collector), and set off from
// `from` when given.
EarningCollector& MakeCollector(platform::Transform& parent, const char* name, Currency currency,
                                const EarningCollector* like, platform::RectTransform* from = nullptr);
// Adds the fader last, so that it covers everything the pop-up shows.
void FinishPopUp(PopUp& popUp);
}  // namespace PopUpLook

}  // namespace Quillon
