#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/core/EventManager.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/PopUp.h"
#include "game/ui/PopUpViews.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {

// The game's pop-ups as the screen builds them, on a canvas with the currency header,
// over the game state; sounds and analytics events are recorded, and pop-ups are
// opened, closed and tapped as the screen controller and the player would.
template <class Base = MatchFixture>
class PopUpFixtureOf : public Base {
 protected:
  using Analytic = std::tuple<AnalyticsType, std::string, std::string>;

  // `createGame` false when the test has made the game state already (an arena).
  void BuildScreen(bool createGame = true) {
    platform::TweenRunner::Install(this->Loop());
    game = createGame ? &this->Create() : Gamification::Instance();
    EventManager::soundEvent.Add([this](SoundEventType type) { sounds.push_back(type); });
    EventManager::analyticsEvent.Add([this](AnalyticsType type, const std::string& action, const std::string& label,
                                            int) { analytics.emplace_back(type, action, label); });
    canvas = &this->Loop().scene().CreateObject("Canvas");
    canvas->template AddComponent<platform::Canvas>();
    header = BuildEarningsHeader(canvas->transform());
    container = &this->Loop().scene().CreateObject("PopUps", &canvas->transform());
    BuildPopUps(container->transform(), header);
    this->Loop().RunFrames(1);
  }

  // The scene goes before the records its listeners write to: an open pop-up closing
  // with it still raises its closing events.
  void TearDown() override { this->engine.reset(); }

  PopUp& Get(PopUpType type) {
    for (platform::Transform* child : container->transform().children())
      if (PopUp* popUp = child->gameObject().template GetComponent<PopUp>(); popUp && popUp->type == type) return *popUp;
    throw std::runtime_error("no such pop-up");
  }

  // The pop-up's button of that name, wherever it sits in the pop-up.
  static platform::Button* FindButton(platform::Transform& root, const std::string& name) {
    if (root.gameObject().name() == name)
      if (auto* button = root.gameObject().template GetComponent<platform::Button>()) return button;
    for (platform::Transform* child : root.children())
      if (platform::Button* found = FindButton(*child, name)) return found;
    return nullptr;
  }
  platform::Button& ButtonOf(PopUp& popUp, const std::string& name) {
    platform::Button* button = FindButton(popUp.transform(), name);
    if (!button) throw std::runtime_error("no button " + name);
    return *button;
  }
  // A tap: nothing happens unless the button is shown and interactable.
  void Tap(PopUp& popUp, const std::string& name) {
    platform::Button& button = ButtonOf(popUp, name);
    if (button.gameObject().activeInHierarchy()) button.Press();
  }

  int CountSounds(SoundEventType type) const {
    int n = 0;
    for (SoundEventType each : sounds) n += each == type;
    return n;
  }
  int CountAnalytics(AnalyticsType type, const std::string& action, const std::string& label) const {
    int n = 0;
    for (const Analytic& each : analytics) n += each == Analytic{type, action, label};
    return n;
  }

  static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

  Gamification* game = nullptr;
  platform::GameObject* canvas = nullptr;
  platform::GameObject* container = nullptr;
  EarningsHeader header;
  std::vector<SoundEventType> sounds;
  std::vector<Analytic> analytics;
};

using PopUpFixture = PopUpFixtureOf<MatchFixture>;

}  // namespace Quillon
