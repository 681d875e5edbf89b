/*
 * Copies the gold, gem and ticket balances into the header's labels, once at start and again on UI
 * refresh events. Awake subscribes before Start draws, and OnDestroy drops the subscription, so no
 * event reaches a destroyed controller.
 */
#include "game/ui/EarningsController.h"

#include <string>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace Quillon {

void EarningsController::Awake() {
  refreshes_ = EventManager::uiRefreshEvent.Subscribe(this, &EarningsController::RefreshHandler);
}

void EarningsController::Start() {
  if (golds) golds->SetActive(true);
  if (gems) gems->SetActive(true);
  if (rubies) rubies->SetActive(false);
  Refresh();
}

void EarningsController::RefreshHandler(UIRefreshType type) {
  // The type is a set of bits, so a refresh naming several areas at once still matches.
  if (static_cast<int>(type) & static_cast<int>(UIRefreshType::Earnings)) Refresh();
}

void EarningsController::Refresh() {
  const Gamification* game = Gamification::Instance();
  // Without a game instance the labels keep their last text.
  if (!game) return;
  if (goldTxt) goldTxt->setText(Utilities::ShortenNumberToThousands(Economy::gold(), Economy::coefficient()));
  if (gemTxt) gemTxt->setText(Utilities::ShortenNumberToThousands(game->gem(), 0));
  if (ticketTxt) ticketTxt->setText(std::to_string(game->ticket()));
  if (tickets) tickets->SetActive(Config::isTicketEnabled() && !Config::isMatchActive());
}

}  // namespace Quillon
