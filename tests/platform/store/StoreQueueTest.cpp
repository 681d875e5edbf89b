/*
 * Checks the event queue that KeyValueStore keeps in the outbox table beside the preferences. Two
 * tests build a profile with plain SQLite, so that its queue table is absent or of another shape,
 * and open it first read-only and then for writing. The last works in memory and follows the row
 * ids through append, read and remove.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreSchema.h"
#include "support/TempDir.h"

namespace platform {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// Creates the file if it is absent. A failed ASSERT returns from this helper alone and the calling
// test goes on; the closer still closes the connection then.
void WriteDatabase(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(db, &sqlite3_close);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

// A profile as the builds before the queue made it: preferences only.
void WriteOlderProfile(const std::string& path, const std::string& extraSql = "") {
  // The columns come from StoreSchema, so the prefs table is one the store accepts and the queue
  // is the sole difference under test.
  WriteDatabase(path, std::string("CREATE TABLE prefs ") + StoreSchema::kColumns +
                          "; INSERT INTO prefs VALUES ('coins', 'int', 42); " + extraSql);
}

TEST(StoreQueue, AProfileFromBeforeTheQueueReadsAsEmptyAndGetsOneWhenOpenedToPlay) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  WriteOlderProfile(path);
  const std::string bytes = ReadFileBytes(path);
  {
    KeyValueStore reader;
    ASSERT_TRUE(reader.OpenReadOnly(path).ok());
    EXPECT_EQ(reader.QueuedCount(), 0u);
    EXPECT_TRUE(reader.OldestQueued(10).empty());
    EXPECT_EQ(reader.GetInt("coins"), 42);
  }
  // Byte for byte the same: a reader reports the absent queue as empty and does not add the table.
  EXPECT_EQ(ReadFileBytes(path), bytes);

  KeyValueStore store;
  ASSERT_TRUE(store.Open(path).ok());
  EXPECT_TRUE(store.AppendQueued(R"({"n":1})", 10).stored);
  EXPECT_EQ(store.QueuedCount(), 1u);
  EXPECT_EQ(store.GetInt("coins"), 42);
}

TEST(StoreQueue, AQueueTableOfAnotherShapeIsMadeAnewAndThePreferencesKept) {
  // The first lacks AUTOINCREMENT, the second has no id column, the third declares the event as
  // BLOB.
  const std::vector<std::string> shapes = {
      "CREATE TABLE outbox (id INTEGER PRIMARY KEY, event TEXT NOT NULL)",  // ids could come back
      "CREATE TABLE outbox (event TEXT)",
      "CREATE TABLE outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, event BLOB)",
  };
  for (const std::string& shape : shapes) {
    SCOPED_TRACE(shape);
    TempDir dir;
    const std::string path = dir.File("profile.db");
    WriteOlderProfile(path, shape + "; INSERT INTO outbox (event) VALUES ('x');");
    {
      KeyValueStore reader;
      ASSERT_TRUE(reader.OpenReadOnly(path).ok());
      // The table holds one row, but a reader can neither trust its shape nor replace it, so it
      // counts as empty.
      EXPECT_EQ(reader.QueuedCount(), 0u);
    }
    LogCapture log;
    KeyValueStore store;
    const StoreOpenResult opened = store.Open(path);
    ASSERT_TRUE(opened.ok()) << opened.message;
    EXPECT_TRUE(opened.movedAsideTo.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "made anew (1 rows dropped)"));
    EXPECT_EQ(store.GetInt("coins"), 42);
    EXPECT_EQ(store.QueuedCount(), 0u);
    EXPECT_TRUE(store.AppendQueued(R"({"n":1})", 10).stored);
    store.Close();

    // Without this the warning of the first open would still match below. The second open must
    // find the new table in order and keep its row.
    log.Clear();
    ASSERT_TRUE(store.Open(path).ok());
    EXPECT_EQ(store.QueuedCount(), 1u);
    EXPECT_FALSE(log.Contains("made anew"));
  }
}

TEST(StoreQueue, IdsOnlyGrowSoARangeReadOnceNamesTheSameRowsLater) {
  KeyValueStore store;
  ASSERT_TRUE(store.OpenInMemory().ok());
  for (int n = 0; n < 3; ++n) store.AppendQueued("{}", 10);
  const auto batch = store.OldestQueued(10);
  ASSERT_EQ(batch.size(), 3u);
  // The newest row goes too: its id is not handed out again.
  ASSERT_TRUE(store.RemoveQueued(batch.front().id, batch.back().id));
  store.AppendQueued(R"({"late":true})", 10);
  const auto after = store.OldestQueued(10);
  ASSERT_EQ(after.size(), 1u);
  // With a plain INTEGER PRIMARY KEY SQLite would number an emptied table from 1 again, and the
  // old range would then cover the new row.
  EXPECT_GT(after[0].id, batch.back().id);
  // An answer for the old batch that comes again removes nothing queued since.
  EXPECT_TRUE(store.RemoveQueued(batch.front().id, batch.back().id));
  EXPECT_EQ(store.QueuedCount(), 1u);
}

}  // namespace
}  // namespace platform
