#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "game/arena/ArenaTypes.h"
#include "platform/scene/Component.h"

namespace platform {
class RectTransform;
}  // namespace platform

namespace Quillon {

// The bar drawn over a creature: its nickname, level, collection label and fill, the
// colour of its power against the player, and the bonus it carries with the time left.
class PowerBar : public platform::Component {
 public:
  void setLevel(int level);
  void setCollectionLabel(const std::string& label);
  void setNicknameLabel(const std::string& nickname);
  // Canvas units, the origin at the screen's centre (what Convert3DPosition gives).
  void setPos(glm::vec2 pos);
  // 0: weaker than the player, 1: neutral, 2: stronger.
  void setPowerLevel(int level);
  void setBonusType(BonusType type);
  void setBonusRate(float rate);
  void setFillRate(float rate);

  int powerLevel() const { return powerLevel_; }
  BonusType bonusType() const { return bonusType_; }

 protected:
  int powerLevel_ = -1;
  BonusType bonusType_ = BonusType::None;
};

}  // namespace Quillon
