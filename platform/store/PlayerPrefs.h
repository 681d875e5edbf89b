#pragma once

#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"

namespace platform {

// The preferences the game code reads and writes, over one current store (the player's
// profile). Every set is durable when it returns, or, inside a StoreTransaction, when
// the transaction ends. With no store open, reads give the default and writes are
// dropped with a warning, so code that runs before the profile opens, or after it
// closes, does not crash.
struct PlayerPrefs {
  // Replaces the current store. On failure (locked, unreadable folder) no store is open.
  static StoreOpenResult Open(const std::string& path);
  static StoreOpenResult OpenInMemory();
  static void Close();
  // The open store, or null.
  static KeyValueStore* store();

  static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }

  static int GetInt(std::string_view key, int defaultValue = 0) { return Current().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return Current().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Current().GetString(key, defaultValue);
  }

  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static void DeleteAll() { Current().DeleteAll(); }
  // Nothing is waiting to be written: kept so game code can say where it expects a save.
  static void Save() {}

 private:
  static KeyValueStore& Current();
};

}  // namespace platform
