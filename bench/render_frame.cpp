// One rendered frame at 1080 × 1920: the arena with 40 creatures and 400 chickens
// under a full-screen UI, drawn offscreen by the GL renderer (under Xvfb on a
// machine without a GPU, Mesa's llvmpipe). A second case times the same scene's
// engine frame without a renderer (updates, poses, routines) for comparison.
#include <cmath>
#include <cstdlib>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/common/FrontEnd.h"
#include "app/common/Showcase.h"
#include "game/arena/ChickenModel.h"
#include "game/arena/CreatureModel.h"
#include "game/core/GameIdentity.h"
#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/GameObject.h"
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
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    renderer->Finish();
  }
  const platform::RenderStats& s = renderer->stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["meshInstances"] = s.meshInstances;
  state.counters["shadows"] = s.shadows;
  state.counters["uiQuads"] = s.overlayQuads;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  renderer->DetachContext();
}
// The phone's 1080 × 1920, and the default window's 540 × 960 for comparison.
BENCHMARK(BM_RenderFrame)->Arg(kHeight)->Arg(960)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_FrameWithoutRenderer(benchmark::State& state) {
  platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
  platform::FrameLoop engine;
  stompfest::InstallFrontEnd(engine, {true, false});
  Prepare(engine);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithoutRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  Quillon::InstallGameIdentity();  // the fonts come from the game's data folder
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
