#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/arena/ArenaTypes.h"
#include "game/core/Event.h"
#include "game/core/EventTypes.h"
#include "game/services/AdTypes.h"
#include "game/ui/UiTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

namespace Quillon {

class Character;

// One class per channel, named after it; each carries only its payload.
class GameEvent : public Event<GameEventType> {};
class UIRefreshEvent : public Event<UIRefreshType> {};
class CollectionEvent : public Event<glm::vec3, int> {};
class AnnounceEvent : public Event<const std::string&, const std::string&, bool, EliminationType> {};
class BonusEvent : public Event<Character*, BonusType> {};
class SoundEvent : public Event<SoundEventType> {};
class AdRewardEvent : public Event<RewardVideoType> {};
class AnalyticsEvent : public Event<AnalyticsType, const std::string&, const std::string&, int> {};
class AlertEvent : public Event<const std::string&> {};
class MatchAlertEvent : public Event<const std::string&, MatchAlertColor, float> {};
class TutorialAlertEvent : public Event<const std::string&, const std::string&> {};
class PromptAlertEvent : public Event<const std::string&> {};
class PopUpEvent : public Event<PopUpType, bool> {};

// The fourteen channels, as a freshly woken bus has them: no listeners.
struct EventChannels {
  GameEvent gameEvent;
  UIRefreshEvent uiRefreshEvent;
  CollectionEvent collectionEvent;
  AnnounceEvent announceEvent;
  BonusEvent bonusEvent;
  SoundEvent soundEvent;
  AdRewardEvent adRewardEvent;
  AdRewardEvent ticketRewardEvent;
  AnalyticsEvent analyticsEvent;
  AlertEvent alertEvent;
  MatchAlertEvent matchAlertEvent;
  TutorialAlertEvent tutorialAlertEvent;
  PromptAlertEvent promptAlertEvent;
  PopUpEvent popUpEvent;
};

// The game's event bus: fourteen channels shared by the whole program. The scene's
// first component; it makes the channels anew when it wakes, so listeners that
// subscribe in their own Awake find them in place. The channels keep their names
// (EventManager::gameEvent, ...) as references into the one EventChannels record.
class EventManager : public platform::Component, public platform::Singleton<EventManager> {
 private:
  static inline EventChannels channels_;

 public:
  static constexpr GameEvent& gameEvent = channels_.gameEvent;
  static constexpr UIRefreshEvent& uiRefreshEvent = channels_.uiRefreshEvent;
  static constexpr CollectionEvent& collectionEvent = channels_.collectionEvent;
  static constexpr AnnounceEvent& announceEvent = channels_.announceEvent;
  static constexpr BonusEvent& bonusEvent = channels_.bonusEvent;
  static constexpr SoundEvent& soundEvent = channels_.soundEvent;
  static constexpr AdRewardEvent& adRewardEvent = channels_.adRewardEvent;
  static constexpr AdRewardEvent& ticketRewardEvent = channels_.ticketRewardEvent;
  static constexpr AnalyticsEvent& analyticsEvent = channels_.analyticsEvent;
  static constexpr AlertEvent& alertEvent = channels_.alertEvent;
  static constexpr MatchAlertEvent& matchAlertEvent = channels_.matchAlertEvent;
  static constexpr TutorialAlertEvent& tutorialAlertEvent = channels_.tutorialAlertEvent;
  static constexpr PromptAlertEvent& promptAlertEvent = channels_.promptAlertEvent;
  static constexpr PopUpEvent& popUpEvent = channels_.popUpEvent;

  void Awake() override;

  void SendEvent(GameEventType eventType);
  void SendEvent(UIRefreshType refreshType);
  // Dropped when the type is None or the player has switched sound off.
  void SendEvent(SoundEventType soundEventType);
  void SendAnnounceEvent(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                         EliminationType type);
  void SendBonusEvent(Character* character, BonusType type);
  void SendCollectionEvent(const glm::vec3& pos, int point);
  void SendAdRewardEvent(RewardVideoType rewardVideoType);
  void SendTicketRewardEvent(RewardVideoType rewardVideoType);
  void SendAlertEvent(const std::string& message);
  void SendMatchAlertEvent(const std::string& message, MatchAlertColor color, float duration);
  void SendTutorialAlertEvent(const std::string& title, const std::string& message);
  void SendPromptAlertEvent(const std::string& message);
  void SendAnalyticsEvent(AnalyticsType type, const std::string& eventAction, const std::string& eventLabel,
                          int eventValue);

  // Every channel empty again.
  static void CreateChannels() { channels_ = EventChannels{}; }
};

// The running scene's bus, or none outside one.
inline EventManager* Bus() { return EventManager::Instance(); }

}  // namespace Quillon
