/*
 * Checks who hears an event, in what order, and how long a subscription lasts. The channels are
 * static members of EventManager, while events are raised through the manager that SetUp places in
 * the scene. Listeners append a line to a shared journal, so comparing the journal with an
 * expected list checks both delivery and order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/Prefab.h"

namespace Quillon {
namespace {

using testing::ElementsAre;

// The journal is borrowed and must outlive the listener. Sounds are recorded by their numeric
// value, so a line reads like "first:sound9".
struct Listener {
  std::vector<std::string>* journal;
  std::string name;
  void OnGameEvent(GameEventType type) { journal->push_back(name + ":" + GameEventTypeName(type)); }
  void OnSound(SoundEventType type) { journal->push_back(name + ":sound" + std::to_string(static_cast<int>(type))); }
};

class EventBus : public testing::Test {
 protected:
  void SetUp() override { manager = &engine.scene().CreateObject("EventManager").AddComponent<EventManager>(); }

  std::vector<std::string> journal;
  platform::FrameLoop engine;
  EventManager* manager = nullptr;
  // Both are fixture members, so the addresses given to the channels stay valid for the whole test
  // body.
  Listener first{&journal, "first"};
  Listener second{&journal, "second"};
};

TEST_F(EventBus, ListenersRunInTheOrderAddedAndRemoveMatchesObjectAndHandler) {
  EventManager::gameEvent.Add(&first, &Listener::OnGameEvent);
  EventManager::gameEvent.Add(&second, &Listener::OnGameEvent);
  manager->SendEvent(GameEventType::PrepareForMatch);
  EventManager::gameEvent.Remove(&first, &Listener::OnGameEvent);
  EventManager::gameEvent.Remove(&first, &Listener::OnGameEvent);  // already gone: nothing
  manager->SendEvent(GameEventType::CleanUpMatch);
  EXPECT_THAT(journal, ElementsAre("first:PrepareForMatch", "second:PrepareForMatch", "second:CleanUpMatch"));
}

TEST_F(EventBus, ARaiseWithoutListenersDoesNothing) {
  manager->SendEvent(GameEventType::PlayerDidWin);
  manager->SendAnnounceEvent("a", "b", true, EliminationType::Defeat);
  manager->SendEvent(UIRefreshType::All);
  EXPECT_TRUE(journal.empty());
}

// Three sounds are sent and one arrives: None is dropped even with sound on, ButtonTap passes as
// number 9, and Evolve falls to the switch.
TEST_F(EventBus, SoundIsDroppedWhenNoneOrWhenSoundIsOff) {
  EventManager::soundEvent.Add(&first, &Listener::OnSound);
  manager->SendEvent(SoundEventType::None);
  manager->SendEvent(SoundEventType::ButtonTap);
  Config::setIsSoundOn(false);
  manager->SendEvent(SoundEventType::Evolve);
  EXPECT_THAT(journal, ElementsAre("first:sound9"));
}

TEST_F(EventBus, NestedRaisesRunInFullBeforeTheOuterRaiseGoesOn) {
  EventManager::gameEvent.Add([&](GameEventType type) {
    journal.push_back(std::string("outer-a:") + GameEventTypeName(type));
    // The condition keeps the nested CleanUpMatch from raising again without end. That inner raise
    // reaches both listeners before the second one hears PlayerDidWin.
    if (type == GameEventType::PlayerDidWin) manager->SendEvent(GameEventType::CleanUpMatch);
  });
  EventManager::gameEvent.Add(&second, &Listener::OnGameEvent);
  manager->SendEvent(GameEventType::PlayerDidWin);
  EXPECT_THAT(journal, ElementsAre("outer-a:PlayerDidWin", "outer-a:CleanUpMatch", "second:CleanUpMatch",
                                   "second:PlayerDidWin"));
}

TEST_F(EventBus, AListenerRemovedDuringARaiseStillHearsThatRaise) {
  // Declared before the lambda, which captures it by reference and reads it only when an event
  // arrives, after Add has filled it in.
  std::uint64_t token = 0;
  token = EventManager::gameEvent.Add([&](GameEventType) {
    journal.push_back("remover");
    EventManager::gameEvent.Remove(&second, &Listener::OnGameEvent);
    EventManager::gameEvent.Remove(token);
  });
  EventManager::gameEvent.Add(&second, &Listener::OnGameEvent);
  // Both listeners are removed while this raise is under way, yet the second still hears it. The
  // next raise finds nobody.
  manager->SendEvent(GameEventType::ShowGameMenu);
  manager->SendEvent(GameEventType::HideGameMenu);
  EXPECT_THAT(journal, ElementsAre("remover", "second:ShowGameMenu"));
}

TEST_F(EventBus, ASecondManagerRemovesItselfAndLeavesTheChannelsAlone) {
  EventManager::gameEvent.Add(&first, &Listener::OnGameEvent);
  auto& other = engine.scene().CreateObject("Another").AddComponent<EventManager>();
  // The surplus manager is looked for only after a frame has run. Its object stays in the scene
  // without the component, and the earlier listener remains subscribed.
  engine.RunFrames(1);
  EXPECT_EQ(EventManager::Instance(), manager);
  EXPECT_EQ(engine.scene().Find("Another")->GetComponent<EventManager>(), nullptr);
  (void)other;
  manager->SendEvent(GameEventType::UpdateMiniMap);
  EXPECT_THAT(journal, ElementsAre("first:UpdateMiniMap"));
}

TEST_F(EventBus, ASceneReloadMakesTheChannelsAnew) {
  platform::FrameLoop::RegisterScene("bus", [](platform::Scene& s) {
    s.CreateObject("EventManager").AddComponent<EventManager>();
  });
  engine.LoadScene("bus");
  EventManager::gameEvent.Add(&first, &Listener::OnGameEvent);
  engine.ReloadScene();
  ASSERT_NE(EventManager::Instance(), nullptr);
  // Goes through Instance because the pointer from SetUp belongs to the scene that was replaced.
  // The listener added before the reload must hear nothing.
  EventManager::Instance()->SendEvent(GameEventType::PrepareForMatch);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace Quillon
