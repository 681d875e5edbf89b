/*
 * Keeps one process-wide store, built on first use, that every open and close reuses; callers get
 * its address only while it is open.
 */
#include "platform/store/PlayerPrefs.h"

namespace platform {

KeyValueStore& PlayerPrefs::Current() {
  static KeyValueStore store;
  return store;
}

StoreOpenResult PlayerPrefs::Open(const std::string& path) { return Current().Open(path); }

StoreOpenResult PlayerPrefs::OpenInMemory() { return Current().OpenInMemory(); }

void PlayerPrefs::Close() { Current().Close(); }

KeyValueStore* PlayerPrefs::store() {
  KeyValueStore& current = Current();
  return current.IsOpen() ? &current : nullptr;
}

}  // namespace platform
