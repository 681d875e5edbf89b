/*
 * Wraps SQLite's prepare, execute and single-value query calls so that statements are finalized by
 * their owner and failures come back as values.
 */
#include "platform/store/Sqlite.h"

namespace platform {

SqliteStatement PrepareSql(sqlite3* db, std::string_view sql, bool persistent) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0,
                     &statement, nullptr);
  // Null when preparing failed; the cause stays on the connection, so read it before making
  // another call there.
  return SqliteStatement(statement);
}

bool ExecSql(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

std::string QueryText(sqlite3* db, const char* sql, int& resultCode) {
  SqliteStatement statement = PrepareSql(db, sql);
  if (!statement) {
    resultCode = sqlite3_errcode(db);
    return {};
  }
  const int step = sqlite3_step(statement.get());
  if (step == SQLITE_ROW) {
    resultCode = SQLITE_OK;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return text ? text : "";
  }
  // A query without rows succeeds with empty text, the same answer a NULL column gives.
  resultCode = step == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
  return {};
}

}  // namespace platform
