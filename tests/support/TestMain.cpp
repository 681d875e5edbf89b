// The main of every test program. It starts as the game's programs do, with the game's
// identity, so the engine finds the shipped data (fonts, tuning) and names its messages
// after it; and it gives each test a fresh process.
#include <exception>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/GameIdentity.h"
#include "game/core/ProcessState.h"

namespace {

// Resets the whole program's process-wide state before each test starts and after it
// ends, so that every test sees a fresh launch whether it has a fixture or not, and
// nothing one test leaves behind reaches the next. A test that leaves an engine or an
// object alive fails here, since the reset cannot undo that.
class FreshProcessPerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { Reset("before the test"); }
  // End events reach listeners in reverse order, so this runs before the printer
  // reports the test and a failure added here is reported with it.
  void OnTestEnd(const testing::TestInfo&) override { Reset("after the test"); }

 private:
  static void Reset(const char* when) {
    try {
      Quillon::ResetProcessState();
    } catch (const std::exception& error) {
      ADD_FAILURE() << "process state " << when << ": " << error.what();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Quillon::InstallGameIdentity();
  testing::InitGoogleMock(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessPerTest);
  return RUN_ALL_TESTS();
}
