#include "game/ui/Announce.h"

#include <glm/vec4.hpp>

#include "game/util/Extensions.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
std::string HexOf(const platform::Color& color) { return Extensions::Hex(glm::vec4(color.r, color.g, color.b, color.a)); }
}  // namespace

std::string Announce::Compose(const std::array<platform::Color, 3>& colors, const std::string& eliminator,
                              const std::string& eliminated, bool isPlayer, EliminationType type) {
  const std::string eliminatedColor = HexOf(colors[2]);
  std::string text;
  if (type == EliminationType::Defeat) {
    text.append("<color=#").append(HexOf(isPlayer ? colors[0] : colors[1])).append(">").append(eliminator);
    text.append("</color> eliminated <color=#").append(eliminatedColor).append(">").append(eliminated).append("</color>");
  } else {
    text.append("<color=#").append(eliminatedColor).append(">").append(eliminated);
    text.append(isPlayer ? "</color> are eliminated" : "</color> is eliminated");
  }
  return text;
}

void Announce::SetText(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                       EliminationType type) {
  if (labelTxt) labelTxt->setText(Compose(colors, eliminator, eliminated, isPlayer, type));
}

void Announce::MoveTo(float height, float seconds) {
  platform::RectTransform& rect = platform::RectOf(gameObject());
  move_.Kill();
  const float from = rect.anchoredPosition().y;
  move_ = platform::Tween::Value(from, height, seconds,
                                 [&rect](float y) { rect.setAnchoredPosition({rect.anchoredPosition().x, y}); })
              .SetEase(platform::Ease::Linear)
              .SetLink(gameObject());
}

}  // namespace Quillon
