#pragma once

#include <string>

namespace platform {

// Facts about the running program that the phone engine reports.
class Application {
 public:
  // The engine's numeric code of the running platform (Linux desktop player).
  static constexpr int kLinuxPlayer = 13;
  static int platformCode() { return kLinuxPlayer; }
  static const char* platformName() { return "LinuxPlayer"; }
  static std::string version() { return STOMPFEST_VERSION; }
  static bool isFocused() { return focused_; }
  static void setFocused(bool focused) { focused_ = focused; }
  // Development builds carry the developer tools and the developer log.
  static bool isDevelopmentBuild() { return developmentBuild_; }
  static void setDevelopmentBuild(bool on) { developmentBuild_ = on; }

 private:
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
