/*
 * Checks that animators and clip players move on with the engine's frames and send their events at
 * the right moment. The base fixture builds an engine and a model that carries an Animator and an
 * Ear; tests play a state, run frames, then compare what the Ear heard and how far the state has
 * come. Derived fixtures do the same for animators that rest while no pictures are drawn, and for
 * the Animation component, which plays clips by name.
 */
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationEventSender.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Pictures.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Sits on the same object as the player and keeps each event in order of arrival, so tests can
// compare both number and order.
struct Ear : Component, AnimationEventReceiver {
  std::vector<std::string> heard;
  void OnAnimationEvent(const std::string& name) override { heard.push_back(name); }
};

// The first state added is the default. Event times are fractions of the clip, not seconds: 1.0 in
// the half-second Attack is its end, reached after 0.5 s.
std::shared_ptr<const AnimatorController> CreatureController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState(AnimationClip("Idle", 1.0f, true).WithEvent(0.5f, "Step"));
  controller->AddState(AnimationClip("Attack", 0.5f, false).WithEvent(1.0f, "DidCompleteAttack"));
  controller->AddState(AnimationClip("Run", 0.5f, true).WithEvent(0.0f, "Stride"));
  return controller;
}

// An engine with the animation module, at 64 frames a second (exact frame times).
struct AnimatedEngine {
  AnimatedEngine() {
    AnimatorSystem::Install(engine);
    Time::setTargetFrameRate(64);
  }
  FrameLoop engine;
};

// The engine is a base class so that it exists before the members below, which refer to things
// inside it, and is destroyed after them.
class Animators : public testing::Test, protected AnimatedEngine {
 protected:
  Animators() { animator.setRuntimeAnimatorController(CreatureController()); }
  // Adding 0.5 rounds to the nearest whole frame: 3.25 s gives 208 frames.
  void RunSeconds(double s) { engine.RunFrames(static_cast<int>(s * 64 + 0.5)); }

  // Members are set up in the order written, so the scene must come before the model and the model
  // before its components.
  Scene& scene = engine.scene();
  GameObject& model = scene.CreateObject("model");
  Animator& animator = model.AddComponent<Animator>();
  Ear& ear = model.AddComponent<Ear>();
};

TEST_F(Animators, LoopingEventsFireOncePerPassAndAnEndEventOnce) {
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));  // the default state
  // In 3.25 s the one-second loop passes its half mark at 0.5, 1.5 and 2.5 s. normalizedTime goes
  // on counting passes, while poseTime is the place within the current one.
  RunSeconds(3.25);
  EXPECT_THAT(ear.heard, ElementsAre("Step", "Step", "Step"));
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime(), 3.25f, 1e-4f);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().poseTime(), 0.25f, 1e-4f);

  ear.heard.clear();
  animator.Play("Attack");
  // Attack is over after 0.5 s. For the rest of the time it holds its last pose at 1.0 and does
  // not send its end event again.
  RunSeconds(2);
  EXPECT_THAT(ear.heard, ElementsAre("DidCompleteAttack"));
  const AnimatorStateInfo attack = animator.GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(attack.IsName("Attack"));
  EXPECT_FALSE(attack.loop());
  EXPECT_FLOAT_EQ(attack.length(), 0.5f);
  EXPECT_FLOAT_EQ(attack.poseTime(), 1.0f);

  ear.heard.clear();
  animator.Play("Run");  // an event at the very start fires as the state starts
  RunSeconds(1.0 / 64);
  EXPECT_THAT(ear.heard, ElementsAre("Stride"));
}

TEST_F(Animators, PlayKeepsAPlayingStateUnlessGivenATime) {
  RunSeconds(0.25);
  // A restart here would leave Idle at 0.25 after the next run, short of the event at 0.5.
  animator.Play("Idle");
  RunSeconds(0.25);
  EXPECT_THAT(ear.heard, ElementsAre("Step"));  // went on: 0.5 was reached
  // A given time moves even the state that is playing. From 0.75 the next Step is due at 1.5,
  // which only the last quarter second reaches.
  animator.Play("Idle", 0, 0.75f);
  RunSeconds(0.5);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime(), 1.25f, 1e-4f);
  EXPECT_THAT(ear.heard, ElementsAre("Step"));  // 0.75 → 1.25 passes no event
  RunSeconds(0.25);
  EXPECT_THAT(ear.heard, ElementsAre("Step", "Step"));
}

TEST_F(Animators, PlayStartsInTheFrameAfterTheCall) {
  animator.Play("Attack", -1, 0.0f);
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime(), 0.0f);
  engine.RunFrames(1);
  // A frame of 1/64 s is 1/32 of the half-second clip.
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime(), 1.0f / 32, 1e-6f);
}

