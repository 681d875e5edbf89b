// Steady play allocates nothing: after a first whole match has filled the pools, the bot
// plays on in the largest league and every operator new during the steady frames of the
// matches after it (at least 1000 frames) counts as a fault. The frames must hold the
// moments that used to allocate (catches and their "+n" labels, eliminations and their
// feed lines; match alerts are counted too), or the run proves nothing and fails too.
//
// A program of its own: it replaces the global operator new, which the shared test
// binaries must not see.

#include <execinfo.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>

#include "app/common/FrontEnd.h"
#include "app/common/LargestLeagueProfile.h"
#include "app/common/GameSession.h"
#include "app/common/MatchRunner.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameIdentity.h"
#include "game/core/Gamification.h"
#include "game/util/Utilities.h"
#include "platform/core/FrameLoop.h"
#include "platform/store/PlayerPrefs.h"

// The replacements pair malloc with free themselves; once inlined, the compiler sees a new
// matched with free and says so.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> gAllocations{0};
// While counting, the first few allocations also print where they came from.
std::atomic<bool> gCounting{false};
std::atomic<int> gStacksLeft{4};

void NoteAllocation(std::size_t size) {
  if (!gCounting.load(std::memory_order_relaxed)) return;
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gStacksLeft.fetch_sub(1) <= 0) return;
  gCounting = false;  // the report may allocate itself
  std::fprintf(stderr, "---- an allocation of %zu bytes during steady play, from:\n", size);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_print_stack_trace();  // with file and line
#else
  void* frames[20];
  const int depth = backtrace(frames, 20);
  backtrace_symbols_fd(frames, depth, 2);
#endif
  gCounting = true;
}
}  // namespace

void* operator new(std::size_t size) {
  NoteAllocation(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  NoteAllocation(size);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// The library's temporary buffers (stable sorts and partitions) come through these.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  NoteAllocation(size);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  NoteAllocation(size);
  const std::size_t a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
  return operator new(size, align, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kLeastFrames = 1000;
// The first fills the pools; the steady play of the others is counted.
constexpr int kMatches = 2;
// Play is steady from this long after a match's start.
constexpr double kWarmUpSeconds = 3.0;


bool Steady() {
  const Quillon::Gamification* game = Quillon::Gamification::Instance();
  return game && Quillon::Config::isMatchActive() && Quillon::Config::isPlayerAlive &&
         game->matchTime() > kWarmUpSeconds;
}

int Run(const std::filesystem::path& folder) {
  stompfest::RunOptions options;
  options.headless = true;
  options.profilePath = (folder / "profile.db").string();
  // A seed whose first match, in this build, lasts to its end: the pools fill as a whole
  // match fills them.
  options.seed = 1;
  stompfest::GameSession session(options);
  if (!session.Open()) {
    std::fprintf(stderr, "cannot open the session: %s\n", session.message().c_str());
    return 2;
  }
  stompfest::PrepareLargestLeagueProfile({stompfest::kLargestLeaguePlayerLevel, 0, 0});
  stompfest::InstallFrontEnd(session.frameLoop(), {true});
  stompfest::MatchRunnerOptions runner;
  runner.autoplay = true;
  runner.matches = kMatches;
  stompfest::MatchRunnerModule& module = stompfest::InstallMatchRunner(session.frameLoop(), runner);
  session.LoadMainScene();
  platform::FrameLoop& loop = session.frameLoop();

  int counted = 0, allocatingFrames = 0, firstAllocatingFrame = -1;
  int catches = 0, eliminations = 0, alerts = 0;
  Quillon::Subscription onCatch, onElimination, onAlert;
  int subscribedMatch = -1;
  // Every match after the first: from its steady start until the player is out or it ends.
  while (!module.finished()) {
    const bool measure = module.completedMatches() > 0 && Steady();
    // The bus makes its channels anew with each scene: listen again in each match.
    if (measure && subscribedMatch != module.completedMatches()) {
      subscribedMatch = module.completedMatches();
      onCatch = Quillon::EventManager::collectionEvent.Subscribe([&](glm::vec3, int) { ++catches; });
      onElimination = Quillon::EventManager::announceEvent.Subscribe(
          [&](const std::string&, const std::string&, bool, Quillon::EliminationType) { ++eliminations; });
      onAlert = Quillon::EventManager::matchAlertEvent.Subscribe(
          [&](const std::string&, Quillon::MatchAlertColor, float) { ++alerts; });
    }
    const long long before = gAllocations.load();
    gCounting = measure;
    loop.RunFrames(1);
    gCounting = false;
    if (!measure || !Steady()) continue;
    if (gAllocations.load() > before) {
      ++allocatingFrames;
      if (firstAllocatingFrame < 0) firstAllocatingFrame = counted;
    }
    ++counted;
  }
  onCatch.Reset();
  onElimination.Reset();
  onAlert.Reset();
  session.Close();

  std::printf("%d steady frames after the first match: %lld allocations in %d frames", counted, gAllocations.load(),
              allocatingFrames);
  if (allocatingFrames > 0) std::printf(" (the first in frame %d)", firstAllocatingFrame);
  std::printf("; %d catches, %d eliminations, %d match alerts\n", catches, eliminations, alerts);
  if (counted < kLeastFrames) {
    std::printf("FAILED: the matches after the first had fewer than %d steady frames\n", kLeastFrames);
    return 1;
  }
  if (catches == 0 || eliminations == 0) {
    std::printf("FAILED: the frames held no catch or no elimination, so they prove nothing\n");
    return 1;
  }
  if (gAllocations.load() > 0) {
    std::printf("FAILED: steady play allocated (stacks of the first allocations above)\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  // A developer hunting allocations may ask for more stacks than the first few.
  if (const char* stacks = std::getenv("STOMPFEST_ALLOCATION_STACKS")) gStacksLeft = std::atoi(stacks);
  Quillon::InstallGameIdentity();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stompfest-steady-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const int status = Run(folder);
  std::filesystem::remove_all(folder);
  return status;
}
