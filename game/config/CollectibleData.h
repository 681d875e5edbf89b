#pragma once

#include <string>

namespace Quillon {

// Every collectible of the arena is a Chicken; None marks "no collectible".
enum class CollectibleType { None = 0, Chicken = 1 };

// One kind of collectible: the template of its visible body and what eating one is worth.
struct CollectibleData {
  CollectibleType type = CollectibleType::None;
  std::string templateName;
  int point = 0;
};

}  // namespace Quillon
