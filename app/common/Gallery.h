#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/FrameLoop.h"

namespace stompfest {

// One picture of the gallery: the screen brought up by `show` (on the main thread, in a
// frame of the running game), left `settleSeconds` of real time to finish its opening
// animations, then captured as <name>.png; `hide` puts the game back for the next one.
// `ready` may hold the shot back until the game has reached the state it needs. A step
// that `reloadsScene` takes no picture: its `show` asks for a scene load, and the walk
// goes on in the new scene once its build-up is over.
struct GalleryShot {
  std::string name;
  std::function<void()> show;
  double settleSeconds = 1.0;
  std::function<void()> hide;
  std::function<bool()> ready;
  bool reloadsScene = false;
};

// Walks through the shots in order once the main scene's build-up is over (again after a
// step that reloads it), asks the window driver to capture each, and quits the engine
// after the last.
class GalleryModule : public platform::FrameLoopModule {
 public:
  GalleryModule(std::string folder, std::vector<GalleryShot> shots);

  void OnSceneLoaded() override;
  // The window driver asks after each drawn frame: a path to write that frame to, or empty.
  std::string TakeCaptureRequest();
  // The driver's answer: the capture was written (or not).
  void CaptureWritten(bool ok);

  const std::vector<GalleryShot>& shots() const { return shots_; }
  const std::string& folder() const { return folder_; }
  void RequestCapture(const std::string& name) { pending_ = folder_ + "/" + name + ".png"; }
  bool capturePending() const { return !pending_.empty() || awaitingAnswer_; }
  int written() const { return written_; }
  int failed() const { return failed_; }
  // The shots still to walk, from the next one; a reloaded scene continues there.
  std::size_t nextShot() const { return next_; }
  void ShotDone() { ++next_; }
  // The pictures the walk writes: the steps that reload the scene take none.
  int expectedPictures() const;

 private:
  std::string folder_;
  std::vector<GalleryShot> shots_;
  std::string pending_;
  bool awaitingAnswer_ = false;
  int written_ = 0;
  int failed_ = 0;
  std::size_t next_ = 0;
};

// The game's screens, in a fixed order, for a profile that has done the guided first match
// and a fixed seed; then that guided match itself, on the same profile as if it were new.
std::vector<GalleryShot> GameGalleryShots();

struct RunOptions;
// `stompfest --gallery FOLDER`: opens the window (a display is needed; under a machine
// without one, xvfb-run gives it), plays the shots on a profile of their own unless one
// is given, and returns 0 when every picture was written.
int RunGallery(RunOptions options);
}  // namespace stompfest
