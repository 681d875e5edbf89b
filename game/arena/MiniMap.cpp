#include "game/arena/MiniMap.h"

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

namespace {

float AreaMaxStartRadius() {
  const Gamification* game = Game();
  return game ? game->gameSettings().areaMaxStartRadius : 0.0f;
}

}  // namespace

void MiniMap::Start() {
  const float maxStartRadius = AreaMaxStartRadius();
  // The widest arena spans half the map picture each way from its centre.
  if (map && maxStartRadius > 0) posMultiplier = map->rect().width * -0.5f / maxStartRadius;
  gameEvents_ = EventManager::gameEvent.Subscribe(this, &MiniMap::GameEventHandler);
  // A first launch sets up one environment per map picture, the first one selected.
  if (Gamification* game = Game(); game && !game->didSetEnvironments())
    game->CreateEnvironments(static_cast<int>(mapSprites.size()));
  // The scene driver may have asked for the selected environment before this listened.
  UpdateEnvironment();
}

void MiniMap::OnDestroy() { gameEvents_.Reset(); }

void MiniMap::Update() {
  if (!Config::isMatchActive()) return;
  if (Config::isPointerDown) UpdatePos();
  UpdateBattleRoyale();
}

void MiniMap::GameEventHandler(GameEventType eventType) {
  switch (eventType) {
    case GameEventType::UpdateEnvironment:
      UpdateEnvironment();
      break;
    case GameEventType::UpdateMiniMap:
      UpdatePos();
      break;
    default:
      break;
  }
}

void MiniMap::UpdatePos() {
  const Gamification* game = Game();
  if (!map || !game) return;
  map->setAnchoredPosition({game->playerPos().x * posMultiplier, game->playerPos().z * posMultiplier});
}

void MiniMap::UpdateBattleRoyale() {
  const Gamification* game = Game();
  const float maxStartRadius = AreaMaxStartRadius();
  if (!battleRoyale || !game || maxStartRadius <= 0) return;
  const float s = game->arenaRadius() / maxStartRadius * 6.0f;
  battleRoyale->setLocalScale({s, s, battleRoyale->localScale().z});
}

void MiniMap::UpdateEnvironment() {
  const Gamification* game = Game();
  if (!game) return;
  // An index without a picture or colour (or none selected) keeps what is shown.
  const int index = game->selectedEnvironmentIndex();
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  if (mapImage && i < mapSprites.size()) mapImage->setSprite(mapSprites[i]);
  if (mapBackground && i < mapBackgroundColors.size()) mapBackground->setColor(mapBackgroundColors[i]);
}

}  // namespace Quillon
