#pragma once

#include <string>
#include <vector>

#include "game/config/GameSettings.h"
#include "game/config/Sound.h"
#include "game/config/TuningJson.h"

namespace Quillon {

// The four message boxes of the guided first match, one entry per step.
struct TutorialTexts {
  std::vector<std::string> titles;
  std::vector<std::string> details;
  std::vector<std::string> eventActions;  // analytics names
};

// One variant of the daily-reward reminder.
struct NotificationText {
  std::string title;
  std::string text;
};

// The bounds the game state clamps a league's arena radius to.
struct ArenaBounds {
  float minRadius = 0;
  float maxRadius = 0;
};

// Everything authored under data/, read and checked as one piece at start-up: the game
// never runs on part of it.
struct TuningData {
  std::vector<GameSettings> gameSettingsLib;  // [0] Default, [1] Constant, [2] Minified economy
  ArenaBounds arenaBounds;
  std::vector<std::string> nicknames;
  TutorialTexts tutorial;
  std::vector<NotificationText> notificationTexts;
  std::vector<Sound> sounds;

  // The opponents' names as the game state keeps them: joined by ",".
  std::string NicknamesText() const;

  // Reads and checks every file of the folder. Throws TuningDataError naming the file
  // and the field at the first fault; unknown fields only log a warning.
  static TuningData Load(const std::string& folder);

  // Start-up: loads the data folder (platform::Paths::DataDir) and makes it Current.
  // Returns an empty text on success, otherwise the message to print before stopping.
  static std::string LoadAtStartUp();

  // The data loaded at start-up (empty records before).
  static const TuningData& Current();
  static void SetCurrent(TuningData data);

  // The files Load reads directly; settings records may name further files.
  static constexpr const char* kGameSettingsFile = "game_settings.json";
  static constexpr const char* kArenaFile = "arena.json";
  static constexpr const char* kNicknamesFile = "nicknames.txt";
  static constexpr const char* kTutorialFile = "tutorial.json";
  static constexpr const char* kNotificationsFile = "notifications.json";
  static constexpr const char* kSoundsFile = "sounds.json";
  static constexpr std::size_t kMaxNicknameLength = 16;  // leaves room on a power bar for the alteration
  // The names are kept joined in the profile and shuffled for every match (350 ship).
  static constexpr std::size_t kMaxNicknames = 10000;
};

}  // namespace Quillon
