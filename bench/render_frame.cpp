// Rendered frames at 540 × 960 and 1080 × 1920, drawn offscreen by the GL renderer
// (under Xvfb on a machine without a GPU, Mesa's llvmpipe):
//   BM_RenderFrame    the arena with 40 creatures and 400 chickens under a full-screen UI;
//   BM_BoardFrame     the merge board between matches, cards on it;
//   BM_MatchFrame     a match in the largest league through the player's camera with its
//                     HUD, the bot playing, some seconds into steady play;
//   BM_EndPopUpFrame  the End pop-up after that match.
// The game's frames come from one session that moves on from board to match to End
// pop-up as the cases ask for them. BM_FrameWithoutRenderer times the crowd's engine
// frame without a renderer (updates, poses, routines) for comparison.
//
// Give llvmpipe as many threads as the cores it runs on: LP_NUM_THREADS=4 taskset -c 0-3.
#include <cmath>
#include <cstdlib>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/common/AutoplayBot.h"
#include "app/common/FrontEnd.h"
#include "app/common/LargestLeagueProfile.h"
#include "app/common/GameSession.h"
#include "app/common/ScreenTaps.h"
#include "app/common/Showcase.h"
#include "game/arena/ChickenModel.h"
#include "game/arena/CreatureModel.h"
#include "game/config/Config.h"
#include "game/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/GameIdentity.h"
#include "game/core/ProcessState.h"
#include "game/core/Gamification.h"
#include "game/ui/UIController.h"
#include "game/util/Utilities.h"
#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kCreatures = 40;
constexpr int kChickens = 400;

// The showcase (its screen is the full-screen UI), topped up to the crowd size.
void BuildCrowd(platform::Scene& scene) {
  stompfest::BuildShowcase(scene);
  std::vector<Quillon::CreatureModel*> creatures;
  std::vector<Quillon::ChickenModel*> chickens;
  scene.FindObjectsOfType(creatures);
  scene.FindObjectsOfType(chickens);
  for (int i = static_cast<int>(creatures.size()); i < kCreatures; ++i) {
    platform::GameObject& go = scene.CreateObject("Creature");
    auto& model = go.AddComponent<Quillon::CreatureModel>(Quillon::CreatureLooks::Variant(1 + i % 12));
    model.Play(i % 3 ? "Run" : "Idle");
    go.AddComponent<platform::BlobShadow>(0.78f * model.look().size);
    const float a = static_cast<float>(i) * 2.4f, r = 3.0f + static_cast<float>(i % 10);
    go.transform().setPosition({std::sin(a) * r, 0, std::cos(a) * r});
  }
  for (int i = static_cast<int>(chickens.size()); i < kChickens; ++i) {
    platform::GameObject& go = scene.CreateObject("Chicken");
    go.AddComponent<Quillon::ChickenModel>().Play(i % 4 ? "Idle" : "Run");
    go.AddComponent<platform::BlobShadow>(0.42f);
    const float a = static_cast<float>(i) * 0.61f, r = 1.0f + static_cast<float>(i % 14);
    go.transform().setPosition({std::sin(a) * r, 0, std::cos(a) * r});
  }
}

struct GlContext {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool Open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    return context != nullptr;
  }
  ~GlContext() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

void Prepare(platform::FrameLoop& engine, int width = kWidth, int height = kHeight) {
  platform::Screen::SetSize(width, height);
  platform::FrameLoop::RegisterScene("bench", BuildCrowd);
  engine.LoadScene("bench");
  engine.RunFrames(5);  // everything started, atlases and glyphs built
}

// The case's size (its argument is the height; the width is the phone's 9 : 16 of it),
// for the renderer's target and the screen the UI lays out on.
void SetFrameSize(platform::RenderModule& renderer, const benchmark::State& state) {
  const int height = static_cast<int>(state.range(0)), width = height * 9 / 16;
  renderer.SetOffscreenTarget(width, height);
  platform::Screen::SetSize(width, height);
}

