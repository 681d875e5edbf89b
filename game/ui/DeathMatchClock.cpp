/*
 * Counts the death match down on screen and announces its start and end. Update does nothing until
 * a match is active, the player is alive and Gamification reports the death match as started. Its
 * first pass then shows the clock and sends the alerts, later passes refresh the text, and at zero
 * it ranks the players and sends DeathMatchOver. Preparing or cleaning up a match hides the clock,
 * which readies it for the next start.
 */
#include "game/ui/DeathMatchClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/arena/CharacterManager.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
// Longer than a string's own small buffer: made once, so that the death match's start
// during play allocates nothing for its texts.
const std::string kStartedAlert = "DEATH MATCH STARTED";
const std::string kStartedAction = "DeathMatchStarted";
const std::string kMatchLabel = "Match";
const std::string kOverAlert = "DEATH MATCH OVER";
}  // namespace

void DeathMatchClock::Start() {
  gameEvents_ = EventManager::gameEvent.Subscribe(this, &DeathMatchClock::GameEventHandler);
  SetShown(false);
}

void DeathMatchClock::OnDestroy() { gameEvents_.Reset(); }

void DeathMatchClock::GameEventHandler(GameEventType eventType) {
  if (eventType == GameEventType::PrepareForMatch || eventType == GameEventType::CleanUpMatch) SetShown(false);
}

// With a clock object its own active flag decides, and shown_ only stands in without one.
bool DeathMatchClock::isShown() const { return deathMatchClock ? deathMatchClock->activeSelf() : shown_; }

void DeathMatchClock::SetShown(bool value) {
  shown_ = value;
  // No remaining time is ever -1, so the next Update is sure to write the text.
  shownSeconds_ = -1;
  if (deathMatchClock) deathMatchClock->SetActive(value);
}

int DeathMatchClock::RemainingSeconds(float duration, float elapsed) {
  // For a length of 30, 12.5 seconds elapsed leaves 17.5 and shows 18, while 13.5 leaves 16.5 and
  // shows 16.
  const int remaining = static_cast<int>(std::nearbyint(duration - elapsed));
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
  return std::clamp(remaining, 0, std::max(0, static_cast<int>(duration)));
}

void DeathMatchClock::Update() {
  Gamification* game = Gamification::Instance();
  if (!game || !Config::isMatchActive() || !Config::isPlayerAlive || !game->deathMatchStarted()) return;
  EventManager* bus = EventManager::Instance();
  // Hidden means this start has not been announced yet, so the alert, sound and analytics go out
  // once per showing.
  if (!isShown()) {
    SetShown(true);
    if (bus) {
      bus->SendMatchAlertEvent(kStartedAlert, MatchAlertColor::Red, 3);
      bus->SendEvent(SoundEventType::DeathMatchStarted);
      bus->SendAnalyticsEvent(AnalyticsType::MatchActions, kStartedAction, kMatchLabel, game->matchCount());
    }
  }
  const float duration = static_cast<float>(game->gameSettings().deathMatchDuration);
  const int remaining = RemainingSeconds(duration, platform::Time::time() - game->deathMatchStartTime());
  // Update runs every frame, but the text is rebuilt only when the whole second changes.
  if (remaining != shownSeconds_) {
    shownSeconds_ = remaining;
    char text[16];
    std::snprintf(text, sizeof text, "00:%02d", remaining);
    if (deathMatchTimeTxt) deathMatchTimeTxt->setText(text);
  }
  // Because of the rounding, zero is reached with half a second left.
  if (remaining > 0) return;
  game->setDeathMatchStartTime(0);
  // Ranking is requested before DeathMatchOver is sent, so keep this order for handlers that read
  // the ranks.
  if (CharacterManager* manager = CharacterManager::Instance()) manager->CalculatePlayerRanking();
  if (bus) {
    bus->SendEvent(GameEventType::DeathMatchOver);
    bus->SendMatchAlertEvent(kOverAlert, MatchAlertColor::Red, 0);
  }
}

}  // namespace Quillon
