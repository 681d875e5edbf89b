/*
 * Works out where authored data is read from and where profiles are kept. DataDir tries its
 * sources from most to least explicit and takes the first that applies; UserDataDir builds a
 * per-user folder and creates it. Both take their names from the application's identity, and both
 * report an unset one by exception.
 */
#include "platform/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// Empty means no override, so passing "" to OverrideDataDir lifts it.
std::string& DataOverride() {
  static std::string value;
  return value;
}
bool HasDataDir(const fs::path& folder) {
  // The error_code forms do not throw on a file system error: a folder that cannot be examined
  // counts as absent and the search goes on.
  std::error_code ec;
  return fs::is_directory(folder, ec) && fs::exists(folder / "settings.json", ec);
}
// Without a name to go by, any folder chosen would be some other program's.
const AppIdentity& Identity() {
  const AppIdentity& identity = Application::identity();
  if (identity.folderName.empty())
    throw std::logic_error("the program's identity is not set: call platform::Application::SetIdentity first");
  return identity;
}
}  // namespace

void Paths::OverrideDataDir(const std::string& folder) { DataOverride() = folder; }

std::string Paths::ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

std::string Paths::DataDir() {
  // Comes before Identity(), so an overridden folder works without an identity.
  if (!DataOverride().empty()) return DataOverride();
  const AppIdentity& identity = Identity();
  if (!identity.dataEnvVariable.empty())
    if (const char* env = std::getenv(identity.dataEnvVariable.c_str()); env && *env) return env;
  const fs::path exeDir = ExecutableDir();
  // For /opt/game/bin/run these are /opt/game/bin/data, /opt/game/data and
  // /opt/game/share/<folder>/data. A folder merely called data is passed over unless it holds
  // settings.json.
  for (const fs::path& candidate : {exeDir / "data", exeDir.parent_path() / "data",
                                    exeDir.parent_path() / "share" / identity.folderName / "data"}) {
    if (HasDataDir(candidate)) return candidate.string();
  }
  return identity.builtInDataDir;
}

std::string Paths::UserDataDir() {
  const AppIdentity& identity = Identity();
  fs::path base;
  // A variable set to an empty string counts as unset, here and for HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = ".";
  }
  const fs::path dir = base / identity.folderName;
  EnsureFolder(dir.string());
  return dir.string();
}

std::string Paths::FolderOf(const std::string& file) {
  const fs::path parent = fs::path(file).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool Paths::EnsureFolder(const std::string& folder) {
  std::error_code ec;
  // A folder that already exists is no error, so this can be called before each use.
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("cannot create folder ", folder, ": ", ec.message());
    return false;
  }
  return true;
}

}  // namespace platform
