#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stompfest {

// What the player or a script asked the program to do.
struct RunOptions {
  bool headless = false;
  std::optional<int> frames;  // stop after this many frames
  std::string profilePath;    // empty: the default profile
  std::optional<std::uint32_t> seed;
  std::string screenshotPath;
  bool autoplay = false;
  int matches = 1;
  bool json = false;
};

}  // namespace stompfest
