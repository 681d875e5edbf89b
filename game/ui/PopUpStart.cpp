// The pop-up before a match: the start button on the first launch, the simulated
// players connecting, a rotating hint, and READY / SET / GO before the fade into the
// arena.
#include <algorithm>
#include <string>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/services/Interstitial.h"
#include "game/ui/PopUp.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
constexpr float kFirstCountDelay = 0.5f;
constexpr int kMinConnectStep = 3;
// Random::Range leaves out its upper bound for integers, hence the + 1 where this is used.
constexpr int kMaxConnectStep = 5;  // inclusive
constexpr float kMinConnectWait = 0.2f;
constexpr float kMaxConnectWait = 0.4f;
constexpr float kCountdownStep = 0.5f;
constexpr float kGoHold = 0.125f;

}  // namespace

// A first match waits for the start button, and StartButton then runs StartConnection; later
// matches start it at once. A missing Gamification counts as a first match.
void PopUp::OpenStart() {
  // StartFadeEvent hid the content at the end of the previous run.
  SetActive(content, true);
  const Gamification* game = Game();
  const bool firstMatch = !game || game->matchCount() < 1;
  if (firstMatch) {
    Raise(GameEventType::HideGameMenu);
    if (startBattleBtn) startBattleBtn->gameObject().SetActive(true);
    if (connectingTxt) connectingTxt->gameObject().SetActive(false);
    PlaceStartRows(showButtonSpacers);
    // In the tutorial the hints' container is hidden further down, so no hint is used up.
    if (!Config::matchTutorialActive) NextHintVisual();
  } else {
    if (startBattleBtn) startBattleBtn->gameObject().SetActive(false);
    if (connectingTxt) connectingTxt->gameObject().SetActive(true);
    StartCoroutine(StartConnection());
    PlaceStartRows(hideButtonSpacers);
    NextHintVisual();
  }
  if (hintTxt) hintTxt->gameObject().SetActive(false);
  if (startBattleBtnLabel) startBattleBtnLabel->setText(Config::matchTutorialActive ? "START TUTORIAL" : "START BATTLE");
  if (Config::matchTutorialActive) {
    // The tutorial begins with no gold.
    if (Economy::gold() > 0) Economy::setGold(0);
    if (hintsContainer) hintsContainer->gameObject().SetActive(false);
  } else if (hintsContainer) {
    hintsContainer->gameObject().SetActive(true);
  }
  if (tutorialIntro) tutorialIntro->SetActive(Config::matchTutorialActive);
}

// spacers[0] places the connecting text and spacers[1] the hints; with fewer than two entries both
// rows stay where they are.
void PopUp::PlaceStartRows(const std::vector<glm::vec2>& spacers) {
  if (spacers.size() < 2) return;
  if (connectingTxt) platform::RectOf(connectingTxt->gameObject()).setAnchoredPosition(spacers[0]);
  if (hintsContainer) hintsContainer->setAnchoredPosition(spacers[1]);
}

// Shows the front hint and moves it to the back, so the hints take turns: A, B, C becomes B, C, A
// with A showing, and the next call shows B. The empty check protects begin() + 1.
void PopUp::NextHintVisual() {
  if (hintVisuals.empty()) return;
  for (platform::GameObject* hint : hintVisuals) SetActive(hint, false);
  std::rotate(hintVisuals.begin(), hintVisuals.begin() + 1, hintVisuals.end());
  SetActive(hintVisuals.back(), true);
}

bool PopUp::StartButton(const std::string& name) {
  if (name != "StartBattleBtn") return false;
  Raise(GameEventType::PrepareForMatch);
  if (connectingTxt) connectingTxt->gameObject().SetActive(true);
  // Hiding the button also keeps a second tap from starting a second connection routine.
  if (startBattleBtn) startBattleBtn->gameObject().SetActive(false);
  StartCoroutine(StartConnection());
  return true;
}

// Runs from the connecting text to the start of the fade. The tutorial skips the counting of
// players and goes straight to the wait for the interstitial.
platform::Routine PopUp::StartConnection() {
  if (connectingTxt) connectingTxt->setText("Connecting\n...");
  connectedCount = 0;
  if (Config::shallShowInterstitial()) Interstitial::Show();
  if (!Config::matchTutorialActive) {
    co_await platform::WaitForSeconds(kFirstCountDelay);
    const Gamification* game = Game();
    const int participants = game ? game->participantCount() : 0;
    while (connectedCount < participants) {
      // Adds 3 to 5 players at a time and stops exactly at the total: with 10 participants, steps
      // of 4, 4 and 5 show 4, 8 and 10.
      connectedCount = std::min(participants, connectedCount + platform::Random::Range(kMinConnectStep, kMaxConnectStep + 1));
      if (connectingTxt)
        connectingTxt->setText("Connecting\n<size=60><color=#FFF100>" + std::to_string(connectedCount) + "/" +
                               std::to_string(participants) + "</color></size>\nPlayers");
      co_await platform::WaitForSeconds(platform::Random::Range(kMinConnectWait, kMaxConnectWait));
    }
  }
  // Holds the countdown back while an interstitial is pending, so READY does not pass behind it.
  // The flag is read again on each check.
  co_await platform::WaitWhile([] { return Config::shallWaitForinterstitial; });
  if (connectingTxt) connectingTxt->setText("<size=120>READY</size>");
  co_await platform::WaitForSeconds(kCountdownStep);
  if (connectingTxt) connectingTxt->setText("<size=120>SET</size>");
  co_await platform::WaitForSeconds(kCountdownStep);
  if (connectingTxt) connectingTxt->setText("<size=120><color=#FFF100>GO</color></size>");
  co_await platform::WaitForSeconds(kGoHold);
  Utilities::Haptic(ImpactFeedback::Light);
  // Enabling the fader starts its fade, 0.5 + 0.5 + 0.125 = 1.125 seconds after READY; the rest
  // happens in StartFadeEvent.
  SetActive(fader, true);
}

// Takes the fader's two reports. The content goes while the screen is covered, and the match is
// called for once the screen has cleared.
void PopUp::StartFadeEvent(const std::string& eventType) {
  if (eventType == "DidFadeIn") {
    SetActive(content, false);
  } else if (eventType == "DidFadeOut") {
    Raise(GameEventType::ShallStartMatch);
    // The fader has to be switched off here, since it runs again only when it is enabled anew.
    SetActive(fader, false);
    Hide();
  }
}

}  // namespace Quillon
