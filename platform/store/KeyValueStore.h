#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/ProfileLock.h"
#include "platform/store/Sqlite.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoreTypes.h"

namespace platform {

// A profile's preferences: typed values by key in one SQLite file.
//
// Every set is one autocommit statement in WAL mode with synchronous=NORMAL, so it is
// in the operating system's hands when the call returns and survives the program being
// killed; only a power cut can lose the last few. Reading a key as another type than it
// was stored with gives the caller's default. Nothing here throws: failures are logged,
// reads then give the default and writes are lost. Use it from one thread.
class KeyValueStore {
 public:
  static constexpr const char* kInMemoryPath = ":memory:";

  KeyValueStore() = default;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Closes whatever was open, then opens (or creates, with its folder) the store at
  // `path` and holds `<path>.lock` until Close. A file that is not a readable store is
  // moved aside and replaced by a fresh one, which the result and the log report.
  StoreOpenResult Open(const std::string& path);
  // A store that lives and dies with this object (no file, no lock).
  StoreOpenResult OpenInMemory();
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Every entry, ordered by key.
  std::vector<StoreEntry> Entries() const;

 private:
  struct Statements {
    SqliteStatement upsert;
    SqliteStatement selectTyped;
    SqliteStatement exists;
    SqliteStatement remove;
    SqliteStatement removeAll;
    SqliteStatement selectAll;
  };

  StoreOpenResult OpenFile(const std::string& path);
  // Opens the connection and judges the file; on Readable the store is ready for use.
  StoreFileCheck Connect(const std::string& path);
  StoreFileCheck Configure(bool inMemory);
  void Disconnect();

  template <class T>
  T Get(std::string_view key, StoreValueType type, T defaultValue) const;
  // Runs a statement that writes; `bind` fills in its parameters. `key` is for the log.
  template <class Bind>
  void Write(sqlite3_stmt* statement, std::string_view action, std::optional<std::string_view> key, Bind bind);

  bool WritesDropped(std::string_view action, std::optional<std::string_view> key);
  void ReportFailure(std::string_view action, std::optional<std::string_view> key) const;
  void NoteSuccess() const;

  SqliteConnection db_;
  Statements statements_;
  ProfileLock lock_;
  std::string path_;
  // A failing disk fails every call; one line per run of failures is enough.
  mutable bool failing_ = false;
  bool warnedClosed_ = false;
};

}  // namespace platform
