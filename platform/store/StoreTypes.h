#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// The kinds of value a preference can hold. A key holds one kind at a time; reading it
// as another kind gives the reader's default.
enum class StoreValueType { Int, Float, String };

// The tag each kind carries in the store file ("int", "float", "string").
const char* StoreValueTypeName(StoreValueType type);
std::optional<StoreValueType> StoreValueTypeFromName(std::string_view name);

using StoreValue = std::variant<int, float, std::string>;

inline StoreValueType TypeOf(const StoreValue& value) {
  return static_cast<StoreValueType>(value.index());
}

struct StoreEntry {
  std::string key;
  StoreValue value;

  StoreValueType type() const { return TypeOf(value); }
};

enum class StoreOpenStatus {
  Ok,      // open and usable (possibly a fresh store that replaced an unreadable file)
  Locked,  // another running program holds this profile
  Failed,  // the file or its folder could not be opened or created
};

struct StoreOpenResult {
  StoreOpenStatus status = StoreOpenStatus::Failed;
  // What a player should read: why the open failed, or, on Ok, that an unreadable
  // profile was replaced (empty on a plain Ok).
  std::string message;
  // Where an unreadable file was moved before a fresh store replaced it.
  std::string movedAsideTo;

  bool ok() const { return status == StoreOpenStatus::Ok; }
};

}  // namespace platform
