/*
 * Runs the JSON reader and the file replacer against real files, folders, links and pipes in a
 * temporary folder. A failed read returns an error text, with a missing file marked apart from a
 * refused one, so the tests check both the state and the wording. The replacer reports through a
 * string as well, where empty means success. The last checks of the refusal test reuse a link
 * target written by its table of cases.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/JsonFile.h"
#include "support/PipeInPlace.h"
#include "support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Nested(3) gives "[[[]]]". The text is well-formed at any depth, so depth alone can be the reason
// for refusing it.
std::string Nested(int depth) {
  const auto n = static_cast<std::size_t>(depth);
  return std::string(n, '[') + std::string(n, ']');
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(JsonFile, ReadsARegularFileAndTellsAMissingOneApart) {
  testing_support::TempDir dir;
  WriteText(dir.File("a.json"), R"({"x": [1, 2]})");
  const auto read = ReadJsonFile<nlohmann::json>(dir.File("a.json"));
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.value["x"][1], 2);

  const auto missing = ReadJsonFile<nlohmann::json>(dir.File("none.json"));
  EXPECT_TRUE(missing.missing());
  EXPECT_NE(missing.error.find("none.json: cannot open the file"), std::string::npos) << missing.error;
}

TEST(JsonFile, RefusesWhatIsNotASmallRegularFileOfBoundedDepth) {
  testing_support::TempDir dir;
  const std::string path = dir.File("doc.json");
  struct Refusal {
    const char* what;
    std::function<void()> make;
    LinkPolicy links;
    const char* said;
  };
  // Each make lambda captures the path and folder by reference and runs later, inside the loop,
  // once the path is free again.
  const Refusal cases[] = {
      {"directory", [&] { fs::create_directory(path); }, LinkPolicy::Follow, "is a directory"},
      {"oversized", [&] { WriteText(path, "[" + std::string(kMaxJsonFileBytes, ' ') + "]"); }, LinkPolicy::Follow,
       "larger than 4194304 bytes"},
      {"nested 100000 deep", [&] { WriteText(path, Nested(100000)); }, LinkPolicy::Follow,
       "nested deeper than 64 levels"},
      {"one level too deep", [&] { WriteText(path, Nested(kMaxJsonDepth + 1)); }, LinkPolicy::Follow,
       "nested deeper than 64 levels"},
      {"malformed", [&] { WriteText(path, "{\"a\": }"); }, LinkPolicy::Follow, "malformed JSON"},
      {"link where links are refused",
       [&] {
         WriteText(dir.File("target.json"), "{}");
         fs::create_symlink(dir.File("target.json"), path);
       },
       LinkPolicy::Refuse, "is a symbolic link"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // The path may still hold the folder, file or link of the case before, and create_symlink
    // throws if the name is taken. Removing a link leaves its target alone, so target.json
    // survives for the check after the loop.
    fs::remove_all(path);
    c.make();
    JsonReadOptions options;
    options.links = c.links;
    const auto read = ReadJsonFile<nlohmann::json>(path, options);
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(read.missing());
    // rfind with position 0 matches only at the start, so the message has to begin with the path
    // and a colon.
    EXPECT_EQ(read.error.rfind(path + ": ", 0), 0u) << read.error;
    EXPECT_NE(read.error.find(c.said), std::string::npos) << read.error;
  }

  // The deepest document allowed, and a link where links may be followed, still read.
  fs::remove_all(path);
  WriteText(path, Nested(kMaxJsonDepth));
  EXPECT_TRUE(ReadJsonFile<nlohmann::json>(path).ok());
  fs::remove_all(path);
  // Relies on target.json from the last case of the table, so that case has to stay and has to run
  // first.
  fs::create_symlink(dir.File("target.json"), path);
  EXPECT_TRUE(ReadJsonFile<nlohmann::json>(path).ok());
}

TEST(JsonFile, APipeInPlaceOfTheFileIsRefusedWithoutWaitingForAWriter) {
  testing_support::TempDir dir;
  testing_support::PipeInPlace pipe(dir.File("doc.json"));
  JsonDocument<nlohmann::json> read;
  // Opening a pipe for reading normally blocks until a writer turns up, so the read runs under a
  // time limit instead of hanging the whole test run.
  EXPECT_TRUE(pipe.FinishesWithin([&] { read = ReadJsonFile<nlohmann::json>(dir.File("doc.json")); }));
  EXPECT_NE(read.error.find("is a pipe"), std::string::npos) << read.error;
}

TEST(JsonFile, ReplacingAFileNeverWritesThroughALinkAndLeavesNoTemporaryFile) {
  testing_support::TempDir dir;
  const std::string elsewhere = dir.File("elsewhere.txt");
  WriteText(elsewhere, "keep me");
  const std::string path = dir.File("cache.json");
  fs::create_symlink(elsewhere, path);

  EXPECT_EQ(ReplaceFile(path, "{\"fresh\": true}"), "");
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(ReadText(path), "{\"fresh\": true}");
  EXPECT_EQ(ReadText(elsewhere), "keep me");
  // The two entries are elsewhere.txt and cache.json; a temporary file left behind would make
  // three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);

  EXPECT_NE(ReplaceFile(dir.File("no-such-folder/cache.json"), "{}"), "");
}

}  // namespace
}  // namespace platform
