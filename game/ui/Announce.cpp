/*
 * Writes one feed line as rich text and glides it to its place in the stack. SetText composes into
 * a buffer the line keeps between uses, while Compose gives the same text as a fresh string.
 * MoveTo can be called again during a glide, which then turns to the new height.
 */
#include "game/ui/Announce.h"

#include <glm/vec4.hpp>

#include "game/util/Extensions.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
// Room for two names of the longest kind and the markup around them.
constexpr std::size_t kComposedRoom = 160;

// Six digits: within a string's own small buffer, so no allocation.
void AppendHex(std::string& text, const platform::Color& color) {
  text.append(Extensions::Hex(glm::vec4(color.r, color.g, color.b, color.a)));
}
}  // namespace

std::string Announce::Compose(const std::array<platform::Color, 3>& colors, const std::string& eliminator,
                              const std::string& eliminated, bool isPlayer, EliminationType type) {
  std::string text;
  ComposeInto(text, colors, eliminator, eliminated, isPlayer, type);
  return text;
}

void Announce::ComposeInto(std::string& text, const std::array<platform::Color, 3>& colors,
                           const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                           EliminationType type) {
  text.clear();
  // A Defeat names both sides, as in "Ann eliminated Bob". Every other type leaves the eliminator
  // out and gives "Bob is eliminated", or "You are eliminated" for the player.
  if (type == EliminationType::Defeat) {
    text.append("<color=#");
    AppendHex(text, isPlayer ? colors[0] : colors[1]);
    text.append(">").append(eliminator).append("</color> eliminated <color=#");
    AppendHex(text, colors[2]);
    text.append(">").append(eliminated).append("</color>");
  } else {
    text.append("<color=#");
    AppendHex(text, colors[2]);
    text.append(">").append(eliminated);
    text.append(isPlayer ? "</color> are eliminated" : "</color> is eliminated");
  }
}

void Announce::SetText(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                       EliminationType type) {
  if (!labelTxt) return;
  // Clearing the text keeps its capacity, so this reserve does its work on the line's first use
  // and is skipped afterwards.
  if (composed_.capacity() < kComposedRoom) composed_.reserve(kComposedRoom);
  ComposeInto(composed_, colors, eliminator, eliminated, isPlayer, type);
  labelTxt->reserveText(kComposedRoom);
  labelTxt->setText(composed_);
}

void Announce::MoveTo(float height, float seconds) {
  platform::RectTransform& rect = platform::RectOf(gameObject());
  // The old glide ends before the height is read. Left running, it would go on writing its own
  // heights against the new one.
  move_.Kill();
  const float from = rect.anchoredPosition().y;
  // Each step reads x afresh and changes only the height. The step holds a reference to the
  // rectangle, so the tween is linked to the object that owns it.
  move_ = platform::Tween::Value(from, height, seconds,
                                 [&rect](float y) { rect.setAnchoredPosition({rect.anchoredPosition().x, y}); })
              .SetEase(platform::Ease::Linear)
              .SetLink(gameObject());
}

}  // namespace Quillon
