/*
 * Reads the tuning files of one folder into a TuningData and holds the copy in force.
 * LoadAtStartUp calls Load, which runs one reader per file; a reader throws TuningDataError at the
 * first fault, so SetCurrent is reached only with a complete set. The JSON readers go through
 * TuningFolder and JsonObject, which remembers the fields asked for, and each object is checked
 * for unknown fields after its last read. Nicknames are plain text and have their own line reader.
 */
#include "game/config/TuningData.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <set>

#include "game/config/TuningReaders.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace Quillon {

namespace {

using TuningReaders::TuningFolder;

// Constructed on first use, so Current can be called before anything is loaded and then sees empty
// records.
TuningData& CurrentData() {
  static TuningData data;
  return data;
}

std::string Trimmed(const std::string& line) {
  // Taken as unsigned char because std::isspace is undefined for negative values, which bytes
  // above 127 would be where char is signed.
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  const auto begin = std::find_if_not(line.begin(), line.end(), isSpace);
  const auto end = std::find_if_not(line.rbegin(), line.rend(), isSpace).base();
  // On a blank line begin stops at the end of the text and end at its start, so the test fails and
  // the result is empty. The carriage return of a Windows line ending is trimmed as whitespace.
  return begin < end ? std::string(begin, end) : std::string();
}

// Serves only to compare nicknames; the names themselves keep their case.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// One name per line; blank lines are skipped. The game state joins the names with ","
// and splits them again, so a name may not hold one.
std::vector<std::string> ReadNicknames(const std::string& path) {
  const platform::FileText file = platform::ReadSmallFile(path);
  if (!file.ok()) throw TuningDataError(file.error);
  std::istringstream in(file.text);
  std::vector<std::string> names;
  std::set<std::string> seen;
  std::string line;
  // The counter also advances on blank lines, so the number in a message is the line an editor
  // shows.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string name = Trimmed(line);
    if (name.empty()) continue;
    const std::string where = path + ": line " + std::to_string(number) + ": ";
    if (name.find(',') != std::string::npos)
      throw TuningDataError(where + "a nickname may not contain \",\"");
    if (name.size() > TuningData::kMaxNicknameLength) {
      throw TuningDataError(where + "expected at most " + std::to_string(TuningData::kMaxNicknameLength) +
                            " characters, got \"" + name + "\"");
    }
    // Tested before the name is added: a file with exactly kMaxNicknames names passes, and the
    // next name fails.
    if (names.size() == TuningData::kMaxNicknames)
      throw TuningDataError(where + "expected at most " + std::to_string(TuningData::kMaxNicknames) + " nicknames");
    // A repeat, ignoring case, is only reported: "Bo" and "bo" both stay in the list.
    if (!seen.insert(Lower(name)).second)
      platform::Log::Warning(where, "nickname \"", name, "\" repeats an earlier one");
    names.push_back(name);
  }
  if (names.empty()) throw TuningDataError(path + ": expected at least one nickname");
  return names;
}

std::vector<GameSettings> ReadGameSettingsLib(TuningFolder& folder) {
  const JsonNode root = folder.Document(TuningData::kGameSettingsFile);
  std::vector<GameSettings> lib;
  // Both bounds are the same constant, so the file must hold exactly that number of records. They
  // keep the file's order, on which the fixed positions in gameSettingsLib depend.
  for (const JsonNode& record :
       root.AsArray(TuningReaders::kGameSettingsRecords, TuningReaders::kGameSettingsRecords)) {
    lib.push_back(TuningReaders::ReadGameSettings(record, folder));
  }
  return lib;
}

ArenaBounds ReadArenaBounds(TuningFolder& folder) {
  const JsonObject object = folder.Document(TuningData::kArenaFile).AsObject();
  ArenaBounds bounds;
  // The grid of cells is built for the largest radius.
  bounds.minRadius = object.Float("minRadius", NumberLimits::PositiveUpTo(TuningReaders::kMaxArenaRadius));
  // Read after minRadius, which is its lower limit; with a minimum of 10, a maximum of 8 is
  // rejected here.
  bounds.maxRadius = object.Float("maxRadius", NumberLimits::Between(bounds.minRadius, TuningReaders::kMaxArenaRadius));
  object.WarnAboutUnknownFields();
  return bounds;
}

