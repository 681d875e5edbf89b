#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/config/TuningData.h"
#include "platform/core/Paths.h"
#include "game/util/Utilities.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/scene/Prefab.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/Random.h"

namespace testing_support {

// A game process in miniature: an in-memory profile, a device clock the test sets, no
// network time server, the shipped data, and an engine to build a scene on. The test
// program resets the whole process state before and after every test (TestMain.cpp),
// so the fixture only sets up what a launch would.
class GameFixture : public testing::Test {
 protected:
  GameFixture() {
    platform::PlayerPrefs::OpenInMemory();
    platform::DeviceClock::Install(clock);
    platform::Random::InitState(1234);
    LoadShippedData();
  }

  // The data shipped in data/, read once per test program.
  static void LoadShippedData() {
    static const Quillon::TuningData shipped = Quillon::TuningData::Load(platform::Paths::DataDir());
    Quillon::TuningData::SetCurrent(shipped);
  }

  platform::FrameLoop& Loop() {
    if (!engine) engine = std::make_unique<platform::FrameLoop>();
    return *engine;
  }

  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(1767225600 + 10 * 3600);
  std::unique_ptr<platform::FrameLoop> engine;
};

}  // namespace testing_support