TEST_F(Animators, RewindRepeatsAPassAndStopHoldsThePose) {
  animator.Play("Attack");
  RunSeconds(1);
  // Attack has already ended here. Rewinding sends it back to the start, and 0.25 s then covers
  // half the clip, where Stop holds it short of a second end event.
  animator.Rewind();
  RunSeconds(0.25);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime(), 0.5f, 1e-4f);
  animator.Stop();
  RunSeconds(1);
  EXPECT_FALSE(animator.isPlaying());
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime(), 0.5f, 1e-4f);
  EXPECT_THAT(ear.heard, ElementsAre("DidCompleteAttack"));
  animator.Play("Attack");  // a stopped state starts over
  RunSeconds(0.5);
  EXPECT_THAT(ear.heard, ElementsAre("DidCompleteAttack", "DidCompleteAttack"));
}

TEST_F(Animators, ActivationReturnsToTheDefaultStateUnlessAStateWasPlayedMeanwhile) {
  animator.Play("Run");
  RunSeconds(0.25);
  // Switching the object off and on drops Run and puts Idle back at its start.
  model.SetActive(false);
  model.SetActive(true);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime(), 0.0f);

  // A pooled collectible picks its idle phase as it comes back.
  ear.heard.clear();
  model.SetActive(false);
  // A state played while the object is off survives its return. From 0.4, another 0.125 s reaches
  // 0.525 and so passes the event at 0.5.
  animator.Play("Idle", -1, 0.4f);
  model.SetActive(true);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime(), 0.4f, 1e-6f);
  RunSeconds(0.125);
  EXPECT_THAT(ear.heard, ElementsAre("Step"));
}

TEST_F(Animators, UnknownStatesOnlyWarn) {
  LogCapture log;
  animator.Play("Die");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Die"));
  // The failed call leaves the current state playing.
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

// A screen reacting to its fader's events through a sender on the fader.
struct Screen : AnimationEventHandler {
  std::vector<std::string> events;
  Animator* fader = nullptr;
  void AnimationEvent(const std::string& type) override {
    events.push_back(type);
    // Plays another state from inside the event call, while the fader is still sending the events
    // of FadeIn.
    if (type == "DidFadeIn") fader->Play("FadeOut");
  }
};

TEST_F(Animators, ASenderForwardsToItsHandlerWhichMayChangeTheState) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState(AnimationClip("Hidden", 1.0f, true));
  // Both events fall at the same moment and go out in the order added, so DidFadeIn can change the
  // state before Late has its turn.
  controller->AddState(AnimationClip("FadeIn", 0.25f, false).WithEvent(1.0f, "DidFadeIn").WithEvent(1.0f, "Late"));
  controller->AddState(AnimationClip("FadeOut", 0.25f, false).WithEvent(1.0f, "DidFadeOut"));
  GameObject& faderObject = scene.CreateObject("fader");
  auto& fader = faderObject.AddComponent<Animator>();
  fader.setRuntimeAnimatorController(controller);
  auto& screen = scene.CreateObject("screen").AddComponent<Screen>();
  screen.fader = &fader;
  faderObject.AddComponent<AnimationEventSender>().setHandler(&screen);

  fader.Play("FadeIn");
  // Each fade lasts 0.25 s, so one second covers both.
  RunSeconds(1);
  // Switching state inside an event drops the rest of the old state's events.
  EXPECT_THAT(screen.events, ElementsAre("DidFadeIn", "DidFadeOut"));
  EXPECT_TRUE(fader.GetCurrentAnimatorStateInfo().IsName("FadeOut"));
}

// Without pictures an animator with no event to send rests between reads; what a reader or
// a later event sees is what it would have seen had it been stepped every frame.
class RestingAnimators : public Animators {
 protected:
  RestingAnimators() {
    // The switch is shared by the whole process, so the destructor turns it back on for the tests
    // that follow.
    Pictures::SetDrawn(false);
    animator.setRuntimeAnimatorController(Controller());
  }
  ~RestingAnimators() override { Pictures::SetDrawn(true); }
  static std::shared_ptr<const AnimatorController> Controller() {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState(AnimationClip("Sway", 2.0f, true));  // sends nothing: it rests
    controller->AddState(AnimationClip("Attack", 0.5f, false).WithEvent(1.0f, "DidCompleteAttack"));
    return controller;
  }
  float Time(const Animator& a) const { return a.GetCurrentAnimatorStateInfo().normalizedTime(); }
};

