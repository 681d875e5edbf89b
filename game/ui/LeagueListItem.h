#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace Quillon {

class LeagueController;

// One league of the league list: "League N" with its arena's participant count; once
// opened, its content, its stars and medal for the best place reached there; and when
// selected, a taller card with the levels of the opponents met there.
class LeagueListItem : public platform::Component {
 public:
  static constexpr float kHeight = 144;
  static constexpr float kSelectedHeight = 234;
  // The opponents' pictures: shared images this big, scaled down into the row.
  static constexpr float kOpponentImageSize = 341;
  static constexpr float kOpponentImageScale = 0.225f;

  int index = 0;  // the league id is index + 1
  LeagueController* controller = nullptr;
  platform::RectTransform* rect = nullptr;
  platform::RectTransform* background = nullptr;  // its height grows when selected
  platform::Text* leagueTxt = nullptr;
  platform::Text* participantTxt = nullptr;
  platform::GameObject* content = nullptr;  // shown once the league is open
  platform::GameObject* lockIcon = nullptr;
  platform::Button* selectBtn = nullptr;
  platform::RectTransform* stars = nullptr;  // a row of three, cut to the best place's share
  float starWidth = 0;
  platform::Image* medalImage = nullptr;
  std::vector<platform::SpritePtr> medalSprites;  // gold, silver, bronze
  platform::GameObject* selectedMark = nullptr;
  platform::RectTransform* opponents = nullptr;  // the opponents' backdrop, in the selected row
  bool isSelected = false;

  int leagueID() const { return index + 1; }
  bool isUnlocked() const;
  // The opponents' levels of the league: from its start level down by the weak range
  // to up by the stronger range, within the character levels; worked out once.
  const std::vector<int>& opponentLevels();

  void Refresh();
  void SetSelected(bool selected);

 private:
  std::vector<int> opponentLevels_;
  bool didComputeOpponents_ = false;
};

}  // namespace Quillon
