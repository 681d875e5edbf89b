/*
 * Records the callbacks that components receive and compares them with the expected order, across
 * waking, frames, activation, destruction, scene loading, prefabs, singletons and focus. Most
 * tests attach Recorder components that write to the fixture's shared journal, run a few frames,
 * and match the entries; clearing the journal between steps confines each match to what came
 * after. Destruction and focus changes are requested first and observed after a frame has run,
 * since they take effect late in it.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/Application.h"
#include "platform/scene/Prefab.h"
#include "platform/time/Time.h"
#include "platform/scene/Singleton.h"
#include "support/Recorder.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing_support::Recorder;

class Lifecycle : public testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the engine, whose shutdown still writes to it
  // Declared after the journal and before the scene reference: members are built in this order and
  // destroyed in reverse.
  FrameLoop engine;
  Scene& scene = engine.scene();
};

TEST_F(Lifecycle, FirstFrameRunsStartThenFixedUpdateUpdateAndLateUpdate) {
  Time::setTargetFrameRate(50);  // one fixed step of 0.02 s per frame
  auto& go = scene.CreateObject("a");
  go.AddComponent<Recorder>(journal, "a");
  // Waking happens inside AddComponent on an active object, while Start waits for the first frame.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
  journal.clear();
  engine.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, FixedStepsFollowEngineTimeNotFrames) {
  Time::setTargetFrameRate(60);
  auto& go = scene.CreateObject("a");
  go.AddComponent<Recorder>(journal, "a");
  engine.RunSeconds(1.0);
  const auto fixed = std::count(journal.begin(), journal.end(), "a.FixedUpdate");
  const auto updates = std::count(journal.begin(), journal.end(), "a.Update");
  // One update per frame, 60 in the second, against 1 / 0.02 = 50 fixed steps: some frames
  // therefore run no fixed step.
  EXPECT_EQ(updates, 60);
  EXPECT_EQ(fixed, 50);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
}

TEST_F(Lifecycle, AStoppedClockHoldsTimeAndFixedStepsWhileFramesGoOn) {
  Time::setTargetFrameRate(60);
  auto& go = scene.CreateObject("a");
  go.AddComponent<Recorder>(journal, "a");
  struct Case {
    float scale;
    float gameSeconds;  // after a second of frames
    long fixedSteps;
  };
  // At half speed a second of frames moves the game clock 0.5 s, which is 0.5 / 0.02 = 25 fixed
  // steps. The case at normal speed comes last and so leaves the scale at 1.
  for (const Case c : {Case{0.0f, 0.0f, 0}, Case{0.5f, 0.5f, 25}, Case{1.0f, 1.0f, 50}}) {
    SCOPED_TRACE(c.scale);
    Time::setTimeScale(c.scale);
    journal.clear();
    // The clocks run on from case to case, so only differences from here are compared.
    const float time = Time::time(), unscaled = Time::unscaledTime();
    engine.RunSeconds(1.0);  // ends on the frames' clock even when the game's stands still
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Update"), 60);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.FixedUpdate"), c.fixedSteps);
    EXPECT_NEAR(Time::time() - time, c.gameSeconds, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime() - unscaled, 1.0f, 1e-4f);
  }
}

TEST_F(Lifecycle, SceneBuildWakesComponentsInListedOrderAfterTheWholeTreeExists) {
  GameObject* seenByAwake = nullptr;
  struct Looker : Component {
    GameObject** out;
    explicit Looker(GameObject** o) : out(o) {}
    // Finds "later" only if waking is held back until the builder has returned, because that
    // object is created after this component is added.
    void Awake() override { *out = GameObject::Find("later"); }
  };
  // The builder captures the test's locals by reference, so it may run only while they live, as it
  // does in the load below.
  FrameLoop::RegisterScene("build-order", [&](Scene& s) {
    auto& first = s.CreateObject("first");
    first.AddComponent<Recorder>(journal, "first");
    first.AddComponent<Looker>(&seenByAwake);
    auto& later = s.CreateObject("later");
    later.AddComponent<Recorder>(journal, "later");
  });
  engine.LoadScene("build-order");
  EXPECT_THAT(journal, ElementsAre("first.Awake", "first.OnEnable", "later.Awake", "later.OnEnable"));
  ASSERT_NE(seenByAwake, nullptr);
  EXPECT_EQ(seenByAwake->name(), "later");
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndDisablesWithItsParent) {
  auto& parent = scene.CreateObject("parent");
  auto& child = scene.CreateObject("child", &parent.transform());
  // Switched off before the component is added; otherwise AddComponent would wake it at once.
  child.SetActive(false);
  child.AddComponent<Recorder>(journal, "child");
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());

  child.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable"));
  journal.clear();

  parent.SetActive(false);
  // The child's own flag is untouched by its parent; only the combined state in the hierarchy
  // changes.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  // No second Awake: it ran at the first activation, and later ones only disable and enable.
  EXPECT_THAT(journal, ElementsAre("child.OnDisable", "child.OnEnable"));
}

TEST_F(Lifecycle, DisabledComponentWakesButNeitherStartsNorUpdates) {
  auto& go = scene.CreateObject("a");
  // With the object inactive, the component can be disabled before anything wakes it. On an active
  // object AddComponent would already have called OnEnable.
  go.SetActive(false);
  auto& r = go.AddComponent<Recorder>(journal, "a");
  r.setEnabled(false);
  go.SetActive(true);
  engine.RunFrames(2);
  // Activation still wakes a disabled component, but OnEnable, Start and the updates are held back
  // until it is enabled.
  EXPECT_THAT(journal, ElementsAre("a.Awake"));
  journal.clear();
  r.setEnabled(true);
  engine.RunFrames(1);
  // The superset match allows for the other callbacks of that frame; the next check pins OnEnable
  // as the first.
  EXPECT_THAT(journal, testing::IsSupersetOf({"a.OnEnable", "a.Start", "a.Update"}));
  EXPECT_EQ(journal.front(), "a.OnEnable");
}

// The per-frame walks pass over whatever lies inactive in pools without visiting it, and
// still follow what each call changes: an object woken during a walk and listed after the
// caller runs in that same walk, one listed before it waits for the next, one put away
// or switched off meanwhile is passed over, and whatever comes back keeps the place of
// the order the components were made in.
TEST_F(Lifecycle, WalksFollowChangesMadeDuringThemAndKeepTheOrderComponentsWereMadeIn) {
  // Logs a bare name for a fixed step and the name with ".late" for a late update, so the two
  // walks can be told apart in one journal. The order of the make calls below is the order the
  // walks must keep.
  struct Stepper : Component {
    std::vector<std::string>& log;
    std::string name;
    std::function<void()> once;  // run after the next step's entry
    Stepper(std::vector<std::string>& l, std::string n) : log(l), name(std::move(n)) {}
    void FixedUpdate() override {
      log.push_back(name);
      // Emptying the member before the call makes the action run a single time, and the local copy
      // keeps it alive while it executes.
      if (auto act = std::exchange(once, nullptr)) act();
    }
    void LateUpdate() override { log.push_back(name + ".late"); }
  };
  Time::setTargetFrameRate(50);  // one fixed step per frame
  const auto make = [&](const char* name) { return &scene.CreateObject(name).AddComponent<Stepper>(journal, name); };
  Stepper* early = make("early");
  Stepper* caller = make("caller");
  Stepper* late = make("late");
  Stepper* gone = make("gone");
  Stepper* toggled = make("toggled");
  Stepper* off = make("off");
  std::vector<std::string> lateUpdates;  // of the frame fixedSteps() last looked at
  // Sorts the journal by the dot that only late entries contain, then clears it, so each call
  // covers the frames since the previous one. Late entries go to lateUpdates as a side effect.
  const auto fixedSteps = [&] {
    std::vector<std::string> fixed;
    lateUpdates.clear();
    for (const std::string& entry : journal)
      (entry.find('.') == std::string::npos ? fixed : lateUpdates).push_back(entry);
    journal.clear();
    return fixed;
  };
  engine.RunFrames(1);
  EXPECT_THAT(fixedSteps(), ElementsAre("early", "caller", "late", "gone", "toggled", "off"));

  early->gameObject().SetActive(false);
  late->gameObject().SetActive(false);
  engine.RunFrames(1);
  EXPECT_THAT(fixedSteps(), ElementsAre("caller", "gone", "toggled", "off"));

  // Runs inside the caller's FixedUpdate, with "early" already passed by the walk and the other
  // four still ahead.
  caller->once = [&] {
    early->gameObject().SetActive(true);  // before the caller: next walk
    late->gameObject().SetActive(true);   // after it: this walk
    gone->gameObject().SetActive(false);
    toggled->setEnabled(false);
    // Off and on again before the walk gets there, so it keeps its turn and steps once.
    toggled->setEnabled(true);
    off->setEnabled(false);
  };
  engine.RunFrames(1);
  // "early" was woken too late for this walk; "gone" and "off" were ahead of the caller but no
  // longer active when their turns came.
  EXPECT_THAT(fixedSteps(), ElementsAre("caller", "late", "toggled"));
  off->setEnabled(true);
  gone->gameObject().SetActive(true);
  engine.RunFrames(1);
  // Objects that came back stand in their old places, not at the end.
  EXPECT_THAT(fixedSteps(), ElementsAre("early", "caller", "late", "gone", "toggled", "off"));
  // The late walk of the same frame must agree with the fixed one.
  EXPECT_THAT(lateUpdates,
              ElementsAre("early.late", "caller.late", "late.late", "gone.late", "toggled.late", "off.late"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  struct Destroyer : Component {
    GameObject* victim = nullptr;
    bool victimAliveAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      Destroy(*victim);
      // Asked right after Destroy, so it shows that the object keeps its components for the rest
      // of the frame.
      victimAliveAfterDestroy = victim->GetComponent<Recorder>() != nullptr;
      // Drops the pointer, which would dangle in later frames, and keeps Destroy from being called
      // twice.
      victim = nullptr;
    }
  };
  auto& victim = scene.CreateObject("victim");
  // The child's recorder is added before the victim's, so the parent-first order checked below
  // cannot come from the order of creation.
  scene.CreateObject("victim-child", &victim.transform()).AddComponent<Recorder>(journal, "child");
  victim.AddComponent<Recorder>(journal, "victim");
  // Tests false once its object is gone, so it can be asked safely where a plain pointer or
  // reference could not.
  Ref<GameObject> handle(&victim);
  auto& destroyer = scene.CreateObject("d").AddComponent<Destroyer>();
  destroyer.victim = &victim;
  engine.RunFrames(1);
  EXPECT_TRUE(destroyer.victimAliveAfterDestroy);
  EXPECT_FALSE(handle);
  EXPECT_EQ(scene.Find("victim-child"), nullptr);
  // Both saw their LateUpdate of that frame, then went down parent first.
  const std::vector<std::string> tail(journal.end() - 4, journal.end());
  // Teardown goes in two passes over the tree: everything is disabled before anything gets
  // OnDestroy.
  EXPECT_THAT(tail, ElementsAre("victim.OnDisable", "child.OnDisable", "victim.OnDestroy", "child.OnDestroy"));
}

TEST_F(Lifecycle, LookupsByNameAndComponentFollowTheTree) {
  struct Marker : Component {};
  auto& root = scene.CreateObject("root");
  auto& mid = scene.CreateObject("mid", &root.transform());
  auto& leaf = scene.CreateObject("leaf", &mid.transform());
  auto& marker = leaf.AddComponent<Marker>();
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &marker);
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &marker);
  EXPECT_EQ(root.transform().Find("mid/leaf"), &leaf.transform());
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), &marker);
  mid.SetActive(false);
  // "leaf" is still active itself; the inactive "mid" above it hides it from the search unless the
  // flag asks for inactive objects too.
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &marker);
  EXPECT_EQ(scene.Find("leaf"), nullptr);  // inactive objects are not found by name
}

TEST_F(Lifecycle, ReloadDestroysEverythingAndBuildsTheSceneAnew) {
  int builds = 0;
  FrameLoop::RegisterScene("reloadable", [&](Scene& s) {
    ++builds;
    s.CreateObject("only").AddComponent<Recorder>(journal, "only");
  });
  engine.LoadScene("reloadable");
  // Holds the object from the first build, to tell it from the one of the same name built by the
  // reload.
  Ref<GameObject> first(engine.scene().Find("only"));
  engine.RunFrames(1);
  journal.clear();
  engine.ReloadScene();
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(first);
  EXPECT_EQ(engine.scene().objectCount(), 1u);
  // The old scene is torn down completely before the new one wakes.
  EXPECT_THAT(journal, ElementsAre("only.OnDisable", "only.OnDestroy", "only.Awake", "only.OnEnable"));
}

TEST_F(Lifecycle, InstantiateBuildsAFreshCopyThatWakesWhole) {
  // The function fills in a root it is given and runs once for each copy; children are hung under
  // that root.
  Prefab prefab("Box", [&](GameObject& root) {
    root.AddComponent<Recorder>(journal, "box");
    auto& lid = root.scene().CreateObject("Lid", &root.transform());
    lid.AddComponent<Recorder>(journal, "lid");
  });
  // glm::quat takes w first, so this is the identity turn.
  auto& copy = prefab.Instantiate(glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.name(), "Box(Clone)");
  EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_THAT(journal, ElementsAre("box.Awake", "box.OnEnable", "lid.Awake", "lid.OnEnable"));
  // A second call builds another object and does not hand back the first.
  EXPECT_NE(&prefab.Instantiate(), &copy);
}

// Keeps the result of claiming the single instance, so the test can see that the first claim
// succeeded.
struct Manager : Component, Singleton<Manager> {
  bool claimed = false;
  void Awake() override { claimed = ClaimInstance(); }
};

TEST_F(Lifecycle, SecondSingletonDestroysItselfAndTheFirstStays) {
  auto& first = scene.CreateObject("m1").AddComponent<Manager>();
  auto& secondObject = scene.CreateObject("m2");
  secondObject.AddComponent<Manager>();
  EXPECT_TRUE(first.claimed);
  EXPECT_EQ(Manager::Instance(), &first);
  // The refused component goes at the end of a frame, so one has to run before looking.
  engine.RunFrames(1);
  // Asks the second object itself, which has to outlive its component: only the duplicate
  // component is removed.
  EXPECT_EQ(secondObject.GetComponent<Manager>(), nullptr);
  EXPECT_EQ(Manager::Instance(), &first);
  Destroy(first.gameObject());
  engine.RunFrames(1);
  // Destroying the holder empties the slot, which is what lets the third manager claim it.
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto& third = scene.CreateObject("m3").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &third);
}

TEST_F(Lifecycle, FocusChangesReachEveryActiveComponentAfterLateUpdate) {
  scene.CreateObject("a").AddComponent<Recorder>(journal, "a");
  auto& hidden = scene.CreateObject("b");
  hidden.AddComponent<Recorder>(journal, "b");
  hidden.SetActive(false);
  engine.RunFrames(1);
  journal.clear();
  // Only requested here; the component hears of it in the next frame, after LateUpdate.
  engine.SetApplicationFocus(false);
  engine.RunFrames(1);
  // Guards the iterator arithmetic below, which needs three entries.
  ASSERT_GE(journal.size(), 3u);
  const std::vector<std::string> tail(journal.end() - 3, journal.end());
  // Also shows that the hidden object heard nothing: an entry of "b" after a.LateUpdate would push
  // one of these out of the last three.
  EXPECT_THAT(tail, ElementsAre("a.Update", "a.LateUpdate", "a.Focus(false)"));
  EXPECT_FALSE(Application::isFocused());
}

}  // namespace
}  // namespace platform
