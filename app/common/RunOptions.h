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
  bool fullscreen = false;
  bool autoplay = false;    // the bot plays the matches
  bool quickMatch = false;  // matches start at once, as the start screen will start them
  bool skipTutorial = false;  // a fresh profile's guided first match is skipped, not played
  bool showcase = false;    // the renderer's showcase instead of the game
  std::optional<int> matches;
  bool json = false;
  std::string showAd;  // an advertisement to put on screen once loaded: "interstitial" or "rewarded"
  bool reportStartUp = false;  // say how long the launch took
  std::string galleryFolder;  // a PNG of every screen there, then quit
  std::optional<double> frameSeconds;  // in a window: game time per drawn frame, not the clock's

  bool playsMatches() const { return autoplay || quickMatch; }
};

}  // namespace stompfest
