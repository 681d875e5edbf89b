#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace platform {

// How the store file looks when it is opened.
enum class StoreFileHealth {
  Readable,     // a store (or an empty file that becomes one)
  Unreadable,   // bytes that are no store: garbage, corruption, someone else's tables
  Unavailable,  // could not be looked at (I/O, permissions): not the file's fault
};

struct StoreFileCheck {
  StoreFileHealth health = StoreFileHealth::Readable;
  std::string reason;
};

// The store's tables and how a file is judged before it is trusted.
class StoreSchema {
 public:
  static constexpr const char* kTable = "prefs";
  // Outgoing events waiting for their service (the collector's outbox), oldest first. The
  // id only grows (AUTOINCREMENT never hands out an id again, even after the newest row
  // is deleted), so a range of ids read once names the same rows later.
  static constexpr const char* kQueueTable = "outbox";
  static constexpr const char* kQueueColumns = "(id INTEGER PRIMARY KEY AUTOINCREMENT, event TEXT NOT NULL)";

  // The value column has no declared type on purpose: any declared type would give it
  // an affinity, and the string "42" would come back as the integer 42. The check is
  // spelled with OR because SQLite evaluates an IN list through a temporary table,
  // which cost two 64 KiB allocations on every set.
  static constexpr const char* kColumns =
      "(key TEXT PRIMARY KEY NOT NULL, "
      "type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'), "
      "value) WITHOUT ROWID";
  // The store's table in the file; or, for a file not yet made into a store and read
  // without writing to it, an empty table of the connection's own, which SQLite finds
  // before the file's tables.
  static std::string CreateTableSql(bool standIn);

  static bool HasStoreTable(sqlite3* db);

  // Makes the queue table ready on a store that is otherwise judged readable. A table of
  // that name in another shape holds nothing this store can send: on a writable store it
  // is made anew (its rows go, which `note` reports), on a read-only one a stand-in
  // (empty, the connection's own) hides it, as it does a table not made yet.
  static StoreFileCheck PrepareQueueTable(sqlite3* db, bool readOnly, std::string& note);

  // Reads the whole file through SQLite's own integrity check, then the table's shape.
  // Meant for open time, where a bad file can still be moved aside before any use.
  static StoreFileCheck Inspect(sqlite3* db);

  // Judges a failed call by its result code: the file's fault or the system's.
  static StoreFileCheck FailureOf(sqlite3* db, int resultCode, const std::string& doing);

  // Keeps SQLite from running what a file holds beyond its tables: triggers and views
  // do nothing on this connection, and SQL functions with side effects may not be used
  // by the schema. Set before the file is first read.
  static void RunNothingFromTheFile(sqlite3* db);

  // Drops every trigger, view and index (SQLite's own excepted): the store makes none,
  // and one that another program left would act on the store's writes or fail them. The
  // other program's tables stay, untouched. Returns what was dropped ("trigger \"t\"").
  static std::vector<std::string> DropForeignObjects(sqlite3* db, std::string& error);
};

}  // namespace platform
