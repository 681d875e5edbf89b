#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/common/RunOptions.h"
#include "platform/core/FrameLoop.h"

namespace stompfest {

// One run of the game: settings read, the profile store open, the random generator
// seeded, the engine running the main scene. The store is closed when it ends, so
// every value the run wrote is on disk.
class GameSession {
 public:
  explicit GameSession(const RunOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // False (with message() telling why) when the profile cannot be used.
  bool Open();
  const std::string& message() const { return message_; }

  platform::FrameLoop& frameLoop() { return *engine_; }
  std::uint32_t seed() const { return seed_; }
  const std::string& profilePath() const { return profilePath_; }

  void LoadMainScene();
  void LoadScene(const std::string& name);
  void Close();

 private:
  RunOptions options_;
  std::unique_ptr<platform::FrameLoop> engine_;
  std::string profilePath_;
  std::string message_;
  std::uint32_t seed_ = 0;
  bool open_ = false;
};

}  // namespace stompfest
