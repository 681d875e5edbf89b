#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/arena/ArenaTypes.h"
#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"
#include "game/ui/UiTypes.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace Quillon {

class Character;

// What a match shows over the arena: the player's level and points, the participants
// left, a tag with the level over every creature (red when it can eat the player,
// green when the player can eat it), "+n" labels where points were caught, the match
// alerts and the elimination feed. Every label and tag is pooled; texts change only
// when what they show does.
class MatchHud : public platform::Component {
 public:
  static constexpr int kTagCount = 48;
  static constexpr int kLabelCount = 24;
  static constexpr int kFeedCount = 3;

  struct Tag {
    platform::RectTransform* rect = nullptr;
    platform::Image* badge = nullptr;
    platform::Text* level = nullptr;
    int shownLevel = -1;
    int shownPower = -1;
  };
  struct FloatingLabel {
    platform::RectTransform* rect = nullptr;
    platform::Text* text = nullptr;
    glm::vec3 world{0.0f};
    float bornAt = -1;
  };

  platform::Text* levelTxt = nullptr;
  platform::Text* collectionTxt = nullptr;
  platform::Image* collectionFill = nullptr;
  platform::Text* participantCountTxt = nullptr;
  platform::GameObject* matchAlert = nullptr;
  platform::Text* matchAlertTxt = nullptr;
  std::array<platform::Text*, kFeedCount> feed{};
  Tag playerTag;
  std::vector<Tag> tags;  // over opponents, handed out in entry order
  std::vector<FloatingLabel> labels;
  // Tags and labels follow the world on screen; with nothing drawn there is nothing to place.
  bool drawsWorldLabels = true;

  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void RefreshHandler(UIRefreshType type);
  void CollectionHandler(glm::vec3 pos, int point);
  void MatchAlertHandler(const std::string& message, MatchAlertColor color, float duration);
  void AnnounceHandler(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                       EliminationType type);

 private:
  void RefreshAll();
  // `power` picks the colour: edible, the player's own, or able to eat the player.
  void PlaceTag(Tag& tag, const Character& character, int power);
  void HideTag(Tag& tag);

  float alertHideTime_ = 0;
  std::array<float, kFeedCount> feedHideTimes_{};
  std::string feedLine_;
  std::size_t nextLabel_ = 0;
  int shownParticipants_ = -1;
  std::vector<Subscription> subscriptions_;
};

}  // namespace Quillon
