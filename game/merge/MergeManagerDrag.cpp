// The finger on the board: a card picked up from its slot floats under the finger and is
// dropped onto an empty slot (a move) or onto an equal card (a merge into the next level).
#include <string>
#include <vector>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergeSlot.h"
#include "game/ui/EarningCollector.h"
#include "game/util/Shown.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

namespace {

// The centre of a slot in screen pixels, where its merge gems set off.
glm::vec2 ScreenCentre(const MergeSlot& slot) {
  glm::vec2 corners[4];
  slot.rect().GetScreenCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}
}  // namespace

std::vector<MergeSlot*> MergeManager::HitSlots(glm::vec2 screen) const {
  std::vector<MergeSlot*> hits;
  platform::EventSystem* events = eventSystem_ ? eventSystem_ : platform::EventSystem::current();
  if (!events) return hits;
  std::vector<platform::RaycastResult> results;
  events->RaycastAll(screen, results);
  for (const platform::RaycastResult& result : results) {
    if (!result.gameObject || result.gameObject->tag() != MergeSlot::kTag) continue;
    if (MergeSlot* slot = result.gameObject->GetComponent<MergeSlot>(); slot && slot != dragSlot) hits.push_back(slot);
  }
  return hits;
}

glm::vec2 MergeManager::BoardPosition(glm::vec2 screen) const {
  glm::vec2 local{0.0f};
  if (slotContainer) slotContainer->ScreenPointToLocal(screen, local);
  return local;
}

void MergeManager::OnPointerDown(platform::PointerEventData& data) {
  // One card at a time: a second finger neither picks up nor drops anything.
  if (draggedSlot || dragPointer_ != kNoPointer) return;
  dragPointer_ = data.pointerId;
  for (MergeSlot* hit : HitSlots(data.position)) {
    if (hit->index < 0 || hit->state() != SlotState::Allocated) continue;
    draggedSlot = hit;
    break;
  }
  if (draggedSlot && dragSlot) {
    dragSlot->setLevel(draggedSlot->level());
    SetShown(&dragSlot->gameObject(), true);
    draggedSlot->setLevel(kEmptySlot);
    draggedSlot->StopAlertingForMerge();
    StopAlertingSlots();
    for (MergeSlot* slot : activeSlots)
      if (slot->state() == SlotState::Allocated && slot->level() == dragSlot->level()) slot->setSelected(true);
    Utilities::Haptic(ImpactFeedback::Medium);
    if (EventManager* bus = Bus()) bus->SendEvent(SoundEventType::ButtonTap);
  } else {
    draggedSlot = nullptr;
  }
  OnDrag(data);
}

void MergeManager::OnDrag(platform::PointerEventData& data) {
  if (data.pointerId != dragPointer_ || !dragSlot) return;
  dragSlot->rect().setAnchoredPosition(BoardPosition(data.position));
}

void MergeManager::OnPointerUp(platform::PointerEventData& data) {
  if (data.pointerId != dragPointer_) return;
  dragPointer_ = kNoPointer;
  Gamification* game = Gamification::Instance();
  if (!game || !dragSlot) return;
  SetShown(&dragSlot->gameObject(), false);
  const int dragged = dragSlot->level();
  const std::vector<int>& formation = game->formation();
  bool taken = false;
  for (MergeSlot* hit : HitSlots(data.position)) {
    if (hit->index < 0) continue;
    // A slot held for an award card in flight looks empty but is not free.
    if (static_cast<std::size_t>(hit->index) < formation.size() &&
        formation[static_cast<std::size_t>(hit->index)] == kReservedSlot)
      continue;
    if (hit->state() == SlotState::Empty) {
      hit->setLevel(dragged);
      Utilities::Haptic(ImpactFeedback::Light);
      if (EventManager* bus = Bus()) bus->SendEvent(SoundEventType::CardDrop);
      taken = draggedSlot != nullptr;
      break;
    }
    if (draggedSlot && hit->state() == SlotState::Allocated && hit->level() == dragged &&
        dragged < game->maxCharacterLevel()) {
      const int merged = dragged + 1;
      hit->setLevel(merged);
      // The merge that uses a boost's last charge is still paid with the boost.
      const int mergeGems = game->GetMergeGemEarning();
      game->DidMergeCards();
      if (earningCollector) earningCollector->ProcessEarning(mergeGems, 1, ScreenCentre(*hit));
      Utilities::Haptic(ImpactFeedback::Heavy);
      if (EventManager* bus = Bus()) {
        bus->SendEvent(SoundEventType::CardMerge);
        bus->SendAnalyticsEvent(AnalyticsType::MergeActions, "CardMerge", "Level", merged);
      }
      if (Config::mergeTutorial() == 1 && hit->index == 0 && merged == 2) {
        ShowTutorialItem(1, false);
        Config::setMergeTutorial(2);
      }
      taken = true;
      break;
    }
  }
  if (!taken && draggedSlot) {
    if (EventManager* bus = Bus()) bus->SendEvent(SoundEventType::CardDrop);
    draggedSlot->setLevel(dragged);
  }
  draggedSlot = nullptr;
  dragSlot->setLevel(kEmptySlot);
  for (MergeSlot* slot : activeSlots) slot->setSelected(false);

  SaveBoardToFormation();
  CheckLowLevels();
  UpdatePurchaseButton();
  if (isShown()) characterRoutine_ = StartCoroutine(UpdateCharacter(true));
}

}  // namespace Quillon
