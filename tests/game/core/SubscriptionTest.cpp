#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"

namespace Quillon {
namespace {

using testing::ElementsAre;

// A listener that owns its subscription, as the game's components do.
struct Owner {
  std::vector<std::string>* journal;
  std::string name;
  Subscription events;
  std::function<void()> onHeard;

  void Hear(GameEventType type) {
    journal->push_back(name + ":" + GameEventTypeName(type));
    if (onHeard) onHeard();
  }
  void Listen() { events = EventManager::gameEvent.Subscribe(this, &Owner::Hear); }
};

// A scene component that listens from Start until OnDestroy.
class Ear : public platform::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  void Start() override { events_ = EventManager::gameEvent.Subscribe(this, &Ear::Hear); }
  void OnDestroy() override { events_.Reset(); }
  void Hear(GameEventType type) { journal->push_back(std::string("ear:") + GameEventTypeName(type)); }

 private:
  Subscription events_;
};

class Subscriptions : public testing::Test {
 protected:
  void SetUp() override {
    Config::Reset();
    manager = &engine.scene().CreateObject("EventManager").AddComponent<EventManager>();
  }
  void TearDown() override { Config::Reset(); }

  std::unique_ptr<Owner> MakeOwner(const std::string& name) {
    auto owner = std::make_unique<Owner>();
    owner->journal = &journal;
    owner->name = name;
    owner->Listen();
    return owner;
  }

  std::vector<std::string> journal;
  platform::FrameLoop engine;
  EventManager* manager = nullptr;
};

TEST_F(Subscriptions, AGoneOwnerHearsNothingMore) {
  auto owner = MakeOwner("owner");
  manager->SendEvent(GameEventType::PrepareForMatch);
  owner.reset();  // no explicit unsubscribing: the handle goes with its owner
  manager->SendEvent(GameEventType::CleanUpMatch);
  EXPECT_EQ(EventManager::gameEvent.listenerCount(), 0u);

  auto& ear = engine.scene().CreateObject("Ear").AddComponent<Ear>();
  ear.journal = &journal;
  engine.RunFrames(1);
  manager->SendEvent(GameEventType::ShowGameMenu);
  platform::Destroy(ear.gameObject());
  engine.RunFrames(1);
  manager->SendEvent(GameEventType::HideGameMenu);
  EXPECT_THAT(journal, ElementsAre("owner:PrepareForMatch", "ear:ShowGameMenu"));
}

TEST_F(Subscriptions, AHandleFromAListMadeAnewLeavesTheNewListAlone) {
  struct Case {
    const char* what;
    std::function<void()> remake;
  };
  const Case cases[] = {
      {"channels created again", [] { EventManager::CreateChannels(); }},
      {"channel cleared", [] { EventManager::gameEvent.Clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.clear();
    auto owner = MakeOwner("owner");
    Subscription stale = std::move(owner->events);
    c.remake();
    // The same object and handler subscribe again on the new list, as a component of
    // the next scene may at the same address.
    owner->Listen();
    stale.Reset();
    EXPECT_FALSE(stale.active());
    manager->SendEvent(GameEventType::PrepareForMatch);
    EXPECT_THAT(journal, ElementsAre("owner:PrepareForMatch"));
    EXPECT_TRUE(owner->events.active());
  }

  // A channel that is gone altogether is not touched either.
  Subscription outlived;
  {
    Event<int> local;
    outlived = local.Subscribe([](int) {});
  }
  EXPECT_FALSE(outlived.active());
  outlived.Reset();
}

TEST_F(Subscriptions, AHandlerMayUnsubscribeItselfOrAnotherDuringARaise) {
  // Itself: it hears the raise it is in, never the next; later listeners still hear.
  auto self = MakeOwner("self");
  auto after = MakeOwner("after");
  self->onHeard = [&] { self->events.Reset(); };
  manager->SendEvent(GameEventType::ShowGameMenu);
  manager->SendEvent(GameEventType::HideGameMenu);
  EXPECT_THAT(journal, ElementsAre("self:ShowGameMenu", "after:ShowGameMenu", "after:HideGameMenu"));
  after.reset();

  // Another: once its owner is gone it is skipped even by the raise under way.
  journal.clear();
  auto killer = MakeOwner("killer");
  auto victim = MakeOwner("victim");
  auto witness = MakeOwner("witness");
  killer->onHeard = [&] { victim.reset(); };
  manager->SendEvent(GameEventType::PrepareForMatch);
  manager->SendEvent(GameEventType::CleanUpMatch);
  EXPECT_THAT(journal, ElementsAre("killer:PrepareForMatch", "witness:PrepareForMatch", "killer:CleanUpMatch",
                                   "witness:CleanUpMatch"));
}

TEST_F(Subscriptions, MovingAHandleCarriesItsPlaceAndAssigningOverOneDropsTheOld) {
  auto first = MakeOwner("first");
  auto second = MakeOwner("second");
  Subscription moved = std::move(first->events);
  first->events.Reset();  // the moved-from handle holds nothing
  manager->SendEvent(GameEventType::PrepareForMatch);
  moved = std::move(second->events);  // first's place goes, second's is now held here
  manager->SendEvent(GameEventType::CleanUpMatch);
  moved.Reset();
  manager->SendEvent(GameEventType::ShowGameMenu);
  EXPECT_THAT(journal, ElementsAre("first:PrepareForMatch", "second:PrepareForMatch", "second:CleanUpMatch"));
  EXPECT_EQ(EventManager::gameEvent.listenerCount(), 0u);
}

}  // namespace
}  // namespace Quillon
