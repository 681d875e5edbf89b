/*
 * Keeps the board's slots, the merge counts and the deck in memory and loads them from the
 * player's stored preferences. Slot changes made through SetSlot last only once Save is called,
 * while deck changes are stored at once. The deck is kept sorted from highest to lowest, which is
 * what lets TakeFromDeck simply take the front.
 */
#include "game/merge/FormationState.h"

#include <algorithm>
#include <functional>

#include "game/merge/SlotState.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;

void FormationState::Load(const std::vector<int>& first) {
  if (!PlayerPrefs::HasKey("Formation")) Utilities::SerializeAndSaveInt("Formation", first);
  slots_ = Utilities::DeserializeInt("Formation", first);
  RepairReservations();
}

// A reservation means something only while its card is in flight; one found at load has no card
// coming, so the slot is emptied. Storage is rewritten only if a slot changed.
void FormationState::RepairReservations() {
  bool repaired = false;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i] != kReservedSlot) continue;
    slots_[i] = kEmptySlot;
    repaired = true;
    platform::Log::Warning("formation: slot ", i + 1, " was still held for an award card; it is empty again");
  }
  if (repaired) Save();
}

void FormationState::LoadMergeCounts() {
  if (PlayerPrefs::HasKey("CardMergeCounts")) mergeCounts_ = Utilities::DeserializeInt("CardMergeCounts", {});
}

void FormationState::LoadDeck() {
  if (PlayerPrefs::HasKey("CardDeck")) {
    deck_ = Utilities::DeserializeInt("CardDeck", {});
    std::sort(deck_.begin(), deck_.end(), std::greater<>());
  } else {
    deck_.clear();
    SaveDeck();
  }
}

// An index out of range changes nothing and returns false.
bool FormationState::SetSlot(int index, int value) {
  if (index < 0 || index >= static_cast<int>(slots_.size())) {
    platform::Log::Warning("formation: no slot ", index, " among ", slots_.size());
    return false;
  }
  slots_[static_cast<std::size_t>(index)] = value;
  return true;
}

int FormationState::FirstSlotHolding(int value) const {
  const auto found = std::find(slots_.begin(), slots_.end(), value);
  return found == slots_.end() ? -1 : static_cast<int>(found - slots_.begin());
}

int FormationState::CountSlotsHolding(int value) const {
  return static_cast<int>(std::count(slots_.begin(), slots_.end(), value));
}

// Counts empty, reserved and filled slots alike.
int FormationState::openSlotCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](int v) { return v != kLockedSlot; }));
}

void FormationState::Save() const { Utilities::SerializeAndSaveInt("Formation", slots_); }

void FormationState::AddToDeck(int level) {
  deck_.push_back(level);
  SaveDeck();
}

// Returns 0 for an empty deck; a deck of 5, 3, 3 gives 5 and keeps 3, 3.
int FormationState::TakeFromDeck() {
  if (deck_.empty()) return 0;
  const int level = deck_.front();
  deck_.erase(deck_.begin());
  SaveDeck();
  return level;
}

// Sorting here puts a card appended by AddToDeck in its place before the deck is stored.
void FormationState::SaveDeck() {
  std::sort(deck_.begin(), deck_.end(), std::greater<>());
  Utilities::SerializeAndSaveInt("CardDeck", deck_);
}

}  // namespace Quillon
