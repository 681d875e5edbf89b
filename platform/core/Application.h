#pragma once

#include <string>
#include <utility>

namespace platform {

namespace detail {
struct ApplicationState {
  bool focused = true;
  bool developmentBuild = true;
};
struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 96.0f;
};
}  // namespace detail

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

// Facts about the running program that the phone engine reports. The identity is the
// program's, given once at start-up, so Reset keeps it; the rest is state of the run.
class Application {
 public:
  static void SetIdentity(AppIdentity identity) { identity_ = std::move(identity); }
  static const AppIdentity& identity() { return identity_; }

  // The engine's numeric code of the running platform (Linux desktop player).
  static constexpr int kLinuxPlayer = 13;
  static int platformCode() { return kLinuxPlayer; }
  static const char* platformName() { return "LinuxPlayer"; }
  static const std::string& version() { return identity_.version; }
  static bool isFocused() { return state_.focused; }
  static void setFocused(bool focused) { state_.focused = focused; }
  // Development builds carry the developer tools and the developer log.
  static bool isDevelopmentBuild() { return state_.developmentBuild; }
  static void setDevelopmentBuild(bool on) { state_.developmentBuild = on; }
  static void Reset() { state_ = detail::ApplicationState{}; }

 private:
  static inline AppIdentity identity_;
  static inline detail::ApplicationState state_;
};

// The drawable surface in pixels; the window driver keeps it current. Without a
// window it reports the canvas reference size.
class Screen {
 public:
  static int width() { return state_.width; }
  static int height() { return state_.height; }
  static float dpi() { return state_.dpi; }
  static void SetSize(int width, int height) {
    state_.width = width;
    state_.height = height;
  }
  static void SetDpi(float dpi) { state_.dpi = dpi; }
  static void Reset() { state_ = detail::ScreenState{}; }

 private:
  static inline detail::ScreenState state_;
};

}  // namespace platform
