#include "app/common/HeadlessRunner.h"

#include <chrono>
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/time/Time.h"

namespace stompfest {

namespace {
// Without --frames a headless run plays this much game time.
constexpr double kDefaultGameSeconds = 10.0;
}  // namespace

HeadlessSummary RunHeadless(GameSession& session, const RunOptions& options) {
  platform::Engine& engine = session.engine();
  platform::Time::setTargetFrameRate(60);
  const auto wallStart = std::chrono::steady_clock::now();
  const double gameStart = platform::Time::timeAsDouble();
  const std::int64_t frameStart = platform::Time::frameCount();

  if (options.frames) {
    engine.RunFrames(*options.frames);
  } else {
    engine.RunSeconds(kDefaultGameSeconds);
  }

  HeadlessSummary summary;
  summary.frames = platform::Time::frameCount() - frameStart;
  summary.gameSeconds = platform::Time::timeAsDouble() - gameStart;
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return summary;
}

void PrintSummary(std::ostream& out, const HeadlessSummary& summary, const GameSession& session, bool json) {
  if (json) {
    nlohmann::ordered_json line;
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
  out << "Stompfest 3D headless run: " << summary.frames << " frames, " << summary.gameSeconds << " s of game time in "
      << summary.wallSeconds << " s (" << static_cast<long long>(summary.speedFactor()) << "x real time), seed "
      << session.seed() << ", profile " << session.profilePath() << "\n";
}

}  // namespace stompfest
