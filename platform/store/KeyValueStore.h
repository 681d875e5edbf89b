#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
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
// killed; only a power cut can lose the last few. Writes that belong together go in one
// StoreTransaction, which the file takes whole or not at all. Reading a key as another
// type than it was stored with, or a stored value that does not fit its type, gives the
// caller's default and a warning naming the key. Nothing here throws: failures are
// logged, reads then give the default and writes are lost. Use it from one thread.
class KeyValueStore {
 public:
  static constexpr const char* kInMemoryPath = ":memory:";

  KeyValueStore() = default;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Closes whatever was open, then opens (or creates, with its folder) the store at
  // `path` and locks the file until Close. A file that is not a readable store is moved
  // aside and replaced by a fresh one, which the result and the log report; triggers,
  // views and indexes another program added are dropped with a warning.
  StoreOpenResult Open(const std::string& path);
  // Opens an existing store to read it while a game may be playing it: no lock is taken
  // and nothing on disk is created, moved or changed. A missing or unreadable file fails
  // the open; writes fail and are logged.
  StoreOpenResult OpenReadOnly(const std::string& path);
  // A store that lives and dies with this object (no file, no lock).
  StoreOpenResult OpenInMemory();
  // An unfinished StoreTransaction's writes are not stored.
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

  // Every entry, ordered by key; a value that does not fit its type is left out.
  std::vector<StoreEntry> Entries() const;

  // The queue of outgoing events beside the preferences: rows of text, oldest first, by
  // an id that only grows. Appending is one write like a set (its own commit, or part of
  // the running StoreTransaction); past `bound` rows the oldest go in the same write.
  struct QueuedEvent {
    std::int64_t id;
    std::string text;
  };
  struct QueueAppend {
    bool stored = false;
    std::size_t dropped = 0;  // oldest rows removed to keep the bound
  };
  QueueAppend AppendQueued(std::string_view text, std::size_t bound);
  std::vector<QueuedEvent> OldestQueued(std::size_t limit) const;
  std::size_t QueuedCount() const;
  // Removes the rows whose ids lie in [firstId, lastId], as read by OldestQueued: rows
  // appended since have higher ids and stay. False when the store could not.
  bool RemoveQueued(std::int64_t firstId, std::int64_t lastId);

  // Transactions committed since the store opened: one per write outside a
  // StoreTransaction, one per outermost StoreTransaction that wrote.
  std::uint64_t commitCount() const { return commits_; }
  // Changes with every open and close: what was read from one open is not the next one's.
  std::uint64_t session() const { return session_; }

 private:
  friend class StoreTransaction;

  struct Statements {
    SqliteStatement upsert;
    SqliteStatement select;
    SqliteStatement exists;
    SqliteStatement remove;
    SqliteStatement removeAll;
    SqliteStatement selectAll;
    SqliteStatement queueAppend;
    SqliteStatement queueOldest;
    SqliteStatement queueOldestId;
    SqliteStatement queueCount;
    SqliteStatement queueRemove;
    SqliteStatement queueTrim;
  };

  StoreOpenResult OpenFile(const std::string& path);
  // Opens the connection and judges the file; on Readable the store is ready for use.
  StoreFileCheck Connect(const std::string& path, bool readOnly);
  StoreFileCheck Configure(bool inMemory);
  void Disconnect();

  template <class T>
  T Get(std::string_view key, StoreValueType type, T defaultValue) const;
  // Runs a statement that writes; `bind` fills in its parameters. `key` is for the log.
  // True when it ran (inside a group: when it joined the group).
  template <class Bind>
  bool Write(sqlite3_stmt* statement, std::string_view action, std::optional<std::string_view> key, Bind bind);
  // A stored value that cannot be given as asked: the default is read instead.
  void WarnUnfit(std::string_view key, const std::string& what) const;

  // Groups of writes (StoreTransaction). BeginGroup returns the new group's level, 1 for
  // the outermost, or 0 when no store is open; EndGroup ends the innermost group,
  // keeping or undoing its writes, and says whether they are in the store.
  int BeginGroup();
  bool EndGroup(int level, bool keep);

  bool WritesDropped(std::string_view action, std::optional<std::string_view> key);
  void ReportFailure(std::string_view action, std::optional<std::string_view> key) const;
  void NoteSuccess() const;

  SqliteConnection db_;
  Statements statements_;
  ProfileLock lock_;
  std::string path_;
  std::uint64_t commits_ = 0;
  std::uint64_t session_ = 0;
  int groupLevel_ = 0;
  // A write inside a group failed: the whole group goes, whatever else it wrote.
  bool groupLost_ = false;
  bool groupWrote_ = false;
  // A failing disk fails every call; one line per run of failures is enough.
  mutable bool failing_ = false;
  bool warnedClosed_ = false;
  bool readOnly_ = false;
  bool warnedReadOnly_ = false;
  std::int64_t QueryCount(sqlite3_stmt* statement, std::string_view action) const;

  // Keys whose stored value did not fit, warned about once per open.
  mutable std::set<std::string, std::less<>> unfitKeys_;
};

}  // namespace platform
