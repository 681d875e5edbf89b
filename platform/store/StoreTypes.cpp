/*
 * Turns each value kind into its text tag and back. The reverse lookup compares against the
 * forward one's tags, so the two directions cannot drift apart.
 */
#include "platform/store/StoreTypes.h"

namespace platform {

const char* StoreValueTypeName(StoreValueType type) {
  switch (type) {
    case StoreValueType::Int: return "int";
    case StoreValueType::Float: return "float";
    case StoreValueType::String: return "string";
  }
  // Reached only by a value cast from outside the enumerators.
  return "?";
}

std::optional<StoreValueType> StoreValueTypeFromName(std::string_view name) {
  for (StoreValueType type : {StoreValueType::Int, StoreValueType::Float, StoreValueType::String}) {
    if (name == StoreValueTypeName(type)) return type;
  }
  return std::nullopt;
}

}  // namespace platform
