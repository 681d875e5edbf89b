#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace Quillon {

// The cards the player owns on the merge board: the formation's slots (values as in
// SlotState.h), the deck of award cards waiting for a slot (highest first) and the
// authored merge counts per level that price a purchase in the later cohorts. The
// slots and the deck are stored by their Save steps; raising the start level and
// pricing the cards are the game state's rules.
class FormationState {
 public:
  // Reads the stored formation, storing `first` when the profile has none. A slot still
  // held for an award card was held when the game closed mid-flight; it is empty again.
  void Load(const std::vector<int>& first);
  void LoadMergeCounts();
  void LoadDeck();

  const std::vector<int>& slots() const { return slots_; }
  void setSlots(std::vector<int> value) { slots_ = std::move(value); }
  // False, with a warning, when there is no such slot.
  bool SetSlot(int index, int value);
  void AddSlot(int value) { slots_.push_back(value); }
  int FirstSlotHolding(int value) const;  // -1 when none does
  int CountSlotsHolding(int value) const;
  int openSlotCount() const;  // every slot that is not locked
  void Save() const;

  const std::vector<int>& deck() const { return deck_; }
  void setDeck(std::vector<int> value) { deck_ = std::move(value); }
  void AddToDeck(int level);  // stores the deck
  int TakeFromDeck();         // the first card, or 0 from an empty deck; stores the deck
  void SaveDeck();            // sorts, highest first, and stores

  const std::optional<std::vector<int>>& mergeCounts() const { return mergeCounts_; }
  void setMergeCounts(std::optional<std::vector<int>> value) { mergeCounts_ = std::move(value); }

 private:
  void RepairReservations();

  std::vector<int> slots_;
  std::vector<int> deck_;
  std::optional<std::vector<int>> mergeCounts_;
};

}  // namespace Quillon
