#include "app/common/MatchRunner.h"

#include <chrono>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "app/common/AutoplayBot.h"
#include "app/common/BoardPlayer.h"
#include "app/common/ScreenTaps.h"
#include "game/config/Config.h"
#include "game/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/services/RewardVideo.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIController.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdMediation.h"
#include "platform/time/Time.h"

namespace stompfest {

namespace {
using Quillon::GameEventType;
using Quillon::PopUpType;

// A person reads a screen before tapping it.
constexpr float kReadSeconds = 0.6f;
// How long after the claim the bot waits for its video (or ticket) to begin paying.
constexpr double kClaimAnswerWait = 4.0;
// A closed message box clears the screen before the step bar's skip is reached for.
constexpr float kReachSeconds = 0.3f;

const char* EndingName(GameEventType type) {
  switch (type) {
    case GameEventType::PlayerDidGetEliminated: return "PlayerDidGetEliminated";
    case GameEventType::PlayerDidWin: return "PlayerDidWin";
    case GameEventType::DeathMatchOver: return "DeathMatchOver";
    case GameEventType::DidCompleteTutorial: return "DidCompleteTutorial";
    default: return "None";
  }
}

// The process's resident memory, from the kernel's account of it; 0 where there is none.
long long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class MatchRunner : public platform::Component {
 public:
  MatchRunnerModule* module = nullptr;

  void Start() override {
    gameEvents_ = Quillon::EventManager::gameEvent.Subscribe(this, &MatchRunner::GameEventHandler);
    videoRewards_ = Quillon::EventManager::adRewardEvent.Subscribe(this, &MatchRunner::RewardHandler);
    ticketRewards_ = Quillon::EventManager::ticketRewardEvent.Subscribe(this, &MatchRunner::RewardHandler);
    StartCoroutine(Play());
  }
  void OnDestroy() override {
    gameEvents_.Reset();
    videoRewards_.Reset();
    ticketRewards_.Reset();
  }
  void RewardHandler(Quillon::RewardVideoType type) {
    if (type == Quillon::RewardVideoType::GoldMultiplier) goldRewarded_ = true;
  }
  // Advertisements are closed as a person would, whoever steers.
  void Update() override {
    if (!module->options().autoplay) ads_.Watch();
  }

  void GameEventHandler(GameEventType type) {
    if (type == GameEventType::PlayerDidGetEliminated || type == GameEventType::PlayerDidWin ||
        type == GameEventType::DeathMatchOver || type == GameEventType::DidCompleteTutorial)
      if (ending_ == GameEventType::None) {
        ending_ = type;
        // The guided match's own record is read before its end tears the match down.
        if (const Quillon::TutorialManager* tutorial = Quillon::TutorialManager::Instance()) {
          tutorialSteps_ = 0;
          for (int step = 1; step <= Quillon::TutorialManager::kStepCount; ++step)
            if (tutorial->isStepCompleted(step)) ++tutorialSteps_;
        }
      }
  }

 private:
  platform::Routine Play() {
    co_await platform::WaitUntil([] {
      const auto* driver = platform::FrameLoop::Current().scene().FindObjectOfType<Quillon::Engine>();
      return !driver || driver->buildUpComplete;
    });
    if (module->completedMatches() == 0 && module->options().holdFirstMatch)
      co_await platform::WaitWhile(module->options().holdFirstMatch);
    if (Quillon::Config::matchTutorialActive && Quillon::TutorialManager::Instance())
      co_await PlayGuidedMatch();
    while (!module->finished()) {
      Quillon::Gamification* game = Quillon::Gamification::Instance();
      if (!game || !ScreenController()) {
        platform::Log::Error("match runner: the scene has no screen to play through");
        co_return;
      }
      ending_ = GameEventType::None;
      const auto wallStart = std::chrono::steady_clock::now();
      const double gameStart = platform::Time::timeAsDouble();

      // Between matches the merge board is the home screen: the bot plays it (buys,
      // merges, unlocks), a quick match only taps its battle button.
      BoardPlayer board(module->options().autoplay);
      co_await board.Play();
      // What the match itself earns: gems come from eliminations as well as from its end.
      const std::int64_t goldBefore = Quillon::Economy::gold();
      const std::int64_t gemsBefore = game->gem();
      // The level start: the very first one waits for its button, later ones count the
      // players in by themselves and fade into the match.
      co_await platform::WaitUntil([] { return IsPopUpOpen(PopUpType::Start) || Quillon::Config::isMatchActive(); });
      co_await platform::WaitForSeconds(kReadSeconds);
      TapButton("StartBattleBtn");
      co_await platform::WaitUntil([] { return Quillon::Config::isMatchActive(); });
      const int participants = game->activeParticipantCount() + 1;
      MatchReport report;
      report.startLevel = game->playerStartLevel();
      report.gold = Quillon::Economy::gold();
      report.gems = game->gem();
      report.purchaseCount = Quillon::Economy::purchaseCount();
      report.formation = game->formation();

      co_await platform::WaitUntil([this] { return ending_ != GameEventType::None; });
      co_await platform::WaitUntil([] { return IsPopUpOpen(PopUpType::End); });
      // The result is booked as the End pop-up opens; the report takes it from there.
      report.match = module->completedMatches() + 1;
      report.league = game->league();
      report.ranking = game->matchStats().ranking;
      report.participants = participants;
      report.eliminations = game->matchStats().eliminateCount;
      report.levelUps = game->matchStats().upgradeCount;
      report.collectibles = game->matchStats().collectibleCount;
      report.bonuses = game->matchStats().bonusCount;
      report.endReason = EndingName(ending_);

      co_await platform::WaitForSeconds(kReadSeconds);
      co_await AnswerMatchNotices();
      // One video is loaded at a time and the gold's is the bigger prize: a person takes
      // that one (the gem multiplier's button asks for the same video).
      Quillon::PopUp* end = ScreenController()->popUp(PopUpType::End);
      goldRewarded_ = false;
      bool claimed = false;
      if (PressableButton("ClaimBtn")) {
        report.multiplier = end ? end->goldMultiplier() : 1;
        TapButton("ClaimBtn");
        // The video (or the ticket) follows a second later. One that cannot be shown, or
        // is closed before its reward, leaves the claim dead, and a person says no thanks.
        const double giveUp = platform::Time::timeAsDouble() + kClaimAnswerWait;
        co_await platform::WaitUntil([this, giveUp] {
          return goldRewarded_ || platform::services::AdMediation::fullscreenAd() != nullptr ||
                 !IsPopUpOpen(PopUpType::End) || platform::Time::timeAsDouble() >= giveUp;
        });
        co_await platform::WaitWhile([] { return platform::services::AdMediation::fullscreenAd() != nullptr; });
        claimed = goldRewarded_ || !IsPopUpOpen(PopUpType::End);
      }
      if (!claimed) {
        co_await platform::WaitUntil([] { return PressableButton("NoThanksBtn") != nullptr || !IsPopUpOpen(PopUpType::End); });
        report.multiplier = 1;
        TapButton("NoThanksBtn");
      }
      // The coins land, the pop-up fades out and hands over to what follows a match.
      co_await platform::WaitWhile([] { return IsPopUpOpen(PopUpType::End); });
      co_await platform::WaitWhile([] { return Quillon::Config::isMatchActive(); });
      report.goldEarned = Quillon::Economy::gold() - goldBefore;
      report.gemsEarned = game->gem() - gemsBefore;
      report.gameSeconds = platform::Time::timeAsDouble() - gameStart;
      report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      report.residentKB = ResidentKilobytes();
      report.sceneObjects = static_cast<int>(platform::FrameLoop::Current().scene().objectCount());
      module->Report(report);
    }
  }

  // The guided first match, from its level start to the level start of the first real
  // match: each step's message read and closed, the bot steering in between; a skip is
  // tapped once the first message is closed.
  platform::Routine PlayGuidedMatch() {
    const bool skip = module->options().skipTutorial || !module->options().autoplay;
    ending_ = GameEventType::None;
    tutorialSteps_ = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = platform::Time::timeAsDouble();
    co_await platform::WaitUntil([] { return IsPopUpOpen(PopUpType::Start) || Quillon::Config::isMatchActive(); });
    co_await platform::WaitForSeconds(kReadSeconds);
    TapButton("StartBattleBtn");
    co_await platform::WaitUntil([] { return Quillon::Config::isMatchActive(); });
    // The guided match's level start empties the purse: what is there now is the bar's.
    const std::int64_t goldBefore = Quillon::Economy::gold();
    TutorialReport report;
    bool skipWarned = false;
    auto over = [this] { return ending_ != GameEventType::None || !Quillon::Config::matchTutorialActive; };
    while (!over()) {
      co_await platform::WaitUntil([over] { return over() || PressableButton("CloseTutorialBtn") != nullptr; });
      if (over()) break;
      co_await platform::WaitForSeconds(kReadSeconds);
      TapButton("CloseTutorialBtn");
      if (!skip) continue;
      co_await platform::WaitForSeconds(kReachSeconds);
      const Quillon::TutorialManager* tutorial = Quillon::TutorialManager::Instance();
      const int step = tutorial ? tutorial->currentStep : 0;
      if (TapButton("SkipTutorialBtn")) {
        report.skipped = true;
        report.skippedAtStep = step;
        break;
      }
      // A build without the step bar has no skip: the steps are played as they come.
      if (!skipWarned) platform::Log::Warning("match runner: the guided match offers no skip at step ", step);
      skipWarned = true;
    }
    // The tutorial's end hands over to the level start of the first real match.
    co_await platform::WaitUntil([] { return !Quillon::Config::matchTutorialActive && IsPopUpOpen(PopUpType::Start); });
    // The last step's coins may still be on their way to the counter.
    co_await platform::WaitUntil([] {
      const platform::GameObject* object = platform::GameObject::Find("TutorialGoldCollector");
      const auto* collector = object ? object->GetComponent<Quillon::EarningCollector>() : nullptr;
      return !collector || collector->isIdle();
    });
    report.steps = tutorialSteps_;
    report.completed = tutorialSteps_ == Quillon::TutorialManager::kStepCount;
    report.goldPaid = Quillon::Economy::gold() - goldBefore;
    report.endReason = EndingName(ending_);
    report.gameSeconds = platform::Time::timeAsDouble() - gameStart;
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    module->Report(report);
  }

  GameEventType ending_ = GameEventType::None;
  int tutorialSteps_ = 0;
  bool goldRewarded_ = false;
  AdWatcher ads_;
  Quillon::Subscription gameEvents_;
  Quillon::Subscription videoRewards_;
  Quillon::Subscription ticketRewards_;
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

void MatchRunnerModule::Report(const TutorialReport& report) {
  if (options_.onTutorialEnded) options_.onTutorialEnded(report);
}

MatchRunnerModule& InstallMatchRunner(platform::FrameLoop& engine, MatchRunnerOptions options) {
  auto module = std::make_unique<MatchRunnerModule>(std::move(options));
  MatchRunnerModule& installed = *module;
  engine.AddModule(std::move(module));
  return installed;
}

}  // namespace stompfest
