#pragma once

#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace Quillon {

// The header's currency counters: gold (at the economy's thousands scale), gems, and
// the tickets while they are enabled and no match is on. It redraws on every refresh
// that names the earnings; the screen controller may call Refresh() itself as well.
class EarningsController : public platform::Component {
 public:
  platform::GameObject* golds = nullptr;
  platform::Text* goldTxt = nullptr;
  platform::GameObject* gems = nullptr;
  platform::Text* gemTxt = nullptr;
  platform::GameObject* rubies = nullptr;
  platform::Text* rubyTxt = nullptr;
  platform::GameObject* cardDeck = nullptr;  // the header's card deck, refreshed by its own owner
  platform::GameObject* tickets = nullptr;
  platform::Text* ticketTxt = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override { refreshes_.Reset(); }

  void Refresh();
  void RefreshHandler(UIRefreshType type);

 private:
  Subscription refreshes_;
};

}  // namespace Quillon
