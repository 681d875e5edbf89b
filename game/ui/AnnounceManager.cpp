/*
 * Turns announce events into feed lines that move between the active list and the pool. A new line
 * joins the end of the list, every active line glides to the height of its index, and a routine
 * per line takes it out again. A line must be in one of the two lists at a time, or it could be
 * handed out while still on screen.
 */
#include "game/ui/AnnounceManager.h"

#include <algorithm>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/ui/Announce.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

void AnnounceManager::Start() {
  subscription_ = EventManager::announceEvent.Subscribe(this, &AnnounceManager::AnnounceHandler);
}

void AnnounceManager::OnDisable() {
  for (Announce* announce : activeAnnounces) {
    announce->gameObject().SetActive(false);
    // Expire must not resume for these lines afterwards, as it would put them in the pool a second
    // time.
    announcePool.push_back(announce);
  }
  activeAnnounces.clear();
}

void AnnounceManager::OnDestroy() { subscription_.Reset(); }

Announce* AnnounceManager::Take() {
  if (!announcePool.empty()) {
    Announce* pooled = announcePool.back();
    announcePool.pop_back();
    pooled->gameObject().SetActive(true);
    return pooled;
  }
  if (!announceTemplate) return nullptr;
  platform::GameObject& made = announceTemplate.Instantiate(&transform());
  return made.GetComponent<Announce>();
}

void AnnounceManager::AnnounceHandler(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                                      EliminationType type) {
  if (!Config::isMatchActive()) return;
  Announce* announce = Take();
  if (!announce) return;
  activeAnnounces.push_back(announce);
  // A pooled line still has its old height, so it starts again from 0. As the third line it then
  // rises to 240 - 2 * 70 = 100.
  platform::RectOf(announce->gameObject()).setAnchoredPosition({0, 0});
  announce->SetText(eliminator, eliminated, isPlayer, type);
  MoveAnnounces();
  StartCoroutine(Expire(announce));
}

void AnnounceManager::MoveAnnounces() {
  for (std::size_t i = 0; i < activeAnnounces.size(); ++i) activeAnnounces[i]->MoveTo(LineHeight(i), kMoveSeconds);
}

platform::Routine AnnounceManager::Expire(Announce* announce) {
  co_await platform::WaitForSeconds(announce->announceTime);
  // The match is checked once, when the first wait ends. With an announceTime of 2, a finished
  // match adds 2 * (3 - 1) = 4 seconds, 6 in all.
  if (!Config::isMatchActive()) co_await platform::WaitForSeconds(announce->announceTime * (kAfterMatchFactor - 1));
  announce->gameObject().SetActive(false);
  // The line is looked up by value because its index drops whenever an older line leaves.
  activeAnnounces.erase(std::remove(activeAnnounces.begin(), activeAnnounces.end(), announce), activeAnnounces.end());
  announcePool.push_back(announce);
  MoveAnnounces();
}

}  // namespace Quillon