// Times whole frames, each finished by the driver, and reports what the last one drew.
void TimeFrames(benchmark::State& state, platform::FrameLoop& engine, platform::RenderModule& renderer) {
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    renderer.Finish();
  }
  const platform::RenderStats& s = renderer.stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["meshInstances"] = s.meshInstances;
  state.counters["shadows"] = s.shadows;
  state.counters["uiQuads"] = s.overlayQuads;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The phone's 1080 × 1920, and the default window's 540 × 960 for comparison. The
// processor time is the whole process's, the driver's rasterising threads with the
// main one: on a busy machine it varies far less than the time on the clock.
void FrameSizes(benchmark::internal::Benchmark* b) {
  b->Arg(kHeight)->Arg(960)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3.0);
}
// The game's frames move on as they are timed: a fixed count of them, so that two
// builds, however fast, time the same stretch of play.
constexpr int kGameFrames = 90;
void GameFrameSizes(benchmark::internal::Benchmark* b) {
  b->Arg(kHeight)->Arg(960)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(
      kGameFrames);
}

void BM_RenderFrame(benchmark::State& state) {
  platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
  GlContext gl;
  if (!gl.Open()) {
    state.SkipWithError("no GL context (run under xvfb-run)");
    return;
  }
  platform::FrameLoop engine;
  stompfest::InstallFrontEnd(engine, {false, false});
  auto* renderer = engine.FindModule<platform::RenderModule>();
  if (!renderer->AttachContext()) {
    state.SkipWithError("the GL context cannot run the renderer");
    return;
  }
  const int height = static_cast<int>(state.range(0)), width = height * 9 / 16;
  renderer->SetOffscreenTarget(width, height);
  Prepare(engine, width, height);
  TimeFrames(state, engine, *renderer);
  renderer->DetachContext();
}
BENCHMARK(BM_RenderFrame)->Apply(FrameSizes);

