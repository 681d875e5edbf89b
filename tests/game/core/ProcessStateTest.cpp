/*
 * Checks that ResetProcessState returns process-wide state to its launch values, and that it
 * refuses to run while an engine exists. A table pairs a change to each piece of state with a test
 * for its launch value; the changes are all made first, then a single reset has to undo them
 * together.
 */
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/config/TuningData.h"
#include "game/core/EventManager.h"
#include "game/core/ProcessState.h"
#include "game/merge/Economy.h"
#include "game/progression/SpecialOfferController.h"
#include "game/services/Analytics.h"
#include "game/util/Utilities.h"
#include "platform/core/FrameLoop.h"
#include "platform/time/Random.h"

namespace Quillon {
namespace {

// Each owner of the game's process-wide state, changed as play or a test changes it,
// and whether it reads as at launch.
struct Owner {
  const char* name;
  std::function<void()> change;
  std::function<bool()> isFresh;
};

TEST(GameProcessState, ResetPutsTheGameAndTheEngineBackAsAtLaunch) {
  const Owner owners[] = {
      {"switches", [] { Config::isPlayerAlive = true; }, [] { return !Config::isPlayerAlive; }},
      {"economy", [] { Economy::purchaseCost = 500; }, [] { return Economy::purchaseCost == 0; }},
      {"CPM logs", [] { Analytics::saveCount[1] = 3; }, [] { return Analytics::saveCount[1] == 0; }},
      {"offer floor", [] { SpecialOfferController::specialOfferCPMFloor = 2; },
       [] { return SpecialOfferController::specialOfferCPMFloor == 0; }},
      {"developer log", [] { Utilities::devLog = "line\n"; }, [] { return Utilities::devLog.empty(); }},
      {"event channels", [] { EventManager::gameEvent.Add([](GameEventType) {}); },
       [] { return EventManager::gameEvent.listenerCount() == 0; }},
      {"tuning data",
       [] {
         TuningData data;
         // One default entry is enough to tell installed data from the empty launch state.
         data.gameSettingsLib.resize(1);
         TuningData::SetCurrent(data);
       },
       [] { return TuningData::Current().gameSettingsLib.empty(); }},
      {"engine", [] { platform::Random::InitState(7); }, [] { return platform::Random::seed() == 5489u; }},
  };
  for (const Owner& owner : owners) {
    owner.change();
    // Without this check, a change that had no effect would let the test pass even if the reset
    // did nothing.
    EXPECT_FALSE(owner.isFresh()) << owner.name << ": the change did not take";
  }
  ResetProcessState();
  for (const Owner& owner : owners) EXPECT_TRUE(owner.isFresh()) << owner.name;
}

TEST(GameProcessState, ResetUnderARunningEngineLeavesTheGameAlone) {
  Config::isPlayerAlive = true;
  {
    // The loop lives only in this block, so an engine exists during the call. The flag set
    // beforehand must survive, which shows that the refusal came before the switches were reset.
    platform::FrameLoop loop;
    EXPECT_THROW(ResetProcessState(), std::logic_error);
  }
  EXPECT_TRUE(Config::isPlayerAlive);
}

}  // namespace
}  // namespace Quillon
