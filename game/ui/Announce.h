#pragma once

#include <array>
#include <string>

#include "game/arena/ArenaTypes.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace Quillon {

// One line of the elimination feed: who eliminated whom, in the names' colours.
class Announce : public platform::Component {
 public:
  platform::Text* labelTxt = nullptr;
  // 0: the eliminator's name when the player is the one eliminated; 1: the eliminator's
  // name otherwise; 2: the eliminated name.
  std::array<platform::Color, 3> colors{platform::Color::Hex(0xff3b5c), platform::Color::Hex(0xffe14d),
                                        platform::Color::White()};
  // Seconds on screen while the match goes on.
  float announceTime = 2;

  // The line as the feed shows it, rich-text colours included. `isPlayer`: the player
  // is the one eliminated (and `eliminated` is then "You").
  static std::string Compose(const std::array<platform::Color, 3>& colors, const std::string& eliminator,
                             const std::string& eliminated, bool isPlayer, EliminationType type);
  // The same line written over `text`, whose room is kept: a pooled line composes
  // without allocating once it has held a line as long.
  static void ComposeInto(std::string& text, const std::array<platform::Color, 3>& colors,
                          const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                          EliminationType type);
  void SetText(const std::string& eliminator, const std::string& eliminated, bool isPlayer, EliminationType type);
  // Glides linearly to that height in its container.
  void MoveTo(float height, float seconds);

 private:
  platform::TweenHandle move_;
  std::string composed_;
};

}  // namespace Quillon
