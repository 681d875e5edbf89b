/*
 * Checks OpenReadOnly by comparing the folder before and after: StateOf records the name, bytes
 * and modification time of its entries, and the two records must be equal. The profile is in turn
 * closed, empty, held open by a child process, and missing or unreadable. Each record is taken
 * once the writers are closed or waiting, so a difference can come from the reader alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "support/ReadyChild.h"
#include "support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadyChild;
using testing_support::TempDir;

// Every file of a folder with its bytes and modification time.
using FolderState = std::map<std::string, std::pair<std::string, fs::file_time_type>>;

// Keyed by file name, so a file that is made, removed, rewritten or merely touched makes two
// states unequal. Pass false for withIndex when another process has the profile open, as the
// reader then changes the -shm file.
FolderState StateOf(const std::string& folder, bool withIndex = true) {
  FolderState state;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // A reader of a live profile marks its place in SQLite's shared index; that is all.
    if (!withIndex && name.ends_with("-shm")) continue;
    std::string bytes;
    // A folder has no bytes to read and keeps an empty string; its modification time still counts.
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    state[name] = {std::move(bytes), fs::last_write_time(entry.path())};
  }
  return state;
}

TEST(StoreReadOnly, AClosedProfileIsReadWithoutAnyFileMadeOrChanged) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  {
    // Closed before the first record is taken, as closing a store changes its files.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path).ok());
    store.SetInt("MatchCount", 12);
    store.SetString("Formation", "1,0,0");
  }
  const FolderState before = StateOf(dir.path());

  LogCapture capture;
  KeyValueStore reader;
  ASSERT_TRUE(reader.OpenReadOnly(path).ok());
  EXPECT_EQ(reader.GetInt("MatchCount"), 12);
  EXPECT_EQ(reader.Entries().size(), 2u);
  reader.SetInt("MatchCount", 13);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "dropped save \"MatchCount\""));
  // The refused write must not show up in later reads of the same reader either.
  EXPECT_EQ(reader.GetInt("MatchCount"), 12);
  reader.Close();
  EXPECT_EQ(StateOf(dir.path()), before);

  // A program killed as it made its profile leaves an empty file: a store with nothing
  // in it yet.
  std::ofstream(dir.File("empty.db")).close();
  // A new record, because the empty file has been added since the first.
  const FolderState withEmpty = StateOf(dir.path());
  ASSERT_TRUE(reader.OpenReadOnly(dir.File("empty.db")).ok());
  EXPECT_TRUE(reader.Entries().empty());
  EXPECT_EQ(reader.GetInt("MatchCount", -1), -1);
  reader.Close();
  EXPECT_EQ(StateOf(dir.path()), withEmpty);
}

// The child plays the game: it holds the profile and has written to its log.
TEST(StoreReadOnly, AProfileInUseIsReadAsCommittedWithoutTheLock) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  ReadyChild child([&](const std::function<void()>& readyAndWait) {
    KeyValueStore store;
    // Returning without the ready signal makes child.ready() false, which stops the test.
    // Otherwise the store stays open, and locked, for as long as the child waits.
    if (!store.Open(path).ok()) return;
    store.SetInt("MatchCount", 3);
    store.SetString("Medals", "1,0,0");
    readyAndWait();
  });
  ASSERT_TRUE(child.ready());
  const FolderState before = StateOf(dir.path(), false);

  KeyValueStore reader;
  const StoreOpenResult opened = reader.OpenReadOnly(path);
  EXPECT_TRUE(opened.ok()) << opened.message;
  // The child has not closed its store, so these values may still be in the write-ahead log alone,
  // and the reader has to look there too.
  EXPECT_EQ(reader.GetInt("MatchCount"), 3);
  EXPECT_EQ(reader.GetString("Medals"), "1,0,0");
  reader.Close();
  EXPECT_EQ(StateOf(dir.path(), false), before);

}

TEST(StoreReadOnly, AMissingOrUnreadableProfileFailsAndIsLeftAsItIs) {
  TempDir dir;
  std::ofstream(dir.File("garbage.db")) << "this is no database";
  fs::create_directory(dir.File("folder.db"));
  const FolderState before = StateOf(dir.path());
  LogCapture capture;
  for (const char* name : {"missing.db", "garbage.db", "folder.db"}) {
    SCOPED_TRACE(name);
    KeyValueStore reader;
    const StoreOpenResult result = reader.OpenReadOnly(dir.File(name));
    EXPECT_EQ(result.status, StoreOpenStatus::Failed);
    EXPECT_NE(result.message.find(dir.File(name)), std::string::npos) << result.message;
    EXPECT_FALSE(reader.IsOpen());
  }
  // The missing file was not created, and the garbage was not moved aside as Open would do.
  EXPECT_EQ(StateOf(dir.path()), before);
}

}  // namespace
}  // namespace platform
