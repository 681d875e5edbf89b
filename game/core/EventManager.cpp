/*
 * Turns each Send call into a raise on its static channel, so the listeners have run by the time
 * the call returns. Awake has to come before the subscriptions, because it replaces the channels
 * and drops the listeners they had. Sound events are the one kind filtered here.
 */
#include "game/core/EventManager.h"

#include "game/config/Config.h"

namespace Quillon {

void EventManager::Awake() {
  // A second manager leaves the live one's channels and listeners alone.
  if (!ClaimInstance()) return;
  // The channels are static and outlive a scene, so emptying them here keeps listeners of the
  // previous scene from being called in the new one.
  CreateChannels();
}

void EventManager::SendEvent(GameEventType eventType) { gameEvent.Raise(eventType); }

void EventManager::SendEvent(UIRefreshType refreshType) { uiRefreshEvent.Raise(refreshType); }

void EventManager::SendEvent(SoundEventType soundEventType) {
  // The setting is read on each send, so switching sound off works from the next event on.
  if (soundEventType == SoundEventType::None || !Config::isSoundOn()) return;
  soundEvent.Raise(soundEventType);
}

// Both names are passed on by reference, so a listener that needs one after the raise must copy
// it.
void EventManager::SendAnnounceEvent(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                                     EliminationType type) {
  announceEvent.Raise(eliminator, eliminated, isPlayer, type);
}

void EventManager::SendBonusEvent(Character* character, BonusType type) { bonusEvent.Raise(character, type); }

void EventManager::SendCollectionEvent(const glm::vec3& pos, int point) { collectionEvent.Raise(pos, point); }

void EventManager::SendAdRewardEvent(RewardVideoType rewardVideoType) { adRewardEvent.Raise(rewardVideoType); }

void EventManager::SendTicketRewardEvent(RewardVideoType rewardVideoType) {
  ticketRewardEvent.Raise(rewardVideoType);
}

void EventManager::SendAlertEvent(const std::string& message) { alertEvent.Raise(message); }

void EventManager::SendMatchAlertEvent(const std::string& message, MatchAlertColor color, float duration) {
  matchAlertEvent.Raise(message, color, duration);
}

void EventManager::SendTutorialAlertEvent(const std::string& title, const std::string& message) {
  tutorialAlertEvent.Raise(title, message);
}

void EventManager::SendPromptAlertEvent(const std::string& message) { promptAlertEvent.Raise(message); }

void EventManager::SendAnalyticsEvent(AnalyticsType type, const std::string& eventAction,
                                      const std::string& eventLabel, int eventValue) {
  analyticsEvent.Raise(type, eventAction, eventLabel, eventValue);
}

}  // namespace Quillon
