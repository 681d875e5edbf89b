#include "app/common/MatchRunner.h"

#include <chrono>
#include <memory>

#include "app/common/AutoplayBot.h"
#include "game/config/Config.h"
#include "game/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/services/Interstitial.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace stompfest {

namespace {
using Quillon::GameEventType;

// The start pop-up's own pause between preparing and starting.
constexpr float kStartDelay = 0.5f;
// The end pop-up opens after the ending routine; the next match follows its close.
constexpr float kBetweenMatches = 1.0f;

const char* EndingName(GameEventType type) {
  switch (type) {
    case GameEventType::PlayerDidGetEliminated: return "PlayerDidGetEliminated";
    case GameEventType::PlayerDidWin: return "PlayerDidWin";
    case GameEventType::DeathMatchOver: return "DeathMatchOver";
    default: return "None";
  }
}

class MatchRunner : public platform::Component {
 public:
  MatchRunnerModule* module = nullptr;

  void Start() override {
    gameEvents_ = Quillon::EventManager::gameEvent.Subscribe(this, &MatchRunner::GameEventHandler);
    StartCoroutine(Play());
  }
  void OnDestroy() override { gameEvents_.Reset(); }

  void GameEventHandler(GameEventType type) {
    if (type == GameEventType::PlayerDidGetEliminated || type == GameEventType::PlayerDidWin ||
        type == GameEventType::DeathMatchOver)
      if (ending_ == GameEventType::None) ending_ = type;
  }

 private:
  platform::Routine Play() {
    co_await platform::WaitUntil([] {
      const auto* driver = platform::FrameLoop::Current().scene().FindObjectOfType<Quillon::Engine>();
      return !driver || driver->buildUpComplete;
    });
    if (module->completedMatches() == 0 && module->options().holdFirstMatch)
      co_await platform::WaitWhile(module->options().holdFirstMatch);
    if (Quillon::Config::matchTutorialActive) {
      // The guided first match needs its tutorial steps, which the game does not have
      // yet; play regular matches meanwhile. Nothing is stored, so a later build still
      // guides this profile's first match.
      platform::Log::Info("match runner: no guided first match yet; playing a regular match");
      Quillon::Config::matchTutorialActive = false;
    }
    while (!module->finished()) {
      Quillon::EventManager* bus = Quillon::EventManager::Instance();
      Quillon::Gamification* game = Quillon::Gamification::Instance();
      if (!bus || !game) co_return;
      ending_ = GameEventType::None;
      const auto wallStart = std::chrono::steady_clock::now();
      const double gameStart = platform::Time::timeAsDouble();
      bus->SendEvent(GameEventType::PrepareForMatch);
      // As the start pop-up's connecting routine: an interstitial when one is due, and
      // the countdown only once it has been closed.
      if (Quillon::Config::shallShowInterstitial()) Quillon::Interstitial::Show();
      co_await platform::WaitForSeconds(kStartDelay);
      co_await platform::WaitWhile([] { return Quillon::Config::shallWaitForinterstitial; });
      bus->SendEvent(GameEventType::ShallStartMatch);
      const int participants = game->activeParticipantCount() + 1;
      co_await platform::WaitUntil([this] { return ending_ != GameEventType::None; });
      // The ending routine closes the match after its short pause.
      co_await platform::WaitWhile([] { return Quillon::Config::isMatchActive(); });

      MatchReport report;
      report.match = module->completedMatches() + 1;
      report.league = game->league();
      report.ranking = game->matchStats().ranking;
      report.participants = participants;
      report.eliminations = game->matchStats().eliminateCount;
      report.levelUps = game->matchStats().upgradeCount;
      report.collectibles = game->matchStats().collectibleCount;
      report.bonuses = game->matchStats().bonusCount;
      report.endReason = EndingName(ending_);
      report.gameSeconds = platform::Time::timeAsDouble() - gameStart;
      report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      game->MatchResultHandler();
      module->Report(report);

      bus->SendEvent(GameEventType::CleanUpMatch);
      co_await platform::WaitForSeconds(kBetweenMatches);
    }
  }

  GameEventType ending_ = GameEventType::None;
  Quillon::Subscription gameEvents_;
};
}  // namespace

void MatchRunnerModule::OnSceneLoaded() {
  platform::Scene& scene = platform::FrameLoop::Current().scene();
  if (!scene.FindObjectOfType<Quillon::Gamification>()) return;  // not a game scene
  platform::GameObject& object = scene.CreateObject("MatchRunner");
  object.AddComponent<MatchRunner>().module = this;
  if (options_.autoplay) object.AddComponent<AutoplayBot>();
}

void MatchRunnerModule::Report(MatchReport report) {
  ++completed_;
  if (options_.onMatchEnded) options_.onMatchEnded(report);
}

MatchRunnerModule& InstallMatchRunner(platform::FrameLoop& engine, MatchRunnerOptions options) {
  auto module = std::make_unique<MatchRunnerModule>(std::move(options));
  MatchRunnerModule& installed = *module;
  engine.AddModule(std::move(module));
  return installed;
}

}  // namespace stompfest
