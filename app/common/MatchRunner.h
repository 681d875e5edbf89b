#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/FrameLoop.h"

namespace stompfest {

// How one match went, as the runner reports it.
struct MatchReport {
  int match = 0;  // 1, 2, … in this run
  int league = 0;
  int ranking = 0;
  int participants = 0;
  int eliminations = 0;
  int levelUps = 0;
  int collectibles = 0;
  int bonuses = 0;
  std::string endReason;  // the name of the event that ended it
  std::int64_t goldEarned = 0;  // what reached the profile through the End pop-up's payout
  std::int64_t gemsEarned = 0;
  int multiplier = 1;  // the gold multiplier the player claimed; 1 without one
  double gameSeconds = 0;
  double wallSeconds = 0;
  // What the player brought into the match, after the board between matches.
  int startLevel = 0;
  std::int64_t gold = 0;
  std::int64_t gems = 0;
  int purchaseCount = 0;
  std::vector<int> formation;
  // The process after the match, for soaks: resident memory and the scene's objects
  // (pools included, so a pool that keeps growing shows).
  long long residentKB = 0;
  int sceneObjects = 0;
};

// How the guided first match went. It is not one of the played matches.
struct TutorialReport {
  int steps = 0;  // steps completed, 0 … 4
  bool completed = false;
  bool skipped = false;
  int skippedAtStep = 0;  // the step whose skip button was tapped; 0 when not skipped
  std::int64_t goldPaid = 0;  // what the step bar's coins brought to the profile
  std::string endReason;  // the event that ended it
  double gameSeconds = 0;
  double wallSeconds = 0;
};

struct MatchRunnerOptions {
  bool autoplay = false;  // the bot steers
  int matches = -1;       // stop starting new ones after this many; -1: for ever
  // The guided first match is skipped after its first message; without the bot it always
  // is, since only steering finishes its steps.
  bool skipTutorial = false;
  std::function<void(const MatchReport&)> onMatchEnded;
  std::function<void(const TutorialReport&)> onTutorialEnded;
  // Asked in each frame once the build-up is over: the first match waits while it is true.
  std::function<bool()> holdFirstMatch;
};

// Plays matches back to back through the screens, as a person taps them. A fresh
// profile's guided first match comes first: each step's message read and closed (or the
// step bar's skip tapped), the bot steering through the steps, until the tutorial's end
// opens the level start of the first real match. Then for each match: the level start's button, then, once the End pop-up has booked the result, the gem multiplier
// and the gold claim when a video or a ticket pays for them (no thanks otherwise), and
// waits for the payout and the hand-over to the next match. The screens raise every
// match event. Each loaded scene gets the runner (and the bot) again.
class MatchRunnerModule : public platform::FrameLoopModule {
 public:
  explicit MatchRunnerModule(MatchRunnerOptions options) : options_(std::move(options)) {}

  void OnSceneLoaded() override;

  int completedMatches() const { return completed_; }
  bool finished() const { return options_.matches >= 0 && completed_ >= options_.matches; }
  const MatchRunnerOptions& options() const { return options_; }
  void Report(MatchReport report);
  void Report(const TutorialReport& report);

 private:
  MatchRunnerOptions options_;
  int completed_ = 0;
};

// Adds the module to the engine.
MatchRunnerModule& InstallMatchRunner(platform::FrameLoop& engine, MatchRunnerOptions options);

}  // namespace stompfest
