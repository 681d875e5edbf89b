/*
 * Runs coroutines on a component inside a real frame loop and checks in which frame, and at which
 * point of it, each wait resumes. Runner writes every step with its frame number into one list,
 * next to its own Update and LateUpdate, so the order can be read off directly. The later tests
 * count loop passes instead, to show when stopping, deactivation, disabling or destruction ends a
 * routine. A body runs up to its first wait inside StartCoroutine, which is why counts start at
 * one before any frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Prefab.h"
#include "platform/time/Time.h"
#include "support/Recorder.h"

namespace platform {
namespace {

using testing::ElementsAre;

// Notes each step of its routines with the frame it ran in.
struct Runner : Component {
  std::vector<std::string> steps;
  void Note(const std::string& what) { steps.push_back(what + "@" + std::to_string(Time::frameCount())); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }

  Routine Frames() {
    Note("begin");
    co_await WaitForFrame{};
    Note("after-frame");
    co_await WaitForFrame{};
    Note("after-second-frame");
  }
  Routine Seconds(float s) {
    Note("begin");
    co_await WaitForSeconds(s);
    Note("after-seconds");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    Note("end-of-frame");
    co_await WaitForEndOfFrame{};
    Note("end-of-next-frame");
  }
  Routine Child() {
    Note("child-begin");
    co_await WaitForFrame{};
    Note("child-end");
  }
  Routine Parent() {
    Note("parent-begin");
    co_await Child();
    Note("parent-end");
  }
  // The routine keeps the reference across its waits, so the counter must outlive the last resume.
  Routine Forever(int& counter) {
    while (true) {
      ++counter;
      co_await WaitForFrame{};
    }
  }
};

// Member order matters: the object and its Runner are made in the engine's scene, so the engine
// must be built first.
class Routines : public testing::Test {
 protected:
  void SetUp() override { Time::setTargetFrameRate(10); }  // 0.1 s frames
  FrameLoop engine;
  GameObject& go = engine.scene().CreateObject("runner");
  Runner& runner = go.AddComponent<Runner>();
};

TEST_F(Routines, StartRunsTheBodyAtOnceAndAFrameWaitResumesAfterTheNextUpdate) {
  // One frame goes by first, and its entries are cleared, so the list below holds only what
  // follows the start.
  engine.RunFrames(1);
  runner.steps.clear();
  runner.StartCoroutine(runner.Frames());
  EXPECT_THAT(runner.steps, ElementsAre("begin@1"));
  engine.RunFrames(2);
  EXPECT_THAT(runner.steps, ElementsAre("begin@1", "Update@2", "after-frame@2", "LateUpdate@2", "Update@3",
                                        "after-second-frame@3", "LateUpdate@3"));
}

TEST_F(Routines, SecondsWaitResumesInTheFirstFrameWhoseTimeReachesTheDeadline) {
  // The deadline lies midway between two frame times, so rounding in the clock cannot tip it into
  // the neighbouring frame.
  runner.StartCoroutine(runner.Seconds(0.25f));  // frames end at 0.1, 0.2, 0.3 s
  runner.steps.clear();
  engine.RunFrames(3);
  EXPECT_THAT(runner.steps, testing::Contains("after-seconds@3"));
  EXPECT_THAT(runner.steps, testing::Not(testing::Contains("after-seconds@2")));
}

TEST_F(Routines, WaitUntilAndWhileCheckOncePerFrameAndPassAtOnceWhenAlreadyTrue) {
  bool open = false;
  int passed = 0;
  struct Waiter : Component {
    Routine Until(bool& flag, int& count) {
      co_await WaitUntil([&] { return flag; });
      ++count;
    }
    Routine While(bool& flag, int& count) {
      // The condition is the negated flag, so this wait ends at the same moment as the one in
      // Until.
      co_await WaitWhile([&] { return !flag; });
      ++count;
    }
  };
  auto& waiter = go.AddComponent<Waiter>();
  waiter.StartCoroutine(waiter.Until(open, passed));
  waiter.StartCoroutine(waiter.While(open, passed));
  engine.RunFrames(3);
  EXPECT_EQ(passed, 0);
  open = true;
  engine.RunFrames(1);
  EXPECT_EQ(passed, 2);
  // The flag is already true, so the body passes its wait inside StartCoroutine and the count
  // rises with no frame run.
  waiter.StartCoroutine(waiter.Until(open, passed));
  EXPECT_EQ(passed, 3);
}

TEST_F(Routines, EndOfFrameWaitResumesAfterLateUpdateOfTheSameFrame) {
  engine.RunFrames(1);
  runner.steps.clear();
  runner.StartCoroutine(runner.EndOfFrame());
  engine.RunFrames(2);
  EXPECT_THAT(runner.steps, ElementsAre("Update@2", "LateUpdate@2", "end-of-frame@2", "Update@3", "LateUpdate@3",
                                        "end-of-next-frame@3"));
}

TEST_F(Routines, AwaitingARoutineRunsItNestedAndResumesTheCallerWhenItEnds) {
  runner.StartCoroutine(runner.Parent());
  EXPECT_THAT(runner.steps, ElementsAre("parent-begin@0", "child-begin@0"));
  engine.RunFrames(1);
  // Both ends carry frame 1: the parent goes on in the frame its child finishes, not one later.
  // The superset match leaves room for the Update entries.
  EXPECT_THAT(runner.steps, testing::IsSupersetOf({"child-end@1", "parent-end@1"}));
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, StopOneStopAllAndDeactivationEndRoutinesForGood) {
  int a = 0, b = 0, c = 0;
  const RoutineHandle ha = runner.StartCoroutine(runner.Forever(a));
  runner.StartCoroutine(runner.Forever(b));
  engine.RunFrames(2);
  // One pass at the start and one in each of two frames.
  EXPECT_EQ(a, 3);
  runner.StopCoroutine(ha);
  engine.RunFrames(2);
  EXPECT_EQ(a, 3);
  // The second routine shares the owner but not the handle, so it gains two passes, 3 + 2 = 5.
  EXPECT_EQ(b, 5);
  runner.StopAllCoroutines();
  engine.RunFrames(1);
  EXPECT_EQ(b, 5);

  // Makes its single pass here, before the deactivation ends it.
  runner.StartCoroutine(runner.Forever(c));
  go.SetActive(false);
  go.SetActive(true);  // reactivation does not bring a stopped routine back
  engine.RunFrames(3);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutinesRunning) {
  int n = 0;
  runner.StartCoroutine(runner.Forever(n));
  runner.setEnabled(false);
  engine.RunFrames(2);
  // One pass at the start plus two frames: unlike deactivating the object, disabling the component
  // stops nothing.
  EXPECT_EQ(n, 3);
}

TEST_F(Routines, ARoutineMayDeactivateItsOwnObject) {
  struct SelfStopper : Component {
    int after = 0;
    Routine Run() {
      co_await WaitForFrame{};
      // Runs while the routine itself is executing, so the stop must not free the coroutine frame
      // under it.
      gameObject().SetActive(false);
      ++after;  // the body goes on to its next wait, then never again
      co_await WaitForFrame{};
      ++after;
    }
  };
  auto& s = go.AddComponent<SelfStopper>();
  s.StartCoroutine(s.Run());
  engine.RunFrames(3);
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
  int n = 0;
  go.SetActive(false);
  // Must exist before the start below, whose warning it has to catch.
  LogCapture capture;
  EXPECT_FALSE(runner.StartCoroutine(runner.Forever(n)));
  // Zero rather than one: the body was not even entered.
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(Routines, DestroyingTheOwnerFreesItsWaitingRoutines) {
  int n = 0;
  runner.StartCoroutine(runner.Forever(n));
  Destroy(go);
  engine.RunFrames(2);
  // One pass at the start and one in the first frame.
  EXPECT_EQ(n, 2);  // ran in the frame that ended with the destruction, never after
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace platform
