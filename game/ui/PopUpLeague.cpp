// The notice that a league was completed and the next one opened.
#include <algorithm>
#include <string>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/PopUp.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillon {

void PopUp::OpenLeagueComplete() {
  const Gamification* game = Game();
  const int rank = game ? game->matchStats().ranking : 1;
  if (medalImage && !medalSprites.empty()) {
    // Ranks below the last medal get the last one: with three sprites, rank 1 gives index 0 and
    // rank 5 gives index 2. The check for an empty list above matters, as clamp needs its upper
    // bound to be at least 1.
    const int index = std::clamp(rank, 1, static_cast<int>(medalSprites.size())) - 1;
    medalImage->setSprite(medalSprites[static_cast<std::size_t>(index)]);
  }
  // The league has already moved on by now: at 4, the texts read League 3 completed and LEAGUE 4
  // UNLOCKED!
  const int league = game ? game->league() : 1;
  if (completedLeagueTxt)
    completedLeagueTxt->setText("<color=#F9D848>League " + std::to_string(league - 1) +
                                "</color> <size=36>completed.</size>");
  if (unlockedLeagueTxt) unlockedLeagueTxt->setText("LEAGUE " + std::to_string(league) + " UNLOCKED!");
  if (EventManager* bus = Bus()) bus->SendEvent(SoundEventType::CompleteLeague);
  Raise(GameEventType::HideGameMenu);
}

// Brings back the menu that OpenLeagueComplete hid, after asking for the achievements check.
void PopUp::CloseLeagueComplete() {
  Raise(GameEventType::CheckAchievementsPopUp);
  Raise(GameEventType::ShowGameMenu);
}

}  // namespace Quillon
