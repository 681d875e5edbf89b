/*
 * Advances an already opened session's frame loop and reports what happened in it. With matches to
 * play, a match runner module is installed in the engine, frames run in slices, and the module's
 * callbacks print each report as it arrives; otherwise the main scene simply runs for a set number
 * of frames or seconds. Both ways end in one summary of frames, game time and wall time, which a
 * separate call prints. Results go to the caller's stream as text or as one JSON object per line,
 * while progress goes to stderr and so never mixes with them.
 */
#include "app/common/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/MatchRunner.h"
#include "game/config/Config.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/time/Time.h"

namespace stompfest {

namespace {
// Without --frames or matches a headless run plays this much game time.
constexpr double kDefaultGameSeconds = 10.0;
// No match lasts this long; past it the run stops rather than spin for ever.
constexpr double kMatchGameSecondsLimit = 15 * 60.0;
// Game time advanced between checks for finished matches.
constexpr int kFramesPerSlice = 60;
// A readable run says how far it is at most this often.
constexpr auto kProgressInterval = std::chrono::seconds(2);
// A player's launch shows the board while the start-up requests (the remote
// configurations) are answered; a scripted run holds its first match for them, so it
// plays with the values a player would. Not for ever, as no player looks at the board
// for ever: this much wall time from the run's start, then it plays with what it has.
constexpr std::chrono::seconds kStartUpWait(3);

// Either source alone is enough to count as pending: the remote configuration service may still be
// waiting while no HTTP request is in flight.
bool StartUpRequestsPending() {
  return platform::net::HttpClient::inFlight() > 0 ||
         platform::services::RemoteConfigService::startUpRequestsPending();
}

void PrintMatch(std::ostream& out, const MatchReport& report, int total, bool json) {
  if (json) {
    // An ordered_json keeps the keys in the order written here, where the plain json type would
    // sort them by name.
    nlohmann::ordered_json line = {{"match", report.match},
                                   {"league", report.league},
                                   {"ranking", report.ranking},
                                   {"participants", report.participants},
                                   {"eliminations", report.eliminations},
                                   {"levelUps", report.levelUps},
                                   {"collectibles", report.collectibles},
                                   {"bonuses", report.bonuses},
                                   {"endReason", report.endReason},
                                   {"goldEarned", report.goldEarned},
                                   {"gemsEarned", report.gemsEarned},
                                   {"multiplier", report.multiplier},
                                   {"startLevel", report.startLevel},
                                   {"gold", report.gold},
                                   {"gems", report.gems},
                                   {"purchaseCount", report.purchaseCount},
                                   {"formation", report.formation},
                                   {"residentKB", report.residentKB},
                                   {"sceneObjects", report.sceneObjects},
                                   {"gameSeconds", report.gameSeconds},
                                   {"wallSeconds", report.wallSeconds}};
    // Called without an indent, dump() stays on one line, and endl flushes it, so a program
    // reading the output gets each match as soon as it ends.
    out << line.dump() << std::endl;
    return;
  }
  // A longer line is cut at 319 characters plus the terminator, never written past the buffer; the
  // end reason is the part of unbounded length.
  char text[320];
  std::snprintf(text, sizeof text,
                "match %d/%d  league %d  rank %d of %d  %d eliminations  %d level-ups  %d chickens  %d bonuses  "
                "%s after %.1f s (%.2f s of wall time), %lld gold, %lld gems, x%d; started at level %d",
                report.match, total, report.league, report.ranking, report.participants, report.eliminations,
                report.levelUps, report.collectibles, report.bonuses, report.endReason.c_str(), report.gameSeconds,
                report.wallSeconds, static_cast<long long>(report.goldEarned),
                static_cast<long long>(report.gemsEarned), report.multiplier, report.startLevel);
  out << text << std::endl;
}
void PrintTutorial(std::ostream& out, const TutorialReport& report, bool json) {
  if (json) {
    nlohmann::ordered_json line = {{"tutorial", true},
                                   {"steps", report.steps},
                                   {"completed", report.completed},
                                   {"skipped", report.skipped},
                                   {"skippedAtStep", report.skippedAtStep},
                                   {"goldPaid", report.goldPaid},
                                   {"endReason", report.endReason},
                                   {"gameSeconds", report.gameSeconds},
                                   {"wallSeconds", report.wallSeconds}};
    out << line.dump() << std::endl;
    return;
  }
  char text[240];
  // Skipped is tested before completed, so a report with both flags set reads, say, "skipped at
  // step 3".
  const std::string how = report.skipped ? "skipped at step " + std::to_string(report.skippedAtStep)
                          : report.completed ? std::string("completed")
                                             : std::string("not completed");
  std::snprintf(text, sizeof text, "tutorial  %d of %d steps, %s  %s after %.1f s (%.2f s of wall time), %lld gold",
                report.steps, Quillon::TutorialManager::kStepCount, how.c_str(), report.endReason.c_str(), report.gameSeconds, report.wallSeconds,
                static_cast<long long>(report.goldPaid));
  out << text << std::endl;
}
}  // namespace

// The session must have been opened before, since its engine exists only from then on; the main
// scene is loaded here, not by the caller.
HeadlessSummary RunHeadless(GameSession& session, const RunOptions& options, std::ostream& out) {
  platform::FrameLoop& engine = session.frameLoop();
  platform::Time::setTargetFrameRate(60);
  const auto wallStart = std::chrono::steady_clock::now();
  // Start marks for the clock and the frame counter: the summary reports differences, so it holds
  // only this run's share whatever they showed before.
  const double gameStart = platform::Time::timeAsDouble();
  const std::int64_t frameStart = platform::Time::frameCount();
  HeadlessSummary summary;

  if (options.playsMatches()) {
    // Matches asked for without a count means a single one.
    const int total = options.matches.value_or(1);
    MatchRunnerOptions runner;
    runner.autoplay = options.autoplay;
    runner.matches = total;
    runner.skipTutorial = options.skipTutorial;
    // Offline nothing is pending, so a seed plays the same frames as ever.
    runner.holdFirstMatch = [deadline = wallStart + kStartUpWait] {
      // The deadline counts from the run's start, not from the first call: if loading took 1.2 s,
      // 1.8 s are left here.
      const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
      // Returning false lets the first match begin. The deadline is tested as well as the
      // requests, so one that is never answered cannot hold the match for ever.
      if (left <= 0 || !StartUpRequestsPending()) return false;
      // Requests on the worker are waited for in wall time, so only a few frames of game
      // time pass: those that deliver the answers and start the requests that follow.
      if (platform::net::HttpClient::inFlight() > 0) platform::net::HttpClient::WaitForWorker(left);
      // Still held, and asked again later. With something pending but nothing in flight this is
      // reached without waiting, so that frames can go on and start the next request.
      return true;
    };
    // Counted on the frames' clock: an advertisement nobody closes stops the game's.
    double matchStart = platform::Time::unscaledTimeAsDouble();
    // Captures locals of this block by reference, so the callback may run only while the loop
    // below is running.
    runner.onMatchEnded = [&](const MatchReport& report) {
      PrintMatch(out, report, total, options.json);
      // The time limit applies to each match, not to the run: three matches of 6 minutes pass,
      // though together they exceed 15.
      matchStart = platform::Time::unscaledTimeAsDouble();
    };
    runner.onTutorialEnded = [&](const TutorialReport& report) {
      PrintTutorial(out, report, options.json);
      // The guided match's time is not charged to the first real match.
      matchStart = platform::Time::unscaledTimeAsDouble();
    };
    // Installed before the scene is loaded, so the module is already in place when the scene comes
    // up.
    MatchRunnerModule& module = InstallMatchRunner(engine, runner);
    session.LoadMainScene();
    auto lastProgress = std::chrono::steady_clock::now();
    // Both conditions are checked only between slices, so the frame limit rounds up to a whole
    // slice: a limit of 100 runs 120 frames. Reaching it ends the run without marking it failed.
    while (!module.finished() && (!options.frames || platform::Time::frameCount() - frameStart < *options.frames)) {
      engine.RunFrames(kFramesPerSlice);
      if (!options.json && std::chrono::steady_clock::now() - lastProgress > kProgressInterval) {
        lastProgress = std::chrono::steady_clock::now();
        const double played = platform::Time::unscaledTimeAsDouble() - matchStart;
        if (Quillon::Config::matchTutorialActive)
          std::fprintf(stderr, "playing the guided first match: %.0f s of game time\n", played);
        else
          std::fprintf(stderr, "playing match %d of %d: %.0f s of game time\n", module.completedMatches() + 1, total,
                       played);
      }
      if (platform::Time::unscaledTimeAsDouble() - matchStart > kMatchGameSecondsLimit) {
        platform::Log::Error("headless run: match ", module.completedMatches() + 1, " did not end within ",
                             kMatchGameSecondsLimit, " s of game time; stopping");
        // Leaves the loop instead of returning, so the summary still gets the matches finished so
        // far and the timings.
        summary.failed = true;
        break;
      }
    }
    // Counts finished matches only; one cut off by either limit is left out.
    summary.matches = module.completedMatches();
  } else {
    session.LoadMainScene();
    if (options.frames)
      engine.RunFrames(*options.frames);
    else
      engine.RunSeconds(kDefaultGameSeconds);
  }

  // Read from the counter, not from the options, because slices can run past the requested number.
  summary.frames = platform::Time::frameCount() - frameStart;
  summary.gameSeconds = platform::Time::timeAsDouble() - gameStart;
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return summary;
}

void PrintSummary(std::ostream& out, const HeadlessSummary& summary, const GameSession& session, bool json) {
  if (json) {
    nlohmann::ordered_json line;
    // Nested under its own key, so a reader can tell this line from the match and tutorial lines
    // before it.
    line["summary"] = {{"matches", summary.matches},
                       {"frames", summary.frames},
                       {"gameSeconds", summary.gameSeconds},
                       {"wallSeconds", summary.wallSeconds},
                       {"speedFactor", summary.speedFactor()},
                       {"seed", session.seed()},
                       {"profile", session.profilePath()}};
    out << line.dump() << "\n";
    return;
  }
  // The speed factor loses its fraction here, 41.9 printing as 41x, while the JSON form keeps it.
  out << "Stompfest 3D headless run: " << summary.matches << " matches, " << summary.frames << " frames, "
      << summary.gameSeconds << " s of game time in " << summary.wallSeconds << " s ("
      << static_cast<long long>(summary.speedFactor()) << "x real time), seed " << session.seed() << ", profile "
      << session.profilePath() << "\n";
}

}  // namespace stompfest
