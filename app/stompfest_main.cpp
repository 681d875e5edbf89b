// stompfest: the game. Opens its window where a display exists; with --headless it
// runs the same scene on a virtual clock and prints a summary.
#include <chrono>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/common/AdPreview.h"
#include "app/common/FrontEnd.h"
#include "app/common/Gallery.h"
#include "app/common/GameSession.h"
#include "app/common/HeadlessRunner.h"
#include "app/common/MatchRunner.h"
#include "app/common/RunOptions.h"
#include "app/common/Showcase.h"
#include "app/common/Splash.h"
#include "app/common/StartUpReport.h"
#include "app/common/WindowDriver.h"
#include "game/config/Config.h"
#include "game/core/GameIdentity.h"
#include "game/scene/MainScene.h"
#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"

// Parses the command line, opens a game session and drives it along one of two paths: a headless
// run that prints a summary, or a window that starts on the splash or the showcase. The gallery
// option branches off before any session is made here. Modules for the front end, the start-up
// report, the advertisement preview and the match runner join the session's frame loop before the
// run begins. Both paths leave their result in one exit code, and the session is closed before
// that is returned.
int main(int argc, char** argv) {
  const auto launch = stompfest::ProcessLaunchTime();
  // The identity has to be installed before it is read below for the help title and the version
  // text.
  Quillon::InstallGameIdentity();
  const platform::AppIdentity& identity = platform::Application::identity();
  stompfest::RunOptions options;
  CLI::App app{identity.displayName + ": eat, grow, stomp, outlast the ring."};
  app.set_version_flag("--version", identity.displayName + " " + identity.version);
  app.add_flag("--headless", options.headless, "Run without a window, on a virtual clock");
  // The field stays empty when the option is not given, so later code can tell --frames 0 from no
  // limit asked for.
  app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--profile", options.profilePath, "The profile file (default: the player's profile)");
  app.add_option("--seed", options.seed, "Seed of every random draw, for a repeatable run");
  app.add_option("--screenshot", options.screenshotPath, "Write a PNG of the last frame to FILE");
  app.add_flag("--fullscreen", options.fullscreen, "Fill the screen once the window shows (F11 toggles)");
  app.add_flag("--autoplay", options.autoplay, "Let the bot play the matches");
  app.add_flag("--quick-match", options.quickMatch,
               "Play matches one after another through the screens' buttons, without a bot");
  app.add_flag("--skip-tutorial", options.skipTutorial,
               "Skip a fresh profile's guided first match after its first message instead of letting the bot play "
               "it (a --quick-match run always skips it: its steps need steering)");
  app.add_option("--matches", options.matches, "Matches to play with --autoplay or --quick-match")
      ->check(CLI::PositiveNumber);
  app.add_flag("--showcase", options.showcase, "Show the renderer's showcase scene instead of the game");
  app.add_flag("--json", options.json, "Machine-readable summary lines on stdout");
  app.add_option("--show-ad", options.showAd, "Show an advertisement (interstitial or rewarded) once one has loaded")
      ->check(CLI::IsMember({"interstitial", "rewarded"}));
  app.add_option("--frame-time", options.frameSeconds,
                 "In the window, advance the game SECONDS per drawn frame instead of by the clock (repeatable pictures)")
      ->check(CLI::Range(0.001, 0.25));
  app.add_flag("--report-startup", options.reportStartUp,
               "Say how long the launch took to its first frame and until the game was ready, then quit "
               "(unless --frames, --autoplay or --quick-match says how long to run)");
  app.add_option("--gallery", options.galleryFolder,
                 "Write a picture of every screen into FOLDER (a fresh profile and seed 1 unless given), then quit");
  // The macro returns from main by itself on --help, --version or a bad argument, so the code
  // below sees only options that passed their checks.
  CLI11_PARSE(app, argc, argv);

  if (!options.galleryFolder.empty()) return stompfest::RunGallery(options);

  // This must come before the front end is installed and before the branch on headless, since both
  // read the flag changed here.
  if (!options.headless && !stompfest::DisplayAvailable()) {
    platform::Log::Info("no display found: running headless");
    options.headless = true;
  }

  stompfest::GameSession session(options);
  // Exit code 2 tells a session that would not open from a headless run that failed, which gives
  // 1.
  if (!session.Open()) return 2;  // the store has told the player why
  stompfest::InstallFrontEnd(session.frameLoop(), {options.headless});
  // The callback copies the json and quit values it needs. quit is true only if no frame count was
  // given and no matches are to be played; --frames 0 counts as given.
  if (options.reportStartUp)
    session.frameLoop().AddModule(std::make_unique<stompfest::StartUpReportModule>(
        launch, [json = options.json, quit = !options.frames && !options.playsMatches()](
                    const stompfest::StartUpTimes& times) {
          // std::endl flushes the figures before the launch may quit.
          if (json)
            std::cout << nlohmann::ordered_json{{"startUp",
                                                 {{"firstFrameSeconds", times.firstFrameSeconds},
                                                  {"readySeconds", times.readySeconds}}}}
                             .dump()
                      << std::endl;
          else
            std::cout << "start-up: first frame after " << times.firstFrameSeconds << " s, ready after "
                      << times.readySeconds << " s" << std::endl;
          // Asked for the figures alone, the launch ends once it has them.
          if (quit) platform::FrameLoop::Current().Quit();
        }));
  if (!options.showAd.empty())
    session.frameLoop().AddModule(std::make_unique<stompfest::AdPreviewModule>(options.showAd));

  int exitCode = 0;
  // The launch's time readings go out now, all at once, off the main thread: the window
  // shows its splash meanwhile, and a headless run waits for one timeout, not two.
  if (!options.showcase) Quillon::Config::BeginStartUpTimes();
  // Options that need the window only cause a warning here; the run goes on without them.
  if (options.headless) {
    if (!options.screenshotPath.empty()) platform::Log::Warning("a screenshot needs the window; none written");
    if (options.showcase) platform::Log::Warning("the showcase is only drawn in the window; running the game");
    const stompfest::HeadlessSummary summary = stompfest::RunHeadless(session, options, std::cout);
    stompfest::PrintSummary(std::cout, summary, session, options.json);
    // The summary has been printed by now, so a failed run still shows its figures.
    if (summary.failed) exitCode = 1;
  } else {
    if (options.showcase) {
      // The scene is loaded by name, so it has to be registered first; the splash below follows
      // the same order.
      stompfest::RegisterShowcaseScene();
      session.LoadScene(stompfest::kShowcaseSceneName);
    } else {
      // A plain launch is the player's: the game opens on its own first screen.
      if (options.playsMatches()) {
        stompfest::MatchRunnerOptions runner;
        runner.autoplay = options.autoplay;
        // A match count that was not given is passed on as -1, so the runner can tell it from a
        // real count, which the parser requires to be positive.
        runner.matches = options.matches.value_or(-1);
        runner.skipTutorial = options.skipTutorial;
        stompfest::InstallMatchRunner(session.frameLoop(), runner);
      }
      // The window shows the splash at once; the game is built once the readings are back.
      stompfest::RegisterSplashScene(Quillon::kMainSceneName);
      session.LoadScene(stompfest::kSplashSceneName);
    }
    stompfest::WindowOptions window;
    // A missing frame limit becomes -1 because 0 is a valid count. A missing frame time can become
    // 0, since the parser accepts nothing below 0.001.
    window.frames = options.frames.value_or(-1);
    window.frameSeconds = options.frameSeconds.value_or(0);
    window.screenshotPath = options.screenshotPath;
    window.fullscreen = options.fullscreen;
    exitCode = stompfest::RunWindowed(session, window);
  }
  // The result is kept in a variable instead of being returned from the branches, so that both
  // kinds of run reach this call.
  session.Close();
  return exitCode;
}
