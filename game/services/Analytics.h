#pragma once

#include <string>

namespace Quillon {

// The game's one way to the analytics and attribution services.
struct Analytics {
  static void SendDesignEvent(const std::string& name);
  // "Level_" and the league number in three digits.
  static std::string ProgressionName(int league);
  static void SendStartProgressionEvent(int league);
  static void SendCompleteProgressionEvent(int league);
  static void SendFailProgressionEvent(int league);
  static void SendNexaGameEvent(const std::string& category, const std::string& type, const std::string& action,
                                int value);
  // The player's start level reached the highest character level.
  static void SendNexaAllCharactersUnlockedEvent(int level);
};

}  // namespace Quillon
