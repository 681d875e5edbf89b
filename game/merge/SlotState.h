#pragma once

namespace Quillon {

// What a formation slot shows. The formation stores it as a number: -1 locked, 0 empty,
// a card's level otherwise, and -2 while an award card flies to the slot (drawn empty,
// but not free).
enum class SlotState { Locked = 0, Empty = 1, Allocated = 2 };

inline constexpr int kLockedSlot = -1;
inline constexpr int kEmptySlot = 0;
inline constexpr int kReservedSlot = -2;

inline SlotState SlotStateOf(int value) {
  if (value == kLockedSlot) return SlotState::Locked;
  return value > 0 ? SlotState::Allocated : SlotState::Empty;
}

}  // namespace Quillon
