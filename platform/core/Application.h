#pragma once

#include <string>
#include <utility>

namespace platform {

// Who the running program is. The engine names its folders, its messages and its
// version after this record, so the program gives it once at start-up, before
// anything asks for a path.
struct AppIdentity {
  std::string displayName;      // in messages to the player
  std::string folderName;       // the per-user data folder, and the installed data folder's name
  std::string dataEnvVariable;  // an environment variable that names the data folder, when set
  std::string version;
  std::string builtInDataDir;   // the data folder of a build run where it was built
};

// Facts about the running program that the phone engine reports.
class Application {
 public:
  static void SetIdentity(AppIdentity identity) { identity_ = std::move(identity); }
  static const AppIdentity& identity() { return identity_; }

  // The engine's numeric code of the running platform (Linux desktop player).
  static constexpr int kLinuxPlayer = 13;
  static int platformCode() { return kLinuxPlayer; }
  static const char* platformName() { return "LinuxPlayer"; }
  static const std::string& version() { return identity_.version; }
  static bool isFocused() { return focused_; }
  static void setFocused(bool focused) { focused_ = focused; }
  // Development builds carry the developer tools and the developer log.
  static bool isDevelopmentBuild() { return developmentBuild_; }
  static void setDevelopmentBuild(bool on) { developmentBuild_ = on; }

 private:
  static inline AppIdentity identity_;
  static inline bool focused_ = true;
  static inline bool developmentBuild_ = true;
};

// The drawable surface in pixels; the window driver keeps it current. Without a
// window it reports the canvas reference size.
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static float dpi() { return dpi_; }
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  static void SetDpi(float dpi) { dpi_ = dpi; }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline float dpi_ = 96.0f;
};

}  // namespace platform
