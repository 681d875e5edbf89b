#include "platform/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
std::string& DataOverride() {
  static std::string value;
  return value;
}
bool HasDataDir(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec) && fs::exists(folder / "settings.json", ec);
}
}  // namespace

void Paths::OverrideDataDir(const std::string& folder) { DataOverride() = folder; }

std::string Paths::ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

std::string Paths::DataDir() {
  if (!DataOverride().empty()) return DataOverride();
  if (const char* env = std::getenv("STOMPFEST_DATA"); env && *env) return env;
  const fs::path exeDir = ExecutableDir();
  for (const fs::path& candidate : {exeDir / "data", exeDir.parent_path() / "data",
                                    exeDir.parent_path() / "share" / "stompfest3d" / "data"}) {
    if (HasDataDir(candidate)) return candidate.string();
  }
  return STOMPFEST_SOURCE_DATA_DIR;
}

std::string Paths::UserDataDir() {
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = ".";
  }
  const fs::path dir = base / "stompfest3d";
  EnsureFolder(dir.string());
  return dir.string();
}

std::string Paths::FolderOf(const std::string& file) {
  const fs::path parent = fs::path(file).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool Paths::EnsureFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("cannot create folder ", folder, ": ", ec.message());
    return false;
  }
  return true;
}

}  // namespace platform
