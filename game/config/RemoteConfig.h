#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/services/RemoteConfigService.h"

namespace Quillon {

// The remote configuration: fetches the engine's remote settings once per scene load
// without holding the game up, and, when the scene driver says both remote sources have
// delivered, draws a new player into the cohorts of the experiments that are switched on,
// stores the draws so they never change, and sets the remote switches.
class RemoteConfig : public platform::Component {
 public:
  // The remote keys the game reads, with their types and the defaults in force while a
  // key is absent (also what the developer tools show).
  enum class KeyType { Bool, Float, Int, Json };
  struct Key {
    const char* name;
    KeyType type;
    nlohmann::json fallback;
  };
  static const std::vector<Key>& Keys();

  void Start() override;
  void OnDestroy() override;

  // Handler of the service's fetch-completed notification.
  void ApplyRemoteSettings(const platform::services::RemoteConfigResponse& response);
  void ApplyConfigs();

  static void SetDefaultConfig();
  // Stores the value under "Cohort" + type only when that key does not exist yet: a
  // player keeps a cohort for good.
  static void SetCohort(const std::string& type, const std::string& value);
  static void SetCohort(const std::string& type, int value);
  static bool isConnectedToInternet();

  // How the start routine ended: empty while it runs or when it went through, otherwise
  // the failure it stopped at (held here, not reported, as a failed start is no fault of
  // the player's).
  const std::string& startFailure() const { return startFailure_; }
  bool startFinished() const { return startFinished_; }

 private:
  platform::Routine StartRoutine();

  // One draw of a two-cohort experiment: true (the first cohort) when w1 >= r, r uniform
  // in [0, w1 + w2], so with both weights 0 the first cohort is picked.
  static bool DrawFirst(float w1, float w2);
  void DrawEnemyChase();
  void DrawInterstitialFreq();
  void DrawGoldBar();
  void DrawProgression();
  void DrawCardMergeCohort();

  int fetchListener_ = 0;
  std::string startFailure_;
  bool startFinished_ = false;
};

}  // namespace Quillon
