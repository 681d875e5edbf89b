#include "platform/store/StoreSchema.h"

#include <vector>

#include "platform/store/Sqlite.h"

namespace platform {

namespace {

struct Column {
  std::string name;
  bool primaryKey;
};

// Other columns or another key would make every statement of the store fail or, worse,
// do something else; such a file is not ours to write in.
const std::vector<Column>& ExpectedColumns() {
  static const std::vector<Column> columns = {{"key", true}, {"type", false}, {"value", false}};
  return columns;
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

  SqliteStatement info = PrepareSql(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
  if (!info) return FailureOf(db, sqlite3_errcode(db), "cannot read the table's columns");
  std::vector<Column> found;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0));
    found.push_back({name ? name : "", sqlite3_column_int(info.get(), 1) != 0});
  }
  if (rc != SQLITE_DONE) return FailureOf(db, rc, "cannot read the table's columns");
  const auto& expected = ExpectedColumns();
  bool same = found.size() == expected.size();
  for (std::size_t i = 0; same && i < found.size(); ++i) {
    same = found[i].name == expected[i].name && found[i].primaryKey == expected[i].primaryKey;
  }
  if (!same) return {StoreFileHealth::Unreadable, "the preferences table has the wrong columns"};
  return {};
}

}  // namespace platform
