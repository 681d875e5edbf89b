#include "platform/store/KeyValueStore.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/StoreQuarantine.h"
#include "platform/store/StoreTransaction.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kExistsSql = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kRemoveSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kRemoveAllSql = "DELETE FROM prefs";
constexpr const char* kSelectAllSql = "SELECT key, type, value FROM prefs ORDER BY key";
constexpr const char* kQueueAppendSql = "INSERT INTO outbox (event) VALUES (?1)";
constexpr const char* kQueueOldestSql = "SELECT id, event FROM outbox ORDER BY id LIMIT ?1";
constexpr const char* kQueueOldestIdSql = "SELECT min(id) FROM outbox";
constexpr const char* kQueueCountSql = "SELECT count(*) FROM outbox";
constexpr const char* kQueueRemoveSql = "DELETE FROM outbox WHERE id BETWEEN ?1 AND ?2";
constexpr const char* kQueueTrimSql = "DELETE FROM outbox WHERE id IN (SELECT id FROM outbox ORDER BY id LIMIT ?1)";

// Only a developer tool reading the file while the game writes can make SQLite wait
// (the profile lock keeps other writers out); a short wait beats a lost set.
constexpr int kBusyTimeoutMs = 2000;

std::string_view ColumnView(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
}

std::string ColumnText(sqlite3_stmt* statement, int column) { return std::string(ColumnView(statement, column)); }

const char* WithArticle(StoreValueType type) {
  switch (type) {
    case StoreValueType::Int: return "an int";
    case StoreValueType::Float: return "a float";
    case StoreValueType::String: return "a string";
  }
  return "a value";
}

const char* StorageName(int storage) {
  switch (storage) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "NULL";
  }
}

// Reads a row's value into `out` if it fits `type`; otherwise says what the row holds.
// A hand-edited row that does not fit is read as absent rather than as a made-up number
// (sqlite3_column_int would give 2^40 as 0).
std::optional<std::string> ReadValue(sqlite3_stmt* statement, int column, StoreValueType type, StoreValue& out) {
  const int storage = sqlite3_column_type(statement, column);
  switch (type) {
    case StoreValueType::Int:
      if (storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, column);
        if (value < INT_MIN || value > INT_MAX) return std::to_string(value) + ", out of range for an int";
        out.emplace<int>(static_cast<int>(value));
        return std::nullopt;
      }
      break;
    case StoreValueType::Float:
      if (storage == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(statement, column);
        if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
          char text[40];
          std::snprintf(text, sizeof text, "%g", value);
          return std::string(text) + ", out of range for a float";
        }
        out.emplace<float>(static_cast<float>(value));
        return std::nullopt;
      }
      // SQLite stores a bound NaN as NULL, so a float row holding NULL was a NaN.
      if (storage == SQLITE_NULL) {
        out.emplace<float>(std::numeric_limits<float>::quiet_NaN());
        return std::nullopt;
      }
      break;
    case StoreValueType::String:
      if (storage == SQLITE_TEXT) {
        out.emplace<std::string>(ColumnText(statement, column));
        return std::nullopt;
      }
      break;
  }
  return std::string(StorageName(storage)) + " tagged " + StoreValueTypeName(type);
}

std::string Describe(std::string_view action, std::optional<std::string_view> key) {
  std::string text(action);
  if (key) {
    text += " \"";
    text += *key;
    text += '"';
  }
  return text;
}

// The player knows the other program by its name.
std::string ProgramName() {
  const std::string& name = Application::identity().displayName;
  return name.empty() ? std::string("program") : name;
}

// The file SQLite opens for `path`: a symbolic link's target, beside which its log lives.
std::string LinkTarget(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  const fs::path target = fs::canonical(path, ec);
  return ec ? path : target.string();
}

