#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// One use of a cached statement. Resetting at the end matters: a stepped SELECT left
// as it is keeps a read transaction open, which stops WAL checkpoints, and bound text
// would point at the caller's key after it is gone.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  // The text must outlive the use (SQLite does not copy it).
  void BindText(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  int Step() { return sqlite3_step(statement_); }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

// A result code that means the bytes are not a database this SQLite can read, as opposed
// to a file that cannot be reached (permissions, I/O, a full disk, a lock held). Opening
// a store runs only our own statements, so a plain SQLITE_ERROR there comes from the file:
// "unsupported file format" (a schema format from a later SQLite) and the like.
inline bool IsUnreadableDatabase(int resultCode) {
  const int primary = resultCode & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_ERROR;
}

SqliteStatement PrepareSql(sqlite3* db, std::string_view sql, bool persistent = false);

// Runs statements that return no rows worth reading; on failure returns false and
// leaves SQLite's message in `error`.
bool ExecSql(sqlite3* db, const char* sql, std::string& error);

// The text of the first column of the single row a query returns ("" if none); the
// result code of the failing call lands in `resultCode` (SQLITE_OK on success).
std::string QueryText(sqlite3* db, const char* sql, int& resultCode);

}  // namespace platform
