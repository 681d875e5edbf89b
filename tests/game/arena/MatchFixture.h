#pragma once

#include <vector>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "support/GameFixture.h"

namespace Quillon {

// The event bus and the game state as the main scene makes them, with the match events,
// refreshes and collection labels they raise recorded.
class MatchFixture : public testing_support::GameFixture {
 protected:
  struct Collected {
    glm::vec3 pos;
    int point;
  };

  Gamification& Create() {
    auto& scene = Engine().scene();
    scene.CreateObject("EventManager").AddComponent<EventManager>();
    EventManager::gameEvent.Add([this](GameEventType type) { events.push_back(type); });
    EventManager::uiRefreshEvent.Add([this](UIRefreshType type) { refreshes.push_back(type); });
    EventManager::collectionEvent.Add([this](glm::vec3 pos, int point) { collected.push_back({pos, point}); });
    return scene.CreateObject("Gamification").AddComponent<Gamification>();
  }

  // The same change on every settings variant, whichever is in force.
  template <class F>
  static void Tune(Gamification& game, F&& change) {
    for (GameSettings& settings : game.gameSettingsLib) change(settings);
  }
  // Every league of every progression starts at that radius and lasts that long.
  static void SetLeague(Gamification& game, float areaStartRadius, float matchDuration = 100) {
    Tune(game, [&](GameSettings& settings) {
      for (Progression& progression : settings.progressions)
        for (LeagueData& league : progression.leagues) {
          league.areaStartRadius = areaStartRadius;
          league.matchDuration = matchDuration;
        }
    });
  }

  int Count(GameEventType type) const {
    int count = 0;
    for (GameEventType each : events) count += each == type;
    return count;
  }

  std::vector<GameEventType> events;
  std::vector<UIRefreshType> refreshes;
  std::vector<Collected> collected;
};

}  // namespace Quillon
