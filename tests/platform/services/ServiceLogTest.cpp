/*
 * Tests the log of service calls, a file with one JSON object on each line, using real files in a
 * temporary folder. It covers refusing a symbolic link, rotating at a size bound, appending across
 * openings, and masking secret values in both the file and the debug log. ServiceLog is static, so
 * each test opens it on its own path and the fixture closes it afterwards. The file is mostly read
 * back while the log is still open, so a line has to reach it by the time Write returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/ServiceLog.h"
#include "support/TempDir.h"

namespace platform::services {
namespace {

namespace fs = std::filesystem;

// Takes the number out of an event identifier: for "e59", substr(1) drops the letter and stoi
// gives 59. A line that is cut short or is not JSON throws, which fails the test.
int EventNumber(const std::string& line) {
  return std::stoi(nlohmann::json::parse(line)["details"]["eventId"].get<std::string>().substr(1));
}

// The line break at the end of the file adds no empty entry, so the size is the number of lines
// written. A missing file gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ServiceLogFile : public testing::Test {
 protected:
  // TearDown runs before the members are destroyed, so the log is closed before its folder is
  // removed.
  void TearDown() override { ServiceLog::Close(); }
  testing_support::TempDir dir;
  std::string path = dir.File("profile.services.jsonl");
};

TEST_F(ServiceLogFile, ALinkInPlaceOfTheLogIsNotWrittenThrough) {
  const std::string elsewhere = dir.File("elsewhere.txt");
  std::ofstream(elsewhere) << "keep\n";
  fs::create_symlink(elsewhere, path);
  LogCapture log;
  ServiceLog::Open(path);
  // With the link refused the log is not open, and this call goes nowhere: the target keeps its
  // single line and path() is empty.
  ServiceLog::Write("analytics", "designEvent", {{"eventId", "x"}});
  EXPECT_EQ(Lines(elsewhere), std::vector<std::string>{"keep"});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "symbolic link"));
  EXPECT_EQ(ServiceLog::path(), "");
}

TEST_F(ServiceLogFile, RotatesAtItsBoundKeepingOneOlderFile) {
  constexpr std::size_t kBound = 1000;
  ServiceLog::Open(path, kBound);
  // Sixty lines come to well over 2000 bytes, more than two files of this bound can hold, so the
  // log rotates more than once and the older file is itself replaced.
  for (int i = 0; i < 60; ++i) ServiceLog::Write("analytics", "designEvent", {{"eventId", "e" + std::to_string(i)}});

  const std::vector<std::string> current = Lines(path);
  const std::vector<std::string> older = Lines(path + ".1");
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(older.empty());
  EXPECT_LE(fs::file_size(path), kBound);
  EXPECT_LE(fs::file_size(path + ".1"), kBound);
  EXPECT_FALSE(fs::exists(path + ".2"));
  // The newest call is the last line of the current file, and the files follow on.
  EXPECT_EQ(EventNumber(current.back()), 59);
  // A line lost or written twice at the turn would break this step of one.
  EXPECT_EQ(EventNumber(current.front()), EventNumber(older.back()) + 1);
}

TEST_F(ServiceLogFile, AnOpenedLogAppendsToWhatAnEarlierRunWrote) {
  ServiceLog::Open(path);
  ServiceLog::Write("ads", "load");
  ServiceLog::Close();
  ServiceLog::Open(path);
  ServiceLog::Write("ads", "show");
  EXPECT_EQ(Lines(path).size(), 2u);
}

TEST_F(ServiceLogFile, TokensKeysAdUnitsAndUserIdsShowOnlyTheirEndsInTheFileAndTheDebugLog) {
  LogCapture log;
  ServiceLog::Open(path);
  // The secret names come in several spellings and at several depths: at the top, inside an
  // object, and inside an object within an array.
  ServiceLog::Write("attribution", "trackEvent",
                    {{"event_token", "bthohn"},
                     {"appToken", "k2mwfxrs6cet"},
                     {"callback_params", {{"user_id", "6a1f0c2b9e13d4f0"}, {"event_value", "Match-003"}}},
                     {"adUnit", "3af50cbc61e324b9"},
                     {"keys", nlohmann::ordered_json::array({{{"zenkaKey", "K0HIRZ5VUPKXXTJ9URIVB6V49BXE33RQ"}}})}});
  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 1u);
  for (const char* clear :
       {"bthohn", "k2mwfxrs6cet", "6a1f0c2b9e13d4f0", "3af50cbc61e324b9", "K0HIRZ5VUPKXXTJ9URIVB6V49BXE33RQ"}) {
    EXPECT_EQ(lines[0].find(clear), std::string::npos) << clear;
    EXPECT_FALSE(log.Contains(clear)) << clear;
  }
  // A mask keeps the length and the last four characters, so six characters become two stars and
  // four letters, and sixteen become twelve stars and four. The last pattern checks only where the
  // stars end.
  for (const char* masked : {"**hohn", "********6cet", "************d4f0", "************24b9", "*33RQ"}) {
    EXPECT_NE(lines[0].find(masked), std::string::npos) << masked;
    EXPECT_TRUE(log.Contains(masked)) << masked;
  }
  EXPECT_NE(lines[0].find("Match-003"), std::string::npos) << "other values stay readable";
  EXPECT_TRUE(log.Contains("Match-003"));
  EXPECT_EQ(fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

}  // namespace
}  // namespace platform::services