TEST_F(RestingAnimators, ReadsAndEventsComeOutAsIfSteppedEveryFrame) {
  // Sway lasts 2 s, so 3 s of rest must read as 1.5 passes.
  RunSeconds(3);
  EXPECT_NEAR(Time(animator), 1.5f, 1e-5f);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().poseTime(), 0.5f, 1e-5f);
  // The new speed may count only from here on: one second at double speed adds one pass, giving
  // 2.5. Applying it to the whole rest would give 4.
  animator.setSpeed(2);
  RunSeconds(1);
  EXPECT_NEAR(Time(animator), 2.5f, 1e-5f);
  animator.Stop();
  RunSeconds(1);
  EXPECT_NEAR(Time(animator), 2.5f, 1e-5f);

  // A resting creature attacks: its end event lands in the very frame it would have.
  animator.setSpeed(1);
  animator.Play("Attack");
  // Attack's 0.5 s is 32 frames, so nothing may be heard after 31 and the event must come with the
  // next.
  engine.RunFrames(31);
  EXPECT_THAT(ear.heard, IsEmpty());
  engine.RunFrames(1);
  EXPECT_THAT(ear.heard, ElementsAre("DidCompleteAttack"));

  // Another one, resting since the start, is woken by that event from inside the step.
  GameObject& other = scene.CreateObject("other");
  Animator& follower = other.AddComponent<Animator>();
  follower.setRuntimeAnimatorController(Controller());
  Ear& otherEar = other.AddComponent<Ear>();
  struct Relay : Component, AnimationEventReceiver {
    Animator* next = nullptr;
    // Runs while the model's animator is sending its event, so the follower is woken in the middle
    // of the step.
    void OnAnimationEvent(const std::string&) override { next->Play("Attack"); }
  };
  model.AddComponent<Relay>().next = &follower;
  RunSeconds(2);
  // The model is still in Attack, at its end, so the explicit time 0 starts it over.
  animator.Play("Attack", -1, 0.0f);
  engine.RunFrames(32);
  EXPECT_THAT(otherEar.heard, IsEmpty());
  // The follower has started but not yet moved on; its own 32 frames begin with the next one.
  EXPECT_EQ(Time(follower), 0.0f);  // started in the frame of the event
  engine.RunFrames(32);
  EXPECT_THAT(otherEar.heard, ElementsAre("DidCompleteAttack"));
}

TEST_F(RestingAnimators, AResterThatSleepsComesBackInItsDefaultState) {
  animator.Play("Sway", -1, 0.25f);
  // One second takes Sway from 0.25 to 0.75. Neither that place nor the second spent switched off
  // may remain, so the final second awake gives 0.5.
  RunSeconds(1);
  model.SetActive(false);
  RunSeconds(1);
  model.SetActive(true);
  EXPECT_EQ(Time(animator), 0.0f);
  RunSeconds(1);
  EXPECT_NEAR(Time(animator), 0.5f, 1e-5f);
}

// The clips play on a separate button with its own Ear, so events from the model's animator do not
// mix in.
class Animations : public Animators {
 protected:
  Animations() {
    player.AddClip(AnimationClip("PurchaseBtn", 0.5f, true).WithEvent(1.0f, "Pulse"));
    player.AddClip(AnimationClip("EarningsGold", 0.25f, false).WithEvent(1.0f, "Landed"));
  }
  GameObject& button = scene.CreateObject("button");
  Animation& player = button.AddComponent<Animation>();
  Ear& buttonEar = button.AddComponent<Ear>();
};

TEST_F(Animations, PlayClipsByNameOneAtATime) {
  ASSERT_EQ(player.clipCount(), 2);
  EXPECT_EQ(player.GetClip(1).name, "EarningsGold");
  // An unknown name is reported by the return value and starts nothing.
  EXPECT_FALSE(player.Play("NoSuchClip"));
  EXPECT_FALSE(player.isPlaying());

  ASSERT_TRUE(player.Play("PurchaseBtn"));
  RunSeconds(0.75);
  // In one second the half-second clip ends two passes, hence two pulses. A rewind at this point
  // would leave only the first.
  player.Play("PurchaseBtn");  // already playing: goes on, no rewind
  RunSeconds(0.25);
  EXPECT_THAT(buttonEar.heard, ElementsAre("Pulse", "Pulse"));

  // Starting another clip ends the current one. This one does not loop, and after its 0.25 s it
  // goes back to 0, where an Animator would hold its last pose.
  player.Play("EarningsGold");
  EXPECT_FALSE(player.IsPlaying("PurchaseBtn"));
  RunSeconds(0.5);
  EXPECT_THAT(buttonEar.heard, ElementsAre("Pulse", "Pulse", "Landed"));
  EXPECT_FALSE(player.isPlaying());  // ended and rewound
  EXPECT_EQ(player.poseTime(), 0.0f);
}

TEST_F(Animations, StopRewindsAndRewindReplays) {
  player.Play("EarningsGold");
  RunSeconds(0.125);
  player.Stop("EarningsGold");
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.poseTime(), 0.0f);
  // The clip was stopped halfway, so a further second shows that its end event does not come after
  // all.
  RunSeconds(1);
  EXPECT_THAT(buttonEar.heard, IsEmpty());

  player.Play("EarningsGold");
  RunSeconds(0.125);
  // Goes back to the start without stopping, so 0.125 s more of the 0.25 s clip reads 0.5. Without
  // it the clip would have ended by then.
  player.Rewind("EarningsGold");
  RunSeconds(0.125);
  EXPECT_TRUE(player.IsPlaying("EarningsGold"));
  EXPECT_NEAR(player.poseTime(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace platform
