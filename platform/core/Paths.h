#pragma once

#include <string>

namespace platform {

// Where the game finds its authored data and keeps its profiles.
class Paths {
 public:
  // The data folder: $STOMPFEST_DATA, else data/ beside or above the executable,
  // else the source tree's data/ (a developer build run in place).
  static std::string DataDir();
  static std::string DataFile(const std::string& relative) { return DataDir() + "/" + relative; }
  // $XDG_DATA_HOME/stompfest3d, else ~/.local/share/stompfest3d; created on demand.
  static std::string UserDataDir();
  static std::string DefaultProfilePath() { return UserDataDir() + "/profile.db"; }
  // The folder holding a profile file ("." for a bare file name).
  static std::string FolderOf(const std::string& file);
  static bool EnsureFolder(const std::string& folder);
  static std::string ExecutableDir();
  static void OverrideDataDir(const std::string& folder);  // tests and tools
};

}  // namespace platform
