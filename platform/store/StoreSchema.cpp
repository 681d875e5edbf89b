#include "platform/store/StoreSchema.h"

#include <cctype>
#include <utility>
#include <vector>

#include "platform/store/Sqlite.h"

namespace platform {

namespace {

struct Column {
  std::string name;
  std::string declaredType;
  bool primaryKey;
  bool hidden;  // a generated or hidden column: computed by the file, not by the store

  bool operator==(const Column&) const = default;
};

// Other columns or another key would make every statement of the store fail or, worse,
// do something else; a declared type on `value` would turn the string "42" into 42.
// Such a file is not ours to write in.
const std::vector<Column>& ExpectedColumns() {
  static const std::vector<Column> columns = {
      {"key", "TEXT", true, false}, {"type", "TEXT", false, false}, {"value", "", false, false}};
  return columns;
}

std::string ColumnString(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? text : "";
}

// An identifier as SQL text, whatever it holds.
std::string QuotedName(const std::string& name) {
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

StoreFileCheck StoreSchema::FailureOf(sqlite3* db, int resultCode, const std::string& doing) {
  return {IsUnreadableDatabase(resultCode) ? StoreFileHealth::Unreadable : StoreFileHealth::Unavailable,
          doing + ": " + sqlite3_errmsg(db)};
}

StoreFileCheck StoreSchema::Inspect(sqlite3* db) {
  int rc = SQLITE_OK;
  // quick_check reads every page and checks the b-trees, so a truncated or scribbled
  // file shows here rather than as a failing read in the middle of a match.
  const std::string verdict = QueryText(db, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return FailureOf(db, rc, "integrity check failed");
  if (verdict != "ok") return {StoreFileHealth::Unreadable, "integrity check: " + verdict};

  // SQLite's own tables (statistics, sequences) say nothing about whose file it is.
  SqliteStatement tables = PrepareSql(
      db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
  if (!tables) return FailureOf(db, sqlite3_errcode(db), "cannot read the schema");
  bool hasStoreTable = false;
  int otherTables = 0;
  while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
    if (name && std::string(name) == kTable) hasStoreTable = true;
    else ++otherTables;
  }
  if (rc != SQLITE_DONE) return FailureOf(db, rc, "cannot read the schema");
  if (!hasStoreTable) {
    // An empty database is a store not yet made; one with other tables is another
    // program's file.
    if (otherTables == 0) return {};
    return {StoreFileHealth::Unreadable, "the file holds other tables and no preferences"};
  }

  // table_xinfo, unlike table_info, lists generated columns too.
  SqliteStatement info =
      PrepareSql(db, "SELECT name, type, pk, hidden FROM pragma_table_xinfo('prefs') ORDER BY cid");
  if (!info) return FailureOf(db, sqlite3_errcode(db), "cannot read the table's columns");
  std::vector<Column> found;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    found.push_back({ColumnString(info.get(), 0), ColumnString(info.get(), 1), sqlite3_column_int(info.get(), 2) != 0,
                     sqlite3_column_int(info.get(), 3) != 0});
  }
  if (rc != SQLITE_DONE) return FailureOf(db, rc, "cannot read the table's columns");
  if (found != ExpectedColumns()) return {StoreFileHealth::Unreadable, "the preferences table has the wrong columns"};
  return {};
}

std::string StoreSchema::CreateTableSql(bool standIn) {
  return std::string(standIn ? "CREATE TEMP TABLE IF NOT EXISTS " : "CREATE TABLE IF NOT EXISTS ") + kTable + " " +
         kColumns;
}

StoreFileCheck StoreSchema::PrepareQueueTable(sqlite3* db, bool readOnly, std::string& note) {
  int rc = SQLITE_OK;
  const std::string created =
      QueryText(db, "SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = 'outbox'", rc);
  if (rc != SQLITE_OK) return FailureOf(db, rc, "cannot read the schema");
  bool fits = false;
  if (!created.empty()) {
    SqliteStatement info =
        PrepareSql(db, "SELECT name, type, pk, hidden FROM pragma_table_xinfo('outbox') ORDER BY cid");
    if (!info) return FailureOf(db, sqlite3_errcode(db), "cannot read the outgoing events' columns");
    std::vector<Column> found;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      found.push_back({ColumnString(info.get(), 0), ColumnString(info.get(), 1),
                       sqlite3_column_int(info.get(), 2) != 0, sqlite3_column_int(info.get(), 3) != 0});
    }
    if (rc != SQLITE_DONE) return FailureOf(db, rc, "cannot read the outgoing events' columns");
    const std::vector<Column> expected = {{"id", "INTEGER", true, false}, {"event", "TEXT", false, false}};
    // Without AUTOINCREMENT an id could come back after the newest row went.
    fits = found == expected && created.find("AUTOINCREMENT") != std::string::npos;
  }
  if (fits) return {};

  std::string error;
  const std::string columns = kQueueColumns;
  if (readOnly) {
    if (!ExecSql(db, ("CREATE TEMP TABLE IF NOT EXISTS outbox " + columns).c_str(), error)) {
      return FailureOf(db, sqlite3_extended_errcode(db), "cannot read the outgoing events");
    }
    return {};
  }
  if (!created.empty()) {
    const std::string rows = QueryText(db, "SELECT count(*) FROM main.outbox", rc);
    note = "the outgoing events' table had another shape and was made anew (" + (rc == SQLITE_OK ? rows : "?") +
           " rows dropped)";
    if (!ExecSql(db, "DROP TABLE main.outbox", error)) {
      return FailureOf(db, sqlite3_extended_errcode(db), "cannot replace the outgoing events' table");
    }
  }
  if (!ExecSql(db, ("CREATE TABLE IF NOT EXISTS outbox " + columns).c_str(), error)) {
    return FailureOf(db, sqlite3_extended_errcode(db), "cannot prepare the outgoing events' table");
  }
  return {};
}

bool StoreSchema::HasStoreTable(sqlite3* db) {
  int rc = SQLITE_OK;
  return QueryText(db, "SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND name = 'prefs'", rc) == "1";
}

void StoreSchema::RunNothingFromTheFile(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // No writable schema and no other way to corrupt the file by SQL alone.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

std::vector<std::string> StoreSchema::DropForeignObjects(sqlite3* db, std::string& error) {
  std::vector<std::pair<std::string, std::string>> objects;  // type, name
  {
    SqliteStatement list = PrepareSql(
        db, "SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view', 'index') "
            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name");
    if (!list) {
      error = sqlite3_errmsg(db);
      return {};
    }
    int rc;
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
      objects.emplace_back(ColumnString(list.get(), 0), ColumnString(list.get(), 1));
    }
    if (rc != SQLITE_DONE) {
      error = sqlite3_errmsg(db);
      return {};
    }
  }
  if (objects.empty()) return {};

  // One transaction: the file loses all of them or, on failure, none.
  std::string sql = "BEGIN IMMEDIATE; ";
  std::vector<std::string> dropped;
  for (const auto& [type, name] : objects) {
    std::string keyword = type;
    for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    sql += "DROP " + keyword + " IF EXISTS " + QuotedName(name) + "; ";
    dropped.push_back(type + " " + QuotedName(name));
  }
  sql += "COMMIT";
  if (!ExecSql(db, sql.c_str(), error)) {
    std::string ignored;
    if (!sqlite3_get_autocommit(db)) ExecSql(db, "ROLLBACK", ignored);
    return {};
  }
  return dropped;
}

}  // namespace platform
