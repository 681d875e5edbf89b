#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

namespace Quillon {

// The waiting cards of the card deck, drawn small and fanned in the currency header with
// their levels: the newest widget on top at the right, and a badge counting the cards
// beyond the widgets. The board's claim button takes them one at a time.
class HeaderCardDeck : public platform::Component {
 public:
  // The deck's x in the header: further left while the ticket counter is shown.
  static constexpr float kXWithTickets = -718;
  static constexpr float kXWithoutTickets = -520;

  platform::RectTransform* cardContainer = nullptr;  // its children are the card widgets
  platform::RectTransform* background = nullptr;
  platform::GameObject* badge = nullptr;
  platform::Text* badgeTxt = nullptr;
  float startX = 0;
  float spacing = 0;
  float padding = 0;
  float badgeMargin = 0;
  std::vector<platform::RectTransform*> cards;  // the widgets, the container's last child first
  std::vector<platform::Text*> levelLabels;     // each widget's child "LevelTxt"

  void Start() override;

  void Refresh();
  void SwitchVisibility(bool state);
  void UpdatePosition();

 private:
  void CollectWidgets();
};

}  // namespace Quillon
