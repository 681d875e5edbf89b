// The notice of a completed mission, claimed there or closed for later; the screen
// controller shows the next completed one after a claim.
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/AchievementListItem.h"
#include "game/ui/PopUp.h"

namespace Quillon {

void PopUp::OpenAchievementComplete() {
  Raise(GameEventType::HideGameMenu);
  const Gamification* game = Game();
  const Achievement* completed = game ? game->achievementManager.GetSingleCompleted() : nullptr;
  if (!achievementItem || !completed) return;
  achievementItem->type = completed->type;
  achievementItem->meta = game->gameSettings().metadata.GetAchievementMeta(completed->type);
  achievementItem->Refresh(true);
}

void PopUp::CloseAchievementComplete() {
  Raise(GameEventType::ShowGameMenu);
  if (EventManager* bus = Bus()) bus->SendEvent(UIRefreshType::Achievements);
}

}  // namespace Quillon
