#pragma once

#include <vector>

#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform

namespace Quillon {

// The heads-up display's small map: the map picture slides opposite to the player under
// a marker fixed at the centre, and the ring marker scales with the arena radius. Each
// environment has its own picture and background colour.
class MiniMap : public platform::Component {
 public:
  platform::RectTransform* map = nullptr;           // the map picture's rectangle
  platform::RectTransform* battleRoyale = nullptr;  // the ring marker's rectangle
  platform::Image* mapImage = nullptr;
  std::vector<platform::SpritePtr> mapSprites;  // one per environment
  platform::Image* mapBackground = nullptr;
  std::vector<platform::Color> mapBackgroundColors;  // one per environment
  float posMultiplier = 0;  // canvas units per metre of the arena, negated

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void UpdatePos();
  void UpdateBattleRoyale();
  void GameEventHandler(GameEventType eventType);

 private:
  void UpdateEnvironment();

  Subscription gameEvents_;
};

}  // namespace Quillon
