/*
 * Checks what Open does with a profile it cannot take as it stands. A file that is damaged or has
 * the wrong tables is moved aside under a name made from the clock, and a fresh store takes its
 * place. A path that cannot be opened at all is reported and left alone, and a sound profile with
 * foreign triggers, views or indexes loses those and keeps its data. The Write helpers prepare
 * such files, and the fixture stops the clock so that the new name is known beforehand.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Sqlite.h"
#include "platform/time/DeviceClock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// Twenty bytes repeated 300 times make 6000 for the file, and the first 500 of them become its
// log. The log lets the test see that both files are moved together.
void WriteGarbage(const std::string& path) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += "this is no database ";
  WriteFileBytes(path, bytes);
  WriteFileBytes(path + "-wal", bytes.substr(0, 500));
}

void WriteTruncatedStore(const std::string& path) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path).ok());
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
  }  // closing folds the log into the file
  // Measured after the store has closed, when the pages are in the main file. The values alone are
  // 400 times 100, or 40000 bytes, which is above the 32768 asserted below, so cutting the file in
  // half loses real pages.
  const auto size = fs::file_size(path);
  ASSERT_GT(size, 8 * 4096u);
  fs::resize_file(path, size / 2);
}

// A closed store (no log beside it) whose header then says something else at `offset`.
void WriteStoreWithHeader(const std::string& path, std::streamoff offset, const std::string& bytes) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path).ok());
    store.SetInt("coins", 5);
  }
  // Opening for both reading and writing keeps the existing contents; with out alone the file
  // would be emptied first.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(offset);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(db, &sqlite3_close);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

// Gives the tests a folder and a clock standing at 2026-12-23 02:15:00, which appears in a moved
// file's name as 20261223-021500. The clock must be installed before the first Open.
class StoreRecovery : public testing::Test {
 protected:
  void SetUp() override {
    auto clock = std::make_shared<ManualClock>();
    clock->SetLocal({2026, 12, 23, 2, 15, 0, 0});
    DeviceClock::Install(clock);
  }

  // Must stay the first member: the two paths below are built from it, and members are initialised
  // in the order they are declared.
  TempDir dir_;
  const std::string path_ = dir_.File("profile.db");
  const std::string movedName_ = dir_.File("profile.db.corrupt-20261223-021500");
};

TEST_F(StoreRecovery, AnUnreadableFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
  };
  // Each writer leaves a file at the given path that must be judged unusable, from plain garbage
  // to small departures in the schema or header. The last passes an explicit length of 4 because
  // its bytes begin with zeros, where a C string would end.
  const std::vector<Case> cases = {
      {"garbage bytes", WriteGarbage},
      {"truncated store", WriteTruncatedStore},
      {"table of the wrong shape",
       [](const std::string& path) {
         WriteDatabase(path, "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('a', 1)");
       }},
      {"another program's database",
       [](const std::string& path) { WriteDatabase(path, "CREATE TABLE scores (player TEXT, points INTEGER)"); }},
      {"preferences whose value column has a type",
       [](const std::string& path) {
         // A declared type makes SQLite convert what is stored: the text 007 would become the
         // number 7 in an INTEGER column.
         WriteDatabase(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value INTEGER)");
       }},
      {"preferences with a generated column",
       [](const std::string& path) {
         WriteDatabase(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, "
                             "shown AS (upper(value)))");
       }},
      // Header bytes 18 and 19 are the write and read format versions, 44 the schema format.
      {"a file format SQLite can read but not write",
       [](const std::string& path) { WriteStoreWithHeader(path, 18, "\3"); }},
      {"a schema format from a later SQLite",
       [](const std::string& path) { WriteStoreWithHeader(path, 44, std::string("\0\0\0\5", 4)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, not dir_: the clock stands still, so the cases would otherwise all
    // want the same name for the moved file.
    TempDir dir;
    const std::string path = dir.File("profile.db");
    const std::string moved = dir.File("profile.db.corrupt-20261223-021500");
    c.write(path);
    // An ASSERT that fails inside a writer returns from the writer alone, so without this the case
    // would go on with a file that is not broken as named.
    ASSERT_FALSE(HasFatalFailure());
    // Read before Open, which moves the file away and puts another in its place.
    const std::string original = ReadFileBytes(path);
    const bool hadLog = fs::exists(path + "-wal");
    const std::string originalLog = hadLog ? ReadFileBytes(path + "-wal") : "";

    LogCapture capture;
    KeyValueStore store;
    const StoreOpenResult result = store.Open(path);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.movedAsideTo, moved);
    EXPECT_EQ(ReadFileBytes(moved), original);
    if (hadLog) {
      EXPECT_EQ(ReadFileBytes(moved + "-wal"), originalLog);
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Your profile " + path + " could not be read"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "moved to " + moved + " and a fresh profile starts"));

    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("coins", 5);
    store.Close();
    // The fresh file has to pass the same checks that the old one failed, or each start would
    // throw the profile away again.
    const StoreOpenResult reopened = store.Open(path);
    EXPECT_TRUE(reopened.ok());
    EXPECT_TRUE(reopened.movedAsideTo.empty()) << "the fresh store was judged unreadable";
    EXPECT_EQ(store.GetInt("coins"), 5);
  }
}

TEST_F(StoreRecovery, ASecondBadFileInTheSameSecondDoesNotReplaceTheFirst) {
  LogCapture capture;
  KeyValueStore store;
  WriteFileBytes(path_, "first bad file");
  ASSERT_EQ(store.Open(path_).movedAsideTo, movedName_);
  store.Close();
  WriteFileBytes(path_, "second bad file");
  // The clock has not moved, so the first choice of name is taken. The second file must get
  // another name, or it would overwrite the first.
  const StoreOpenResult second = store.Open(path_);
  ASSERT_TRUE(second.ok());
  EXPECT_NE(second.movedAsideTo, movedName_);
  EXPECT_EQ(ReadFileBytes(movedName_), "first bad file");
  EXPECT_EQ(ReadFileBytes(second.movedAsideTo), "second bad file");
}

TEST_F(StoreRecovery, AFileThatCannotBeOpenedIsReportedNotMovedAside) {
  fs::create_directory(path_);  // no file of ours can be made there
  LogCapture capture;
  KeyValueStore store;
  const StoreOpenResult result = store.Open(path_);
  EXPECT_EQ(result.status, StoreOpenStatus::Failed);
  EXPECT_NE(result.message.find(path_), std::string::npos);
  EXPECT_FALSE(store.IsOpen());
  // Failing to open says nothing about damage, so the directory stays where it is and no moved
  // copy appears.
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_FALSE(fs::exists(movedName_));
}

// A trigger on the preferences would run on every set, here putting the sound back off;
// the profile's own table and another program's table with its data survive.
TEST_F(StoreRecovery, ObjectsItDidNotMakeAreDroppedAndTheProfileKept) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path_).ok());
    store.SetInt("SoundOn", 1);
  }
  WriteDatabase(path_,
                "CREATE TRIGGER mute AFTER UPDATE ON prefs BEGIN UPDATE prefs SET value = 0 WHERE key = 'SoundOn'; END;"
                "CREATE VIEW everything AS SELECT * FROM prefs;"
                "CREATE INDEX byValue ON prefs (value);"
                "CREATE TABLE notes (text); INSERT INTO notes VALUES ('kept');"
                "CREATE TRIGGER copyNotes AFTER INSERT ON prefs BEGIN INSERT INTO notes VALUES (new.key); END;");

  LogCapture capture;
  KeyValueStore store;
  const StoreOpenResult result = store.Open(path_);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_TRUE(result.movedAsideTo.empty());
  for (const char* dropped : {"trigger \"mute\"", "trigger \"copyNotes\"", "view \"everything\"", "index \"byValue\""}) {
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, dropped)) << dropped;
  }
  // A new key is an insert, so a surviving copyNotes would add it and the notes would read
  // kept,coins at the end.
  store.SetInt("coins", 5);
  store.SetInt("SoundOn", 1);
  EXPECT_EQ(store.GetInt("SoundOn"), 1);
  store.Close();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(db, &sqlite3_close);
  int rc = SQLITE_OK;
  // No trigger, view or index is left. SQLite itself makes sqlite_sequence for a table with
  // AUTOINCREMENT, here the queue's outbox.
  EXPECT_EQ(QueryText(db, "SELECT group_concat(type || ' ' || name) FROM sqlite_schema", rc), "table prefs,table outbox,table sqlite_sequence,table notes");
  EXPECT_EQ(QueryText(db, "SELECT group_concat(text) FROM notes", rc), "kept");
}

}  // namespace
}  // namespace platform
