#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

namespace Quillon {

class Enemy;

// Brings opponents into the arena and takes them out again. What exists so far is what
// the match rules read: the opponents on the field. Entries, pools and culling arrive
// with the opponents themselves.
class CharacterManager : public platform::Component, public platform::Singleton<CharacterManager> {
 public:
  std::vector<Enemy*> enemies;  // live opponents, in order of entry

  void Awake() override { ClaimInstance(); }
};

}  // namespace Quillon
