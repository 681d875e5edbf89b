/*
 * Checks that a data folder with a single fault is refused with a message naming the file and the
 * place inside it. Most tests damage a temporary copy of the built-in folder through BrokenData,
 * then pass it to LoadError, which turns the thrown TuningDataError into text to search. The last
 * two go through LoadAtStartUp, which takes no folder and reports by return value, so the data
 * directory has to be overridden before that call. An unknown field is no fault: it loads, and the
 * test looks for a captured warning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/config/TuningData.h"
#include "game/core/GameIdentity.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "support/PipeInPlace.h"
#include "support/TempDir.h"

namespace Quillon {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A copy of the shipped data folder that a case breaks in one place.
class BrokenData {
 public:
  // The recursive copy also takes subfolders. Each object has a folder of its own, so the shipped
  // files stay untouched and faults from different cases never add up.
  BrokenData() { fs::copy(GameIdentity().builtInDataDir, dir_.path(), fs::copy_options::recursive); }

  const std::string& folder() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

  // Reads, changes and rewrites one JSON file. The parse throws on text that is not JSON, so a
  // case that wants malformed text or edits the nickname list must write the file directly. The
  // ordered JSON type keeps the fields in their authored order.
  void Edit(const std::string& name, const std::function<void(Json&)>& change) const {
    Json document;
    {
      // The inner block closes this stream before Write truncates the same file.
      std::ifstream in(File(name));
      document = Json::parse(in);
    }
    change(document);
    Write(name, document.dump(2));
  }

  // Replaces the whole file without checking the text, which is what lets a case plant malformed
  // JSON. The temporary stream closes at the end of the statement, so the loader sees the complete
  // text.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::trunc) << text;
  }

 private:
  testing_support::TempDir dir_;
};

// An empty result means the folder loaded. Only TuningDataError is caught; an exception of another
// type escapes and fails the calling test.
std::string LoadError(const std::string& folder) {
  try {
    TuningData::Load(folder);
  } catch (const TuningDataError& error) {
    return error.what();
  }
  return "";
}

struct BrokenCase {
  const char* fault;
  std::function<void(const BrokenData&)> breakIt;
  // Each part is searched for separately, so the wording between two parts is free to vary.
  std::vector<std::string> expectedParts;  // the file, then the place and the complaint
};

TEST(TuningDataErrors, NameTheFileAndTheField) {
  const BrokenCase cases[] = {
      {"missing file",
       [](const BrokenData& d) { fs::remove(d.File("sounds.json")); },
       {"/sounds.json: cannot open the file"}},
      {"malformed JSON",
       [](const BrokenData& d) { d.Write("arena.json", "{\"minRadius\": 20, }"); },
       {"/arena.json: malformed JSON", "line 1"}},
      {"missing field",
       [](const BrokenData& d) {
         // Places in messages count from zero, so [1] is the second settings entry.
         d.Edit("game_settings.json", [](Json& j) { j[1]["economy"].erase("baseCost"); });
       },
       {"/game_settings.json: [1].economy: missing field \"baseCost\""}},
      {"wrong type",
       [](const BrokenData& d) {
         d.Edit("progression_standard.json", [](Json& j) { j["data"][4]["targetPoint"] = "ten"; });
       },
       {"/progression_standard.json: data[4].targetPoint: expected a positive integer, got \"ten\""}},
      {"fraction for an integer",
       [](const BrokenData& d) { d.Edit("game_settings.json", [](Json& j) { j[2]["maxSlotCount"] = 8.5; }); },
       {"/game_settings.json: [2].maxSlotCount: expected an integer from 3 to 64, got 8.5"}},
      {"short array",
       [](const BrokenData& d) {
         d.Edit("game_settings.json", [](Json& j) { j[2]["medalMultipliers"] = Json::array({1.5, 1.3}); });
       },
       {"/game_settings.json: [2].medalMultipliers: expected an array of 3 entries, got an array of 2"}},
      {"too few leagues",
       [](const BrokenData& d) { d.Edit("progression_brisk.json", [](Json& j) { j["leagues"].erase(49); }); },
       {"/progression_brisk.json: leagues: expected an array of 50 to 1000 entries"}},
      {"too few levels",
       [](const BrokenData& d) { d.Edit("progression_brisk.json", [](Json& j) { j["data"].erase(0); }); },
       {"/progression_brisk.json: data: expected an array of 30 entries, got an array of 29"}},
      {"non-positive radius",
       [](const BrokenData& d) { d.Edit("game_settings.json", [](Json& j) { j[0]["areaMinRadius"] = 0; }); },
       {"/game_settings.json: [0].areaMinRadius: expected a positive number of at most 200, got 0"}},
      {"death match inside the smallest ring",
       [](const BrokenData& d) {
         // 4 is a positive number and would pass a plain sign check; it fails because the accepted
         // range starts at 8.
         d.Edit("game_settings.json", [](Json& j) { j[0]["deathMatchRadius"] = 4; });
       },
       {"/game_settings.json: [0].deathMatchRadius: expected a number from 8 to 200, got 4"}},
      {"league too small for its death match",
       [](const BrokenData& d) {
         // The value sits in the progression file but its limit comes from the settings. 11 is
         // below 12 here and also below the 27 of the next case, and the message must carry the
         // complaint about 12.
         d.Edit("progression_standard.json", [](Json& j) { j["leagues"][7]["areaStartRadius"] = 11; });
       },
       {"/progression_standard.json: leagues[7].areaStartRadius: expected more than the settings' "
        "deathMatchRadius (12)"}},
      {"league too small for its bonus count",
       [](const BrokenData& d) {
         // 20 clears the death match limit of 12, so only the second limit can refuse it: an
         // areaMinStartRadius of 28 less 1 gives 27.
         d.Edit("progression_standard.json", [](Json& j) { j["leagues"][7]["areaStartRadius"] = 20; });
       },
       {"/progression_standard.json: leagues[7].areaStartRadius: expected at least the settings' "
        "areaMinStartRadius - 1 (27), got 20"}},
      {"missing referenced file",
       [](const BrokenData& d) {
         // Both ends of the broken reference must appear: the field that names the file and the
         // path that could not be opened.
         d.Edit("game_settings.json", [](Json& j) { j[0]["progressions"][1] = "progression_gone.json"; });
       },
       {"/game_settings.json: [0].progressions[1]: ", "/progression_gone.json: cannot open the file"}},
      {"unknown enumeration member",
       [](const BrokenData& d) {
         // The expected text stops after the first two allowed names, so members listed later can
         // change without touching this case.
         d.Edit("metadata.json", [](Json& j) { j["rewards"][3]["type"] = "FreeLunch"; });
       },
       {"/metadata.json: rewards[3].type: expected one of CharacterCard, GoldChest", "got \"FreeLunch\""}},
      {"missing achievement meta",
       [](const BrokenData& d) {
         // Retyping the entry keeps the array at its length, so the complaint concerns the type
         // that no entry has any more, and it names the array instead of an index.
         d.Edit("metadata.json", [](Json& j) { j["achievementsMeta"][6]["type"] = "Bonus"; });
       },
       {"/metadata.json: achievementsMeta: expected an entry of type UpgradeCharacter"}},
      {"repeated sound type",
       [](const BrokenData& d) {
         // The message must point at the changed entry, index 1, as the one that repeats a type.
         d.Edit("sounds.json", [](Json& j) { j["sounds"][1]["soundType"] = "CollectStandard"; });
       },
       {"/sounds.json: sounds[1].soundType: expected each sound type once"}},
      {"comma in a nickname",
       [](const BrokenData& d) { std::ofstream(d.File("nicknames.txt"), std::ios::app) << "Bad,Name\n"; },
       {"/nicknames.txt: line 351: a nickname may not contain \",\""}},
      {"directory in place of a file",
       [](const BrokenData& d) {
         // The file has to go first, because a directory cannot be created over an existing
         // regular file.
         fs::remove(d.File("arena.json"));
         fs::create_directory(d.File("arena.json"));
       },
       {"/arena.json: is a directory"}},
      {"nested beyond any authored document",
       [](const BrokenData& d) { d.Write("sounds.json", std::string(100000, '[') + std::string(100000, ']')); },
       {"/sounds.json: nested deeper than 64 levels"}},
      {"piece count that would flood the arena",
       [](const BrokenData& d) {
         // A valid positive integer, so only the upper limit of 100 can stop it.
         d.Edit("progression_standard.json", [](Json& j) { j["data"][4]["pieceCount"] = 100000000; });
       },
       {"/progression_standard.json: data[4].pieceCount: expected a positive integer of at most 100, "
        "got 100000000"}},
      {"participant count that would never finish drawing",
       [](const BrokenData& d) {
         d.Edit("game_settings.json", [](Json& j) { j[0]["maxParticipantCount"] = 100000000; });
       },
       {"/game_settings.json: [0].maxParticipantCount: expected an integer from 10 to 100, got 100000000"}},
      {"arena radius whose grid would exhaust the memory",
       [](const BrokenData& d) { d.Edit("arena.json", [](Json& j) { j["maxRadius"] = 1000000; }); },
       {"/arena.json: maxRadius: expected a number from 20 to 200, got 1000000"}},
      {"league radius beyond any arena",
       [](const BrokenData& d) {
         // The expected text leaves out the rejected value, so the case does not depend on how
         // 1e30 is printed.
         d.Edit("progression_brisk.json", [](Json& j) { j["leagues"][3]["areaStartRadius"] = 1e30; });
       },
       {"/progression_brisk.json: leagues[3].areaStartRadius: expected a positive number of at most 200"}},
      {"calendar longer than a year",
       [](const BrokenData& d) {
         d.Edit("metadata.json", [](Json& j) {
           // Taken by value, since push_back can reallocate the array and a reference to its first
           // entry would then dangle. The added entries are copies of a valid one, which leaves
           // the length, 1000 against a limit of 366, as the only fault.
           const Json day = j["rewards"][0];
           while (j["rewards"].size() < 1000) j["rewards"].push_back(day);
         });
       },
       {"/metadata.json: rewards: expected an array of 1 to 366 entries, got an array of 1000"}},
      {"short tutorial",
       [](const BrokenData& d) { d.Edit("tutorial.json", [](Json& j) { j["titles"].erase(3); }); },
       {"/tutorial.json: titles: expected an array of 4 entries"}},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.fault);
    // Built inside the loop, so each fault meets an otherwise intact folder.
    const BrokenData data;
    c.breakIt(data);
    const std::string error = LoadError(data.folder());
    // A fault that loads without complaint ends the whole test here, and the cases after it do not
    // run.
    ASSERT_FALSE(error.empty());
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the folder's path.
    EXPECT_EQ(error.rfind(data.folder(), 0), 0u) << error;
    for (const std::string& part : c.expectedParts) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

// Opening a named pipe for reading normally blocks until some process opens it for writing. The
// load therefore runs under a time limit, and the message must say what was found at that path.
TEST(TuningDataErrors, APipeInPlaceOfAFileIsRefusedWithoutWaitingForAWriter) {
  const BrokenData data;
  fs::remove(data.File("game_settings.json"));
  testing_support::PipeInPlace pipe(data.File("game_settings.json"));
  std::string error;
  EXPECT_TRUE(pipe.FinishesWithin([&] { error = LoadError(data.folder()); }));
  EXPECT_NE(error.find("/game_settings.json: is a pipe"), std::string::npos) << error;
}

TEST(TuningDataErrors, UnknownFieldsOnlyWarn) {
  const BrokenData data;
  data.Edit("arena.json", [](Json& j) { j["colour"] = "red"; });
  // The capture has to exist before the load, or the warning would be logged unseen.
  platform::LogCapture log;
  EXPECT_EQ(LoadError(data.folder()), "");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "/arena.json: unknown field \"colour\" ignored"));
}

// The program's start-up call: a message to print and stop on, and no half-loaded data.
class TuningDataStartUp : public ::testing::Test {};

TEST_F(TuningDataStartUp, ReturnsTheMessageAndKeepsNothingOnAFault) {
  const BrokenData data;
  // The fault is in one field of one file; the rest of the folder is valid, yet none of it may be
  // installed.
  data.Edit("game_settings.json", [](Json& j) { j[1]["economy"]["model"] = "Free"; });
  platform::Paths::OverrideDataDir(data.folder());
  platform::LogCapture log;

  const std::string message = TuningData::LoadAtStartUp();
  EXPECT_NE(
      message.find("game_settings.json: [1].economy.model: expected one of Default, Constant, Minified"),
      std::string::npos)
      << message;
  // An empty settings list is how the test recognises that nothing was installed.
  EXPECT_TRUE(TuningData::Current().gameSettingsLib.empty());
}

TEST_F(TuningDataStartUp, InstallsTheDataOnSuccess) {
  const BrokenData data;  // unbroken
  platform::Paths::OverrideDataDir(data.folder());
  platform::LogCapture log;
  EXPECT_EQ(TuningData::LoadAtStartUp(), "");
  // The three entries are the ones the cases above address as [0], [1] and [2].
  EXPECT_EQ(TuningData::Current().gameSettingsLib.size(), 3u);
  const std::string names = TuningData::Current().NicknamesText();
  // Joined names have one comma fewer than there are names: three names give two. The count works
  // only because a comma inside a nickname is refused at load. The cast avoids comparing a signed
  // count with an unsigned size.
  EXPECT_EQ(static_cast<std::size_t>(std::count(names.begin(), names.end(), ',')),
            TuningData::Current().nicknames.size() - 1);
}

}  // namespace
}  // namespace Quillon
