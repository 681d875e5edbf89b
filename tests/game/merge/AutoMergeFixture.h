#pragma once

#include <string>
#include <vector>

#include "game/merge/AutoMerge.h"
#include "game/merge/AwardChest.h"
#include "game/scene/ScreenParts.h"
#include "platform/anim/AnimatorSystem.h"
#include "tests/game/merge/MergeBoardFixture.h"

namespace Quillon {

// The merge board with its auto-merge button and award chest as the screen builds them;
// the tap blocker's state and the alerts are recorded as the screen controller would
// see them.
class AutoMergeFixture : public MergeBoardFixture {
 protected:
  void BuildAwards(const std::vector<int>& formation) {
    platform::AnimatorSystem::Install(Loop());
    BuildBoard(formation);
    ScreenParts::BuildBoardAwards(*board, *board->autoMergeArea, *board->awardArea);
    control = board->autoMergeBtn;
    chest = board->awardChest;
    EventManager::gameEvent.Add([this](GameEventType type) {
      if (type == GameEventType::ActivateTapBlocker) blocked = true;
      if (type == GameEventType::DeactivateTapBlocker) blocked = false;
    });
    EventManager::alertEvent.Add([this](const std::string& message) { alerts.push_back(message); });
  }

  // Runs the frame loop until `done`, at most `seconds` of engine time; false if it never was.
  template <class Done>
  bool RunUntil(Done done, double seconds = 10) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (done()) return true;
      Loop().RunFrames(1);
    }
    return done();
  }

  AutoMerge* control = nullptr;
  AwardChest* chest = nullptr;
  bool blocked = false;
  std::vector<std::string> alerts;
};

}  // namespace Quillon