std::vector<std::string> ReadStepTexts(const JsonObject& object, std::string_view key) {
  std::vector<std::string> texts;
  // Fewer or more than four entries fail, so titles, details and eventActions can be indexed by
  // the same step.
  for (const JsonNode& text : object.Field(key).AsArray(4, 4)) texts.push_back(text.AsString());
  return texts;
}

TutorialTexts ReadTutorial(TuningFolder& folder) {
  const JsonObject object = folder.Document(TuningData::kTutorialFile).AsObject();
  TutorialTexts tutorial;
  tutorial.titles = ReadStepTexts(object, "titles");
  tutorial.details = ReadStepTexts(object, "details");
  tutorial.eventActions = ReadStepTexts(object, "eventActions");
  object.WarnAboutUnknownFields();
  return tutorial;
}

std::vector<NotificationText> ReadNotifications(TuningFolder& folder) {
  const JsonObject object = folder.Document(TuningData::kNotificationsFile).AsObject();
  std::vector<NotificationText> texts;
  for (const JsonNode& row : object.Field("notificationTexts").AsArray(1, TuningReaders::kMaxListEntries)) {
    const JsonObject pair = row.AsObject();
    texts.push_back({pair.String("title"), pair.String("text")});
    // Each row is an object of its own and keeps its own record of fields read, so it needs its
    // own check besides the one on the whole file.
    pair.WarnAboutUnknownFields();
  }
  object.WarnAboutUnknownFields();
  return texts;
}

std::vector<Sound> ReadSounds(TuningFolder& folder) {
  const JsonObject object = folder.Document(TuningData::kSoundsFile).AsObject();
  std::vector<Sound> sounds;
  for (const JsonNode& entry : object.Field("sounds").AsArray(1, TuningReaders::kMaxListEntries)) {
    sounds.push_back(TuningReaders::ReadSound(entry));
    // The sound manager keys its clip table by type.
    const SoundEventType type = sounds.back().soundType;
    // The entry just added is counted too, so more than one means that an earlier entry had the
    // same type.
    if (std::count_if(sounds.begin(), sounds.end(), [type](const Sound& s) { return s.soundType == type; }) >
        1) {
      // Failing on the member's node makes the message point at the repeated entry, for example
      // sounds[3].soundType.
      entry.Member("soundType")
          .Fail("expected each sound type once, got " + entry.Member("soundType").json().dump() + " again");
    }
  }
  object.WarnAboutUnknownFields();
  return sounds;
}

}  // namespace

std::string TuningData::NicknamesText() const {
  std::string text;
  for (const std::string& name : nicknames) {
    // The comma goes before every name but the first, so "Ann" and "Bo" give "Ann,Bo".
    // ReadNicknames lets no empty name through, so empty text does mean the first name.
    if (!text.empty()) text += ',';
    text += name;
  }
  return text;
}

TuningData TuningData::Load(const std::string& folderPath) {
  TuningFolder folder(folderPath);
  // Filled locally and returned only after every reader has succeeded, so an exception leaves the
  // data in force untouched.
  TuningData data;
  data.gameSettingsLib = ReadGameSettingsLib(folder);
  data.arenaBounds = ReadArenaBounds(folder);
  data.nicknames = ReadNicknames(folder.PathOf(kNicknamesFile));
  data.tutorial = ReadTutorial(folder);
  data.notificationTexts = ReadNotifications(folder);
  data.sounds = ReadSounds(folder);
  return data;
}

std::string TuningData::LoadAtStartUp() {
  const std::string folder = platform::Paths::DataDir();
  try {
    SetCurrent(Load(folder));
  } catch (const TuningDataError& error) {
    // Only faults in the tuning data become a returned message; an exception of another type
    // passes through to the caller.
    platform::Log::Error("tuning data: ", error.what());
    return error.what();
  }
  platform::Log::Info("tuning data loaded from ", folder);
  return {};
}

const TuningData& TuningData::Current() { return CurrentData(); }

// Assigns into the same static object: a reference from Current stays valid, but references or
// iterators into its former vectors do not.
void TuningData::SetCurrent(TuningData data) { CurrentData() = std::move(data); }

}  // namespace Quillon
