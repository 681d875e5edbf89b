#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "support/GameFixture.h"

namespace Quillon {

// The game state as the main scene makes it (event bus first), with the refreshes,
// analytics events and ticket rewards it raises recorded.
class GameStateTest : public testing_support::GameFixture {
 protected:
  using AnalyticsCall = std::tuple<AnalyticsType, std::string, std::string, int>;

  Gamification& Create() {
    auto& scene = Loop().scene();
    if (!EventManager::Instance()) {
      scene.CreateObject("EventManager").AddComponent<EventManager>();
      EventManager::uiRefreshEvent.Add([this](UIRefreshType type) { refreshes.push_back(type); });
      EventManager::analyticsEvent.Add(
          [this](AnalyticsType type, const std::string& action, const std::string& label, int value) {
            analytics.emplace_back(type, action, label, value);
          });
      EventManager::ticketRewardEvent.Add([this](RewardVideoType type) { ticketRewards.push_back(type); });
    }
    return scene.CreateObject("Gamification").AddComponent<Gamification>();
  }

  // A fresh game state on the same store, as after a scene reload.
  Gamification& Recreate() {
    platform::Destroy(Gamification::Instance()->gameObject());
    Loop().RunFrames(1);
    return Create();
  }

  // Puts the economy record of that model in force for every settings variant.
  static void UseModel(Gamification& game, EconomyModel model) {
    for (const GameSettings& settings : game.gameSettingsLib) {
      if (settings.economy.model != model) continue;
      for (GameSettings& each : game.gameSettingsLib) each.economy = settings.economy;
      break;
    }
    Economy::setPurchaseCount(Economy::purchaseCount());
  }
  // The same tweak on every settings variant, whichever is in force.
  template <class F>
  static void Tune(Gamification& game, F&& change) {
    for (GameSettings& settings : game.gameSettingsLib) change(settings);
  }

  bool Sent(AnalyticsType type, const std::string& action, int value) const {
    for (const auto& [t, a, l, v] : analytics)
      if (t == type && a == action && v == value) return true;
    return false;
  }

  std::vector<UIRefreshType> refreshes;
  std::vector<AnalyticsCall> analytics;
  std::vector<RewardVideoType> ticketRewards;
};

}  // namespace Quillon