void BM_FrameWithoutRenderer(benchmark::State& state) {
  platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
  platform::FrameLoop engine;
  stompfest::InstallFrontEnd(engine, {true, false});
  Prepare(engine);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithoutRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- the game's own frames ----

// How far into the match its frames are timed: the entries made, the crowd still about.
constexpr double kSteadyPlaySeconds = 8.0;
// The End pop-up's entrance is over by then.
constexpr double kEndSettleSeconds = 2.0;

// One run of the game with a GL context, moved on from screen to screen as the cases
// ask. It lives until the program ends: the cases after the first reuse it.
class GameFrames {
 public:
  enum class Stage { Board, Match, EndPopUp };

  static GameFrames& Instance() {
    if (!instance_) instance_.reset(new GameFrames());
    return *instance_;
  }
  // Ends the session while the process's state is still all there.
  static void Close() { instance_.reset(); }

  const std::string& error() const { return error_; }
  platform::FrameLoop& engine() { return session_->frameLoop(); }
  platform::RenderModule& renderer() { return *renderer_; }

  // Plays on until the stage is on screen; false (with error()) when it cannot get there.
  bool Reach(Stage stage) {
    if (!error_.empty()) return false;
    if (stage < stage_) return Fail("the session has moved past that screen; run the cases in their order");
    // Frames on the way draw to a small target: only the driver's fixed cost.
    renderer_->SetOffscreenTarget(kWidth / 20, kHeight / 20);
    while (stage_ < stage) {
      if (stage_ == Stage::Board) {
        // The board's battle button opens the level start, whose button starts the match;
        // a finger taps again now and then until the screen has moved on.
        int frame = 0;
        const bool started = PlayUntil(
            [&frame] {
              if (Quillon::Config::isMatchActive()) return true;
              if (frame++ % 30 == 0)
                stompfest::TapButton(stompfest::IsPopUpOpen(Quillon::PopUpType::Start) ? "StartBattleBtn"
                                                                                       : "BattleBtn");
              return false;
            },
            60);
        if (!started) return Fail("the match did not start");
        engine().scene().CreateObject("BenchBot").AddComponent<stompfest::AutoplayBot>();
        if (!PlayUntil([] { return MatchTime() >= kSteadyPlaySeconds; }, 120))
          return Fail("the match did not reach steady play");
        stage_ = Stage::Match;
      } else {
        // The player eliminated, as a stronger opponent would: the End pop-up follows.
        if (Quillon::EventManager* bus = Quillon::EventManager::Instance())
          bus->SendEvent(Quillon::GameEventType::PlayerDidGetEliminated);
        if (!PlayUntil([] { return stompfest::IsPopUpOpen(Quillon::PopUpType::End); }, 30))
          return Fail("the End pop-up did not open");
        PlaySeconds(kEndSettleSeconds);
        stage_ = Stage::EndPopUp;
      }
    }
    return true;
  }

 private:
  GameFrames() {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    if (!gl_.Open()) {
      Fail("no GL context (run under xvfb-run)");
      return;
    }
    Quillon::ResetProcessState();  // whatever the crowd cases left behind
    folder_ = std::filesystem::temp_directory_path() / ("stompfest-render-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    stompfest::RunOptions options;
    options.profilePath = (folder_ / "profile.db").string();
    options.seed = 11;
    session_ = std::make_unique<stompfest::GameSession>(options);
    if (!session_->Open()) {
      Fail(session_->message());
      return;
    }
    stompfest::PrepareLargestLeagueProfile({5, 3, 4, 1, 2, 3, 2, -1});
    stompfest::InstallFrontEnd(engine(), {false, false});
    renderer_ = engine().FindModule<platform::RenderModule>();
    if (!renderer_->AttachContext()) {
      Fail("the GL context cannot run the renderer");
      return;
    }
    renderer_->SetOffscreenTarget(kWidth / 20, kHeight / 20);
    platform::Screen::SetSize(kWidth / 2, kHeight / 2);
    session_->LoadMainScene();
    if (!PlayUntil(
            [] {
              const auto* driver = platform::FrameLoop::Current().scene().FindObjectOfType<Quillon::Engine>();
              return driver && driver->buildUpComplete && stompfest::IsMergeBoardShown();
            },
            60))
      Fail("the merge board did not show");
  }

  friend struct std::default_delete<GameFrames>;
  ~GameFrames() {
    if (renderer_) renderer_->DetachContext();
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  static double MatchTime() {
    const Quillon::Gamification* game = Quillon::Gamification::Instance();
    return game && Quillon::Config::isMatchActive() ? game->matchTime() : 0.0;
  }

  template <typename Done>
  bool PlayUntil(Done&& done, double giveUpSeconds) {
    for (double played = 0; played < giveUpSeconds; played += 1.0 / 60.0) {
      if (done()) return true;
      engine().Frame(1.0 / 60.0);
    }
    return done();
  }
  void PlaySeconds(double seconds) {
    PlayUntil([] { return false; }, seconds);
  }

  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  GlContext gl_;
  std::filesystem::path folder_;
  std::unique_ptr<stompfest::GameSession> session_;
  platform::RenderModule* renderer_ = nullptr;
  Stage stage_ = Stage::Board;
  std::string error_;
  static inline std::unique_ptr<GameFrames> instance_;
};

void TimeGameFrames(benchmark::State& state, GameFrames::Stage stage) {
  GameFrames& frames = GameFrames::Instance();
  if (!frames.Reach(stage)) {
    state.SkipWithError(frames.error().c_str());
    return;
  }
  SetFrameSize(frames.renderer(), state);
  // The first frames at a new size lay the UI out again and rebuild glyphs: not timed.
  for (int i = 0; i < 3; ++i) {
    frames.engine().Frame(1.0 / 60.0);
    frames.renderer().Finish();
  }
  TimeFrames(state, frames.engine(), frames.renderer());
}

void BM_BoardFrame(benchmark::State& state) { TimeGameFrames(state, GameFrames::Stage::Board); }
BENCHMARK(BM_BoardFrame)->Apply(GameFrameSizes);

void BM_MatchFrame(benchmark::State& state) { TimeGameFrames(state, GameFrames::Stage::Match); }
BENCHMARK(BM_MatchFrame)->Apply(GameFrameSizes);

void BM_EndPopUpFrame(benchmark::State& state) { TimeGameFrames(state, GameFrames::Stage::EndPopUp); }
BENCHMARK(BM_EndPopUpFrame)->Apply(GameFrameSizes);


}  // namespace

int main(int argc, char** argv) {
  Quillon::InstallGameIdentity();  // the fonts come from the game's data folder
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  GameFrames::Close();
  benchmark::Shutdown();
  return 0;
}
