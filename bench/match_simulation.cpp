// Whole matches in the largest league (the widest arena, the most participants),
// played by the autoplay bot with rendering off: how many times faster than real time
// the simulation runs, and how many frames of steady play allocate memory.
//
//   bench_match_simulation [--matches N] [--seed S] [--trace-allocations N]
//
// Run it on one core (taskset -c 0) for the figure the game is held to. Speeds are game
// seconds per second; the processor-time column is the one to trust on a shared machine.

#include <atomic>
#include <execinfo.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "app/common/FrontEnd.h"
#include "app/common/LargestLeagueProfile.h"
#include "app/common/GameSession.h"
#include "app/common/MatchRunner.h"
#include "game/config/Config.h"
#include "game/core/GameIdentity.h"
#include "game/core/Gamification.h"
#include "game/util/Utilities.h"
#include "platform/core/FrameLoop.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"

// ---- allocation counting: every operator new of the process ----
// The replacements pair malloc with free themselves; the compiler sees a new matched
// with free once it inlines them and says so.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> gAllocations{0};
// With --trace-allocations N, the stacks of the first N allocations of steady play.
std::atomic<int> gTraceLeft{0};
std::atomic<bool> gTracing{false};

void TraceAllocation(std::size_t size) {
  if (!gTracing.load(std::memory_order_relaxed) || gTraceLeft.fetch_sub(1) <= 0) return;
  gTracing = false;  // backtrace may allocate itself
  void* frames[24];
  const int depth = backtrace(frames, 24);
  std::fprintf(stderr, "---- allocation of %zu bytes during steady play\n", size);
  backtrace_symbols_fd(frames, depth, 2);
  gTracing = true;
}
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  TraceAllocation(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
// The library's temporary buffers (stable sorts and partitions) come through these.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  TraceAllocation(size);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// Play counts as steady from this long after the start until the match ends.
constexpr double kWarmUpSeconds = 3.0;


// The crowded opening of a match: the entries made, most chickens still about.
constexpr double kOpeningSeconds = 40.0;

struct Steady {
  long long frames = 0;
  long long framesThatAllocated = 0;
  long long allocations = 0;
  double gameSeconds = 0;
  double cpuSeconds = 0;
  double openingGameSeconds = 0;
  double openingCpuSeconds = 0;
};

// The processor time of this thread: unlike the wall clock, it leaves out the time
// other programs on a shared machine take the core away.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double Speed(double game, double spent) { return spent > 0 ? game / spent : 0.0; }

// Reading the thread's processor time is a system call that costs a few percent of a
// frame, so it is read only where a run of like frames (steady or not, opening or not,
// the same match) ends; the frame that ends a run counts with it.
class ProcessorTimeRuns {
 public:
  struct Kind {
    bool steady = false;
    bool opening = false;
    int match = -1;
    bool operator==(const Kind&) const = default;
  };
  // Called after each frame with the kind that frame was; answers the run that just
  // ended and its processor time, if one did.
  template <typename OnRun>
  void AfterFrame(const Kind& kind, OnRun&& onRun) {
    if (kind == current_) return;
    const double now = ThreadCpuSeconds();
    if (started_) onRun(current_, now - runStart_);
    started_ = true;
    current_ = kind;
    runStart_ = now;
  }
  template <typename OnRun>
  void Finish(OnRun&& onRun) {
    if (started_) onRun(current_, ThreadCpuSeconds() - runStart_);
    started_ = false;
  }

 private:
  Kind current_;
  double runStart_ = 0;
  bool started_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Quillon::InstallGameIdentity();
  int matches = 3;
  std::uint32_t seed = 11;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--matches") == 0) matches = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--trace-allocations") == 0) gTraceLeft = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("stompfest-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);

  stompfest::RunOptions options;
  options.headless = true;
  options.profilePath = (folder / "profile.db").string();
  options.seed = seed;
  int status = 0;
  {
    stompfest::GameSession session(options);
    if (!session.Open()) {
      std::fprintf(stderr, "bench: %s\n", session.message().c_str());
      return 2;
    }
    stompfest::PrepareLargestLeagueProfile({stompfest::kLargestLeaguePlayerLevel, 0, 0});
    stompfest::InstallFrontEnd(session.frameLoop(), {true});

    std::vector<stompfest::MatchReport> reports;
    stompfest::MatchRunnerOptions runner;
    runner.autoplay = true;
    runner.matches = matches;
    runner.onMatchEnded = [&](const stompfest::MatchReport& report) { reports.push_back(report); };
    stompfest::MatchRunnerModule& module = stompfest::InstallMatchRunner(session.frameLoop(), runner);
    session.LoadMainScene();

    platform::FrameLoop& engine = session.frameLoop();
    std::vector<Steady> steady(static_cast<std::size_t>(matches));
    double simulatedWall = 0, simulatedGame = 0;
    ProcessorTimeRuns runs;
    auto countRun = [&](const ProcessorTimeRuns::Kind& kind, double cpu) {
      if (!kind.steady) return;
      Steady& s = steady[static_cast<std::size_t>(kind.match)];
      s.cpuSeconds += cpu;
      if (kind.opening) s.openingCpuSeconds += cpu;
    };
    while (!module.finished()) {
      {
        const Quillon::Gamification* game = Quillon::Gamification::Instance();
        // Tracing covers the later matches, once the pools have been filled.
        gTracing = game && module.completedMatches() > 0 && Quillon::Config::isMatchActive() &&
                   Quillon::Config::isPlayerAlive && game->matchTime() > kWarmUpSeconds;
      }
      const long long before = gAllocations.load(std::memory_order_relaxed);
      const double gameBefore = platform::Time::timeAsDouble();
      const auto wallBefore = std::chrono::steady_clock::now();
      engine.RunFrames(1);
      const auto wallAfter = std::chrono::steady_clock::now();
      const long long allocated = gAllocations.load(std::memory_order_relaxed) - before;
      const Quillon::Gamification* game = Quillon::Gamification::Instance();
      const bool playing = game && Quillon::Config::isMatchActive() && Quillon::Config::isPlayerAlive &&
                           game->matchTime() > kWarmUpSeconds;
      const bool opening = playing && game->matchTime() <= kOpeningSeconds;
      runs.AfterFrame({playing, opening, module.completedMatches()}, countRun);
      if (playing) {
        const double gameStep = platform::Time::timeAsDouble() - gameBefore;
        simulatedWall += std::chrono::duration<double>(wallAfter - wallBefore).count();
        simulatedGame += gameStep;
        Steady& s = steady[static_cast<std::size_t>(module.completedMatches())];
        ++s.frames;
        s.gameSeconds += gameStep;
        if (opening) s.openingGameSeconds += gameStep;
        s.allocations += allocated;
        if (allocated > 0) ++s.framesThatAllocated;
      }
      if (platform::Time::time() > 3600.0f) {
        std::fprintf(stderr, "bench: a match did not end\n");
        status = 1;
        break;
      }
    }
    runs.Finish(countRun);

    std::printf("match  league  participants  ranking  end                     game s   wall s    speed"
                "  | steady play: cpu s    speed  opening   frames  allocating  allocations\n");
    Steady later;  // the matches after the first, once the pools have filled
    Steady all;
    double slowest = 0;
    for (std::size_t i = 0; i < reports.size(); ++i) {
      const stompfest::MatchReport& r = reports[i];
      const Steady& m = steady[i];
      std::printf("%5d  %6d  %12d  %7d  %-22s  %7.1f  %7.3f  %6.0fx  |  %12.3f  %6.0fx  %6.0fx  %7lld  %10lld  %11lld\n",
                  r.match, r.league, r.participants, r.ranking, r.endReason.c_str(), r.gameSeconds, r.wallSeconds,
                  Speed(r.gameSeconds, r.wallSeconds), m.cpuSeconds, Speed(m.gameSeconds, m.cpuSeconds),
                  Speed(m.openingGameSeconds, m.openingCpuSeconds), m.frames, m.framesThatAllocated, m.allocations);
      all.gameSeconds += m.gameSeconds;
      all.cpuSeconds += m.cpuSeconds;
      all.openingGameSeconds += m.openingGameSeconds;
      all.openingCpuSeconds += m.openingCpuSeconds;
      if (i > 0) {
        later.frames += m.frames;
        later.framesThatAllocated += m.framesThatAllocated;
      }
      const double speed = Speed(m.gameSeconds, m.cpuSeconds);
      if (m.gameSeconds > 10 && (slowest == 0 || speed < slowest)) slowest = speed;
    }
    std::printf("steady play: %.1f s of game time in %.3f s of wall time (%.0fx) and %.3f s of processor time (%.0fx); "
                "the first %.0f s of each match %.0fx; the slowest match %.0fx\n",
                simulatedGame, simulatedWall, Speed(simulatedGame, simulatedWall), all.cpuSeconds,
                Speed(all.gameSeconds, all.cpuSeconds), kOpeningSeconds,
                Speed(all.openingGameSeconds, all.openingCpuSeconds), slowest);
    std::printf("after the first match, %lld of %lld steady frames allocated\n",
                later.framesThatAllocated, later.frames);
    session.Close();
  }
  std::filesystem::remove_all(folder);
  return status;
}