// A file name as an SQLite URI, so that '?', '#' and '%' in it stay part of the name.
std::string FileUri(const std::string& path) {
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (const char c : path) {
    if (c == '?' || c == '#' || c == '%') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

StoreOpenResult KeyValueStore::Open(const std::string& path) {
  if (path == kInMemoryPath) return OpenInMemory();
  Close();
  if (path.empty()) {
    // SQLite would make an anonymous temporary file of it, and the profile would vanish.
    StoreOpenResult failed{StoreOpenStatus::Failed, "no profile path given", {}};
    Log::Error(failed.message);
    return failed;
  }
  StoreOpenResult result = OpenFile(path);
  if (!result.ok()) {
    Log::Error(result.message);
    Close();
  }
  return result;
}

StoreOpenResult KeyValueStore::OpenReadOnly(const std::string& path) {
  Close();
  const auto fail = [this](std::string message) {
    Log::Error(message);
    Close();
    return StoreOpenResult{StoreOpenStatus::Failed, std::move(message), {}};
  };
  if (path.empty() || path == kInMemoryPath) return fail("no profile file given");
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return fail("profile " + path + " does not exist");
  if (!fs::is_regular_file(status)) return fail("profile " + path + " is not a file");

  // A profile in use, or left by a program that died, has its log and the log's index
  // beside it: SQLite reads both, touching nothing but the index's reader slots. A
  // closed profile has no log, and a reader SQLite lets look at it would create one and
  // its index and leave them behind, so such a file is read as immutable. (A game that
  // starts and closes the profile within the few milliseconds a dump reads is the one
  // case that read could miss.)
  const std::string file = LinkTarget(path);
  const bool hasLog = fs::exists(file + "-wal", ec);
  const bool liveLog = hasLog && fs::exists(file + "-shm", ec);
  if (hasLog && !liveLog && fs::file_size(file + "-wal", ec) > 0) {
    Log::Warning("profile ", path, ": its log ", file, "-wal has no index beside it and is not read; the game folds it "
                 "into the profile when it next opens it");
  }
  path_ = path;
  const StoreFileCheck check = Connect(FileUri(file) + (liveLog ? "?mode=ro" : "?mode=ro&immutable=1"), true);
  if (check.health != StoreFileHealth::Readable) return fail("cannot read profile " + path + ": " + check.reason);
  readOnly_ = true;
  return {StoreOpenStatus::Ok, {}, {}};
}

StoreOpenResult KeyValueStore::OpenInMemory() {
  Close();
  path_ = kInMemoryPath;
  const StoreFileCheck check = Connect(kInMemoryPath, false);
  if (check.health != StoreFileHealth::Readable) {
    Close();
    StoreOpenResult failed{StoreOpenStatus::Failed, "cannot open an in-memory store: " + check.reason, {}};
    Log::Error(failed.message);
    return failed;
  }
  return {StoreOpenStatus::Ok, {}, {}};
}

StoreOpenResult KeyValueStore::OpenFile(const std::string& path) {
  if (!Paths::EnsureFolder(Paths::FolderOf(path))) {
    return {StoreOpenStatus::Failed, "cannot create the folder of profile " + path, {}};
  }
  path_ = path;
  // The lock comes before the file is even read: a file another program is writing is
  // not ours to judge, let alone move aside.
  const auto lock = [&]() -> std::optional<StoreOpenResult> {
    std::string error;
    switch (lock_.Acquire(path, error)) {
      case ProfileLock::Outcome::HeldElsewhere:
        return StoreOpenResult{
            StoreOpenStatus::Locked, "profile " + path + " is already in use by another running " + ProgramName(), {}};
      case ProfileLock::Outcome::Failed:
        return StoreOpenResult{StoreOpenStatus::Failed, "cannot open profile " + path + ": " + error, {}};
      case ProfileLock::Outcome::Acquired:
        break;
    }
    return std::nullopt;
  };
  if (auto refused = lock()) return *refused;

  StoreOpenResult result{StoreOpenStatus::Ok, {}, {}};
  StoreFileCheck check = Connect(path, false);
  if (check.health == StoreFileHealth::Unreadable) {
    Disconnect();
    // Moved while still locked (the lock goes with the file), then the fresh file at
    // the path is locked in its turn.
    const QuarantineOutcome moved = MoveAsideUnreadableStore(lock_.file());
    if (!moved.moved) {
      return {StoreOpenStatus::Failed,
              "profile " + path + " could not be read (" + check.reason + ") and " + moved.error, {}};
    }
    lock_.Release();
    if (auto refused = lock()) return *refused;
    result.movedAsideTo = moved.destination;
    result.message = "Your profile " + path + " could not be read (" + check.reason + "). It was moved to " +
                     moved.destination + " and a fresh profile starts.";
    Log::Warning(result.message);
    check = Connect(path, false);
  }
  if (check.health != StoreFileHealth::Readable) {
    return {StoreOpenStatus::Failed, "cannot open profile " + path + ": " + check.reason, {}};
  }
  return result;
}

StoreFileCheck KeyValueStore::Connect(const std::string& name, bool readOnly) {
  sqlite3* raw = nullptr;
  const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  db_.reset(raw);  // kept even on failure: the handle carries the message
  if (rc != SQLITE_OK) return StoreSchema::FailureOf(raw, rc, "cannot open the file");
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  StoreSchema::RunNothingFromTheFile(raw);

  // Until the file is judged, closing must not checkpoint: that would write a log into
  // a damaged file and delete the log, which belongs with the file when it is moved.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  StoreFileCheck check = StoreSchema::Inspect(raw);
  if (check.health != StoreFileHealth::Readable) return check;
  if (!readOnly) {
    // The lock opened the file for writing, so SQLite treating it as read-only means a
    // format it can read but not write (a write version above 2): not a store to play
    // on with every save failing.
    if (sqlite3_db_readonly(raw, "main") == 1) {
      return {StoreFileHealth::Unreadable, "its format can be read but not written by this program"};
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    check = Configure(name == kInMemoryPath);
    if (check.health != StoreFileHealth::Readable) return check;
    std::string error;
    const std::vector<std::string> dropped = StoreSchema::DropForeignObjects(raw, error);
    if (!error.empty()) {
      return StoreSchema::FailureOf(raw, sqlite3_extended_errcode(raw), "cannot remove what another program added");
    }
    if (!dropped.empty()) {
      Log::Warning("profile ", path_, ": removed what this game did not make and will not run: ", Joined(dropped));
    }
  } else if (!StoreSchema::HasStoreTable(raw)) {
    // An empty file, as a program killed while creating its profile leaves: a store
    // with nothing in it yet.
    std::string error;
    if (!ExecSql(raw, StoreSchema::CreateTableSql(true).c_str(), error)) {
      return StoreSchema::FailureOf(raw, sqlite3_extended_errcode(raw), "cannot read the store");
    }
  }

  std::string queueNote;
  if (const StoreFileCheck queue = StoreSchema::PrepareQueueTable(raw, readOnly, queueNote);
      queue.health != StoreFileHealth::Readable) {
    return queue;
  }
  if (!queueNote.empty()) Log::Warning("profile ", path_, ": ", queueNote);

  Statements prepared{PrepareSql(raw, kUpsertSql, true),        PrepareSql(raw, kSelectSql, true),
                      PrepareSql(raw, kExistsSql, true),        PrepareSql(raw, kRemoveSql, true),
                      PrepareSql(raw, kRemoveAllSql, true),     PrepareSql(raw, kSelectAllSql, true),
                      PrepareSql(raw, kQueueAppendSql, true),   PrepareSql(raw, kQueueOldestSql, true),
                      PrepareSql(raw, kQueueOldestIdSql, true), PrepareSql(raw, kQueueCountSql, true),
                      PrepareSql(raw, kQueueRemoveSql, true),   PrepareSql(raw, kQueueTrimSql, true)};
  for (const SqliteStatement* statement :
       {&prepared.upsert, &prepared.select, &prepared.exists, &prepared.remove, &prepared.removeAll,
        &prepared.selectAll, &prepared.queueAppend, &prepared.queueOldest, &prepared.queueOldestId,
        &prepared.queueCount, &prepared.queueRemove, &prepared.queueTrim}) {
    if (!*statement) return StoreSchema::FailureOf(raw, sqlite3_extended_errcode(raw), "cannot prepare the store");
  }
  statements_ = std::move(prepared);
  return check;
}

StoreFileCheck KeyValueStore::Configure(bool inMemory) {
  sqlite3* db = db_.get();
  int rc = SQLITE_OK;
  const std::string mode = QueryText(db, "PRAGMA journal_mode = WAL", rc);
  if (rc != SQLITE_OK) return StoreSchema::FailureOf(db, rc, "cannot set the journal mode");
  if (!inMemory && mode != "wal") {
    // Still durable (a rollback journal), only slower: no reason to refuse the profile.
    Log::Warning("profile ", path_, " cannot use a write-ahead log (journal mode ", mode, "); saving is slower");
  }
  std::string error;
  // NORMAL in WAL mode writes each commit to the log before returning and leaves the
  // fsync to checkpoints: a crash of the program loses nothing, a power cut at most the
  // last commits, and the file is never corrupted either way.
  if (!ExecSql(db, "PRAGMA synchronous = NORMAL", error) || !ExecSql(db, StoreSchema::CreateTableSql(false).c_str(), error)) {
    return StoreSchema::FailureOf(db, sqlite3_extended_errcode(db), "cannot prepare the store");
  }
  return {};
}

void KeyValueStore::Disconnect() {
  statements_ = Statements{};  // statements go before the connection they belong to
  db_.reset();
}

void KeyValueStore::Close() {
  if (groupLevel_ > 0 && db_) {
    Log::Warning("profile ", path_, " closed in the middle of a group of writes; the group is not stored");
  }
  // Closing the connection rolls back an unfinished group.
  Disconnect();
  // After the connection: the last close checkpoints the log into the file, which must
  // be done before another program may take the profile; and SQLite's own locks on the
  // file would go with any descriptor of it this process closed while it was open.
  lock_.Release();
  path_.clear();
  ++session_;
  commits_ = 0;
  groupLevel_ = 0;
  groupLost_ = false;
  groupWrote_ = false;
  failing_ = false;
  warnedClosed_ = false;
  readOnly_ = false;
  warnedReadOnly_ = false;
  unfitKeys_.clear();
}

template <class T>
T KeyValueStore::Get(std::string_view key, StoreValueType type, T defaultValue) const {
  if (!db_) return defaultValue;
  StatementUse use(statements_.select.get());
  use.BindText(1, key);
  const int rc = use.Step();
  if (rc == SQLITE_DONE) {
    NoteSuccess();
    return defaultValue;
  }
  if (rc != SQLITE_ROW) {
    ReportFailure("read", key);
    return defaultValue;
  }
  NoteSuccess();
  const std::string_view tag = ColumnView(use.get(), 0);
  const std::optional<StoreValueType> stored = StoreValueTypeFromName(tag);
  if (!stored) {
    WarnUnfit(key, "a value of unknown type \"" + std::string(tag) + "\"");
    return defaultValue;
  }
  if (*stored != type) {
    WarnUnfit(key, std::string(WithArticle(*stored)) + ", not " + WithArticle(type));
    return defaultValue;
  }
  StoreValue value;
  if (const std::optional<std::string> unfit = ReadValue(use.get(), 1, type, value)) {
    WarnUnfit(key, *unfit);
    return defaultValue;
  }
  return std::get<T>(std::move(value));
}

void KeyValueStore::WarnUnfit(std::string_view key, const std::string& what) const {
  if (unfitKeys_.find(key) != unfitKeys_.end()) return;
  unfitKeys_.emplace(key);
  Log::Warning("profile ", path_, ": \"", key, "\" holds ", what, "; the default is read instead");
}

template <class Bind>
bool KeyValueStore::Write(sqlite3_stmt* statement, std::string_view action, std::optional<std::string_view> key,
                          Bind bind) {
  if (WritesDropped(action, key)) return false;
  if (readOnly_) {
    if (!warnedReadOnly_) {
      warnedReadOnly_ = true;
      Log::Error("profile ", path_, " is open to be read only: dropped ", Describe(action, key),
                 " (later writes are dropped too, unlogged)");
    }
    return false;
  }
  if (groupLost_) return false;  // the group this write belongs to is lost already, and said so
  StatementUse use(statement);
  bind(use);
  if (use.Step() == SQLITE_DONE) {
    NoteSuccess();
    if (groupLevel_ > 0) {
      groupWrote_ = true;
    } else {
      ++commits_;
    }
    return true;
  }
  // Before the use ends: resetting would replace the message.
  if (groupLevel_ > 0) {
    groupLost_ = true;
    ReportFailure(Describe(action, key) + " (nor anything grouped with it)", std::nullopt);
  } else {
    ReportFailure(action, key);
  }
  return false;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  Write(statements_.upsert.get(), "save", key, [&](StatementUse& use) {
    use.BindText(1, key);
    use.BindText(2, StoreValueTypeName(StoreValueType::Int));
    sqlite3_bind_int(use.get(), 3, value);
  });
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  Write(statements_.upsert.get(), "save", key, [&](StatementUse& use) {
    use.BindText(1, key);
    use.BindText(2, StoreValueTypeName(StoreValueType::Float));
    sqlite3_bind_double(use.get(), 3, static_cast<double>(value));
  });
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Write(statements_.upsert.get(), "save", key, [&](StatementUse& use) {
    use.BindText(1, key);
    use.BindText(2, StoreValueTypeName(StoreValueType::String));
    use.BindText(3, value);
  });
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  return Get<int>(key, StoreValueType::Int, defaultValue);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  return Get<float>(key, StoreValueType::Float, defaultValue);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get<std::string>(key, StoreValueType::String, std::string(defaultValue));
}

bool KeyValueStore::HasKey(std::string_view key) const {
  if (!db_) return false;
  StatementUse use(statements_.exists.get());
  use.BindText(1, key);
  const int rc = use.Step();
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
    NoteSuccess();
    return rc == SQLITE_ROW;
  }
  ReportFailure("look up", key);
  return false;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  Write(statements_.remove.get(), "delete", key, [&](StatementUse& use) { use.BindText(1, key); });
}

void KeyValueStore::DeleteAll() {
  Write(statements_.removeAll.get(), "delete every key", std::nullopt, [](StatementUse&) {});
}

std::vector<StoreEntry> KeyValueStore::Entries() const {
  std::vector<StoreEntry> entries;
  if (!db_) return entries;
  StatementUse use(statements_.selectAll.get());
  int rc;
  while ((rc = use.Step()) == SQLITE_ROW) {
    const std::string_view key = ColumnView(use.get(), 0);
    const std::string_view tag = ColumnView(use.get(), 1);
    const std::optional<StoreValueType> type = StoreValueTypeFromName(tag);
    StoreValue value;
    if (!type) {
      WarnUnfit(key, "a value of unknown type \"" + std::string(tag) + "\"");
      continue;
    }
    if (const std::optional<std::string> unfit = ReadValue(use.get(), 2, *type, value)) {
      WarnUnfit(key, *unfit);
      continue;
    }
    entries.push_back({std::string(key), std::move(value)});
  }
  if (rc != SQLITE_DONE) {
    ReportFailure("list the entries", std::nullopt);
  } else {
    NoteSuccess();
  }
  return entries;
}

KeyValueStore::QueueAppend KeyValueStore::AppendQueued(std::string_view text, std::size_t bound) {
  QueueAppend result;
  if (!db_ || readOnly_) {
    Write(statements_.queueAppend.get(), "queue an event", std::nullopt, [](StatementUse&) {});
    return result;
  }
  // The append and the trim are one write: a program killed between them leaves the
  // queue as it was.
  StoreTransaction both(*this);
  result.stored = Write(statements_.queueAppend.get(), "queue an event", std::nullopt,
                        [&](StatementUse& use) { use.BindText(1, text); });
  if (!result.stored) return result;
  // Rows only go from the oldest end, so the span of ids bounds the count: only a span
  // past the bound needs the table counted.
  const std::int64_t newest = sqlite3_last_insert_rowid(db_.get());
  const std::int64_t oldest = QueryCount(statements_.queueOldestId.get(), "read the oldest queued event");
  if (oldest > 0 && newest - oldest + 1 > static_cast<std::int64_t>(bound)) {
    const std::int64_t count = QueryCount(statements_.queueCount.get(), "count the queued events");
    if (count > static_cast<std::int64_t>(bound)) {
      const std::int64_t excess = count - static_cast<std::int64_t>(bound);
      if (Write(statements_.queueTrim.get(), "drop the oldest queued events", std::nullopt,
                [&](StatementUse& use) { sqlite3_bind_int64(use.get(), 1, excess); })) {
        result.dropped = static_cast<std::size_t>(sqlite3_changes(db_.get()));
      }
    }
  }
  result.stored = both.Commit();
  if (!result.stored) result.dropped = 0;
  return result;
}

std::vector<KeyValueStore::QueuedEvent> KeyValueStore::OldestQueued(std::size_t limit) const {
  std::vector<QueuedEvent> events;
  if (!db_) return events;
  StatementUse use(statements_.queueOldest.get());
  sqlite3_bind_int64(use.get(), 1, static_cast<sqlite3_int64>(limit));
  int rc;
  while ((rc = use.Step()) == SQLITE_ROW) {
    events.push_back({sqlite3_column_int64(use.get(), 0), ColumnText(use.get(), 1)});
  }
  if (rc != SQLITE_DONE) {
    ReportFailure("read the queued events", std::nullopt);
    events.clear();
  } else {
    NoteSuccess();
  }
  return events;
}

std::int64_t KeyValueStore::QueryCount(sqlite3_stmt* statement, std::string_view action) const {
  if (!db_) return 0;
  StatementUse use(statement);
  if (use.Step() != SQLITE_ROW) {
    ReportFailure(action, std::nullopt);
    return 0;
  }
  NoteSuccess();
  return sqlite3_column_int64(use.get(), 0);
}

std::size_t KeyValueStore::QueuedCount() const {
  return static_cast<std::size_t>(QueryCount(statements_.queueCount.get(), "count the queued events"));
}

bool KeyValueStore::RemoveQueued(std::int64_t firstId, std::int64_t lastId) {
  return Write(statements_.queueRemove.get(), "remove sent events", std::nullopt, [&](StatementUse& use) {
    sqlite3_bind_int64(use.get(), 1, firstId);
    sqlite3_bind_int64(use.get(), 2, lastId);
  });
}

int KeyValueStore::BeginGroup() {
  if (!db_ || readOnly_) return 0;
  const int level = groupLevel_ + 1;
  groupLevel_ = level;
  if (level == 1) groupWrote_ = false;
  if (groupLost_) return level;
  // IMMEDIATE takes the write lock at once: the group cannot fail half-way for want of it.
  char sql[48];
  if (level == 1) {
    std::snprintf(sql, sizeof sql, "BEGIN IMMEDIATE");
  } else {
    std::snprintf(sql, sizeof sql, "SAVEPOINT group%d", level);
  }
  std::string error;
  if (!ExecSql(db_.get(), sql, error)) {
    // Its writes would be stored one by one, no longer together: none of them is.
    groupLost_ = true;
    ReportFailure("begin a group of writes (none of them is stored)", std::nullopt);
  }
  return level;
}

bool KeyValueStore::EndGroup(int level, bool keep) {
  if (!db_ || level != groupLevel_ || level < 1) return false;
  groupLevel_ = level - 1;
  sqlite3* db = db_.get();
  std::string error;
  if (level > 1) {
    if (groupLost_) return false;
    char sql[80];
    if (keep) {
      std::snprintf(sql, sizeof sql, "RELEASE group%d", level);
    } else {
      std::snprintf(sql, sizeof sql, "ROLLBACK TO group%d; RELEASE group%d", level, level);
    }
    if (ExecSql(db, sql, error)) return keep;
    groupLost_ = true;
    ReportFailure("end a group of writes (none of the outer group is stored)", std::nullopt);
    return false;
  }

  const bool lost = groupLost_;
  groupLost_ = false;
  // SQLite may have ended the transaction itself after a failed write.
  if (sqlite3_get_autocommit(db)) return false;
  if (keep && !lost) {
    if (ExecSql(db, "COMMIT", error)) {
      NoteSuccess();
      if (groupWrote_) ++commits_;
      return true;
    }
    ReportFailure("store a group of writes", std::nullopt);
  }
  if (!sqlite3_get_autocommit(db)) ExecSql(db, "ROLLBACK", error);
  return false;
}

bool KeyValueStore::WritesDropped(std::string_view action, std::optional<std::string_view> key) {
  if (db_) return false;
  if (!warnedClosed_) {
    warnedClosed_ = true;
    Log::Warning("no profile is open: dropped ", Describe(action, key), " (later writes are dropped too, unlogged)");
  }
  return true;
}

void KeyValueStore::ReportFailure(std::string_view action, std::optional<std::string_view> key) const {
  if (failing_) return;
  failing_ = true;
  Log::Error("profile ", path_, ": could not ", Describe(action, key), ": ", sqlite3_errmsg(db_.get()),
             " (further store errors are not logged until it works again)");
}

void KeyValueStore::NoteSuccess() const {
  if (!failing_) return;
  failing_ = false;
  Log::Info("profile ", path_, " works again");
}

}  // namespace platform
