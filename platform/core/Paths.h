#pragma once

#include <string>

namespace platform {

// Where the program finds its authored data and keeps its profiles. The folder and
// variable names come from the program's identity (Application::SetIdentity); asking
// for a folder before the identity is set is a programming error (std::logic_error).
class Paths {
 public:
  // The data folder: the identity's environment variable when set, else data/ beside
  // or above the executable or share/<folder>/data above it, else the identity's
  // built-in data folder (a developer build run in place).
  static std::string DataDir();
  static std::string DataFile(const std::string& relative) { return DataDir() + "/" + relative; }
  // $XDG_DATA_HOME/<folder>, else ~/.local/share/<folder>; created on demand.
  static std::string UserDataDir();
  static std::string DefaultProfilePath() { return UserDataDir() + "/profile.db"; }
  // The folder holding a profile file ("." for a bare file name).
  static std::string FolderOf(const std::string& file);
  static bool EnsureFolder(const std::string& folder);
  static std::string ExecutableDir();
  static void OverrideDataDir(const std::string& folder);  // tests and tools
};

}  // namespace platform
