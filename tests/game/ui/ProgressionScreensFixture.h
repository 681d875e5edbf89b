#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/scene/ScreenParts.h"
#include "game/scene/ScreenProgression.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/PopUp.h"
#include "game/ui/PopUpViews.h"
#include "game/ui/UIController.h"
#include "game/ui/UiBuild.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {

// The screen controller on a 1080 × 1920 canvas with the currency header, the game menu,
// the pop-ups and the progression screens, built as the game's screen builds them, over
// the game state of a player whose version has achievements; taps go through the event
// system and analytics events are recorded.
class ProgressionScreensFixture : public MatchFixture {
 protected:
  using Analytic = std::tuple<AnalyticsType, std::string, std::string>;

  void BuildScreen() {
    platform::Screen::SetSize(1080, 1920);
    platform::TweenRunner::Install(Loop());
    Config::initialVersionNum = 1022;
    game = &Create();
    EventManager::analyticsEvent.Add([this](AnalyticsType type, const std::string& action, const std::string& label,
                                            int) { analytics.emplace_back(type, action, label); });
    auto& scene = Loop().scene();
    pointer = &scene.CreateObject("EventSystem").AddComponent<platform::EventSystem>();
    platform::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.SetActive(false);
    controller = &canvas.AddComponent<UIController>();
    header = BuildEarningsHeader(canvas.transform());
    controller->earningsController = header.controller;
    ScreenParts::BuildGameMenu(canvas.transform(), *controller);
    platform::RectTransform& popUps =
        UiBuild::Rect("PopUps", canvas.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    BuildPopUps(popUps.transform(), header);
    ScreenParts::BuildProgressionScreens(canvas.transform(), popUps.transform(), *controller, header);
    canvas.SetActive(true);
    Loop().RunFrames(1);
  }

  // Eight seconds, long enough for any payout's coins to land.
  void Settle() {
    for (int i = 0; i < 160; ++i) Loop().Frame(1.0 / 20);
  }

  static platform::Button* FindButton(platform::Transform& root, const std::string& name) {
    if (root.gameObject().name() == name && root.gameObject().activeInHierarchy())
      if (auto* button = root.gameObject().GetComponent<platform::Button>()) return button;
    for (platform::Transform* child : root.children())
      if (platform::Button* found = FindButton(*child, name)) return found;
    return nullptr;
  }
  // A finger's tap on the shown button of that name under `root`; false when none is hit.
  bool TapIn(platform::Component& root, const std::string& name) {
    platform::Button* button = FindButton(root.transform(), name);
    if (!button) return false;
    glm::vec2 corners[4];
    platform::RectOf(button->gameObject()).GetScreenCorners(corners);
    const bool hit = pointer->TapAt((corners[0] + corners[2]) * 0.5f);
    Loop().RunFrames(1);
    return hit;
  }

  int CountAnalytics(AnalyticsType type, const std::string& action) const {
    int n = 0;
    for (const Analytic& each : analytics) n += std::get<0>(each) == type && std::get<1>(each) == action;
    return n;
  }
  static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }
  static std::string TextOf(const platform::Text* text) { return text ? text->text() : ""; }

  Gamification* game = nullptr;
  platform::EventSystem* pointer = nullptr;
  UIController* controller = nullptr;
  EarningsHeader header;
  std::vector<Analytic> analytics;
};

}  // namespace Quillon
