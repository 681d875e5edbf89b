#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "game/merge/SlotState.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace Quillon {

// One card slot of the merge board: locked (with its unlock price and buttons), empty,
// or holding a card of a level (its creature's picture, name and level). The floating
// card that follows the finger during a drag is a slot too, with a negative index.
// Its object is tagged "MergeSlot" so the board's raycast finds it.
class MergeSlot : public platform::Component {
 public:
  static constexpr float kLocateSeconds = 0.25f;
  static constexpr const char* kTag = "MergeSlot";
  // The bounce that points a slot out: up to this scale and back, each way in this time.
  static constexpr float kBounceScale = 1.1f;
  static constexpr float kBounceSeconds = 0.3f;

  int index = 0;  // position in the formation; negative for the floating card
  bool isAlertingForMerge = false;

  // Scene references, indexed by SlotState's value where there is one per state.
  std::array<platform::GameObject*, 3> stateObjects{};
  std::array<platform::SpritePtr, 3> backgroundSprites{};
  std::array<platform::Color, 3> backgroundColors{platform::Color::White(), platform::Color::White(),
                                                  platform::Color::White()};
  std::array<platform::Color, 2> frameColors{};
  platform::Image* background = nullptr;
  platform::GameObject* frame = nullptr;
  platform::Image* frameImage = nullptr;
  platform::Image* tapper = nullptr;  // the raycast target of the slot
  platform::Image* avatar = nullptr;
  platform::Text* nameTxt = nullptr;
  platform::Text* levelTxt = nullptr;
  platform::Text* gemTxt = nullptr;
  platform::Button* unlockBtn = nullptr;
  platform::Button* unlockSlotRvBtn = nullptr;
  platform::Button* unlockSlotTicketBtn = nullptr;

  // The formation value shown: -1 locked, 0 empty, a card's level; -2 changes nothing.
  int level() const { return level_; }
  void setLevel(int value);
  SlotState state() const { return state_; }
  void setState(SlotState value);
  void setSelected(bool value);
  void setUnlockCost(std::int64_t value);
  bool canAffordSlotUnlock() const;

  void Locate(glm::vec2 pos, bool animated);
  void LocateHandler(glm::vec2 pos);
  void UpdatePurchaseButtons();
  void ButtonHandler(platform::GameObject& sender);
  void AlertForMerge();
  void StopAlertingForMerge();
  void StopBouncing();
  bool isBouncing() const { return bounceTween_.IsActive(); }
  bool selected() const { return selected_; }

  platform::RectTransform& rect() const;

 private:
  void Bounce();
  void RefreshTapper();

  int level_ = 0;
  SlotState state_ = SlotState::Empty;
  bool selected_ = false;
  platform::TweenHandle locateTween_;
  platform::TweenHandle bounceTween_;
};

}  // namespace Quillon
