#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace Quillon {

// One character level: its creature, its avatar, what it takes to leave the level, what
// it leaves behind when eliminated, and how the merge board's preview frames it.
struct ProgressionData {
  // A template object name made of parts separated by "-"; the second part, upper-cased,
  // is the creature's display name ("Creature-Pipkin" shows as PIPKIN).
  std::string templateName;
  std::string spriteName;
  int targetPoint = 0;
  int pieceCount = 0;
  float characterBoxScale = 1;
  glm::vec3 characterBoxPos{0, 0, 0};

  // The display name read from a template name; empty when it has no second part.
  static std::string DisplayNameOf(const std::string& templateName);
};

}  // namespace Quillon
