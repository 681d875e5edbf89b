#include "platform/store/KeyValueStore.h"

#include <limits>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/StoreQuarantine.h"

namespace platform {

namespace {

constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectTypedSql = "SELECT value FROM prefs WHERE key = ?1 AND type = ?2";
constexpr const char* kExistsSql = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kRemoveSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kRemoveAllSql = "DELETE FROM prefs";
constexpr const char* kSelectAllSql = "SELECT key, type, value FROM prefs ORDER BY key";

// Only a developer tool reading the file while the game writes can make SQLite wait
// (the profile lock keeps other writers out); a short wait beats a lost set.
constexpr int kBusyTimeoutMs = 2000;

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// Reads a row's value into `out` if its storage class fits its tag; a hand-edited row
// that does not is treated as absent rather than read as a made-up number.
bool ReadValue(sqlite3_stmt* statement, int column, StoreValueType type, StoreValue& out) {
  const int storage = sqlite3_column_type(statement, column);
  switch (type) {
    case StoreValueType::Int:
      if (storage != SQLITE_INTEGER) return false;
      out.emplace<int>(sqlite3_column_int(statement, column));
      return true;
    case StoreValueType::Float:
      if (storage == SQLITE_FLOAT) {
        out.emplace<float>(static_cast<float>(sqlite3_column_double(statement, column)));
        return true;
      }
      // SQLite stores a bound NaN as NULL, so a float row holding NULL was a NaN.
      if (storage != SQLITE_NULL) return false;
      out.emplace<float>(std::numeric_limits<float>::quiet_NaN());
      return true;
    case StoreValueType::String:
      if (storage != SQLITE_TEXT) return false;
      out.emplace<std::string>(ColumnText(statement, column));
      return true;
  }
  return false;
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

StoreOpenResult KeyValueStore::OpenInMemory() {
  Close();
  const StoreFileCheck check = Connect(kInMemoryPath);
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
  // The lock comes before the file is even read: a file another program is writing is
  // not ours to judge, let alone move aside.
  std::string error;
  switch (lock_.Acquire(path + ".lock", error)) {
    case ProfileLock::Outcome::HeldElsewhere:
      return {StoreOpenStatus::Locked, "profile " + path + " is already in use by another running " + ProgramName(), {}};
    case ProfileLock::Outcome::Failed:
      return {StoreOpenStatus::Failed, "cannot open profile " + path + ": " + error, {}};
    case ProfileLock::Outcome::Acquired:
      break;
  }

  StoreOpenResult result{StoreOpenStatus::Ok, {}, {}};
  StoreFileCheck check = Connect(path);
  if (check.health == StoreFileHealth::Unreadable) {
    Disconnect();
    const QuarantineOutcome moved = MoveAsideUnreadableStore(path);
    if (!moved.moved) {
      return {StoreOpenStatus::Failed,
              "profile " + path + " could not be read (" + check.reason + ") and " + moved.error, {}};
    }
    result.movedAsideTo = moved.destination;
    result.message = "Your profile " + path + " could not be read (" + check.reason + "). It was moved to " +
                     moved.destination + " and a fresh profile starts.";
    Log::Warning(result.message);
    check = Connect(path);
  }
  if (check.health != StoreFileHealth::Readable) {
    return {StoreOpenStatus::Failed, "cannot open profile " + path + ": " + check.reason, {}};
  }
  return result;
}

StoreFileCheck KeyValueStore::Connect(const std::string& path) {
  path_ = path;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);  // kept even on failure: the handle carries the message
  if (rc != SQLITE_OK) return StoreSchema::FailureOf(raw, rc, "cannot open the file");
  // SQLite quietly opens a write-protected file read-only; every set would then fail.
  if (sqlite3_db_readonly(raw, "main") == 1) return {StoreFileHealth::Unavailable, "the file is read-only"};
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  // Until the file is judged, closing must not checkpoint: that would write a log into
  // a damaged file and delete the log, which belongs with the file when it is moved.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  StoreFileCheck check = StoreSchema::Inspect(raw);
  if (check.health != StoreFileHealth::Readable) return check;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  check = Configure(path == kInMemoryPath);
  if (check.health != StoreFileHealth::Readable) return check;

  Statements prepared{PrepareSql(raw, kUpsertSql, true),     PrepareSql(raw, kSelectTypedSql, true),
                      PrepareSql(raw, kExistsSql, true),     PrepareSql(raw, kRemoveSql, true),
                      PrepareSql(raw, kRemoveAllSql, true),  PrepareSql(raw, kSelectAllSql, true)};
  for (const SqliteStatement* statement : {&prepared.upsert, &prepared.selectTyped, &prepared.exists,
                                           &prepared.remove, &prepared.removeAll, &prepared.selectAll}) {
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
  if (!ExecSql(db, "PRAGMA synchronous = NORMAL", error) || !ExecSql(db, StoreSchema::kCreateTable, error)) {
    return StoreSchema::FailureOf(db, sqlite3_extended_errcode(db), "cannot prepare the store");
  }
  return {};
}

void KeyValueStore::Disconnect() {
  statements_ = Statements{};  // statements go before the connection they belong to
  db_.reset();
}

void KeyValueStore::Close() {
  Disconnect();
  // After the connection: the last close checkpoints the log into the file, which must
  // be done before another program may take the profile.
  lock_.Release();
  path_.clear();
  failing_ = false;
  warnedClosed_ = false;
}

template <class T>
T KeyValueStore::Get(std::string_view key, StoreValueType type, T defaultValue) const {
  if (!db_) return defaultValue;
  StatementUse use(statements_.selectTyped.get());
  use.BindText(1, key);
  use.BindText(2, StoreValueTypeName(type));
  const int rc = use.Step();
  if (rc == SQLITE_ROW) {
    NoteSuccess();
    StoreValue value;
    if (ReadValue(use.get(), 0, type, value)) return std::get<T>(std::move(value));
    return defaultValue;
  }
  if (rc == SQLITE_DONE) {
    NoteSuccess();
    return defaultValue;
  }
  ReportFailure("read", key);
  return defaultValue;
}

template <class Bind>
void KeyValueStore::Write(sqlite3_stmt* statement, std::string_view action, std::optional<std::string_view> key,
                          Bind bind) {
  if (WritesDropped(action, key)) return;
  StatementUse use(statement);
  bind(use);
  if (use.Step() == SQLITE_DONE) {
    NoteSuccess();
  } else {
    ReportFailure(action, key);  // before the use ends: resetting would replace the message
  }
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
  int mismatched = 0;
  while ((rc = use.Step()) == SQLITE_ROW) {
    const std::optional<StoreValueType> type = StoreValueTypeFromName(ColumnText(use.get(), 1));
    StoreValue value;
    if (!type || !ReadValue(use.get(), 2, *type, value)) {
      ++mismatched;
      continue;
    }
    entries.push_back({ColumnText(use.get(), 0), std::move(value)});
  }
  if (rc != SQLITE_DONE) {
    ReportFailure("list the entries", std::nullopt);
  } else {
    NoteSuccess();
  }
  if (mismatched > 0) {
    Log::Warning("profile ", path_, ": left out ", mismatched, " entries whose value does not match their type");
  }
  return entries;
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
