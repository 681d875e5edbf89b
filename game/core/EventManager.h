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

// The game's event bus: fourteen channels shared by the whole program. The scene's
// first component; it makes the channels anew when it wakes, so listeners that
// subscribe in their own Awake find them in place.
class EventManager : public platform::Component, public platform::Singleton<EventManager> {
 public:
  static inline GameEvent gameEvent;
  static inline UIRefreshEvent uiRefreshEvent;
  static inline CollectionEvent collectionEvent;
  static inline AnnounceEvent announceEvent;
  static inline BonusEvent bonusEvent;
  static inline SoundEvent soundEvent;
  static inline AdRewardEvent adRewardEvent;
  static inline AdRewardEvent ticketRewardEvent;
  static inline AnalyticsEvent analyticsEvent;
  static inline AlertEvent alertEvent;
  static inline MatchAlertEvent matchAlertEvent;
  static inline TutorialAlertEvent tutorialAlertEvent;
  static inline PromptAlertEvent promptAlertEvent;
  static inline PopUpEvent popUpEvent;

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
  static void CreateChannels();
};

}  // namespace Quillon
