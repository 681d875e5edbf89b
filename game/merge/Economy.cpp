// The economy's stored state and its caches.
#include "game/merge/Economy.h"

#include <string>

#include "game/config/Config.h"
#include "game/config/TuningData.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;

void Economy::Init() {
  state_.didResetCoefficient = false;
  setGold(Utilities::DeserializeInt64("Gold", 0));

  if (PlayerPrefs::HasKey("Coefficient")) {
    int stored = PlayerPrefs::GetInt("Coefficient");
    // 1.0.14 raised the coefficient by a rule later withdrawn; those installs start over at 0.
    if (Config::initialVersionNum == 1014 && stored >= 1 && Config::currentVersionNum() >= 1015) {
      PlayerPrefs::SetInt("Coefficient", 0);
      stored = 0;
      state_.didResetCoefficient = true;
    }
    state_.coefficient = stored;  // the stored gold is already at this scale
  } else {
    state_.coefficient = 0;
    PlayerPrefs::SetInt("Coefficient", 0);
  }

  setPurchaseCount(PlayerPrefs::GetInt("PurchaseCount", 1));

  if (state_.didResetCoefficient && state_.gold <= 0) setGold(purchaseCost * 5);
}

void Economy::setGold(std::int64_t value) {
  state_.gold = value;
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::Earnings);
  Utilities::SaveInt64("Gold", value);
}

void Economy::setCoefficient(int value) {
  if (value <= state_.coefficient) return;
  // One raise is one step of scale for the gold held, however far the value jumps.
  setGold(state_.gold / 1000);
  state_.coefficient = value;
  PlayerPrefs::SetInt("Coefficient", value);
}

void Economy::setPurchaseCount(int value) {
  state_.purchaseCount = value;
  const int coefficient = CalculateCoefficient(value);
  if (coefficient > state_.coefficient) setCoefficient(coefficient);
  purchaseCost = CalculatePurchaseCost(value);
  switch (model()) {
    case EconomyModel::Minified:
      maxMatchEarning = MaxMatchEarning(value);
      break;
    case EconomyModel::Constant:
      maxMatchEarning = MaxMatchEarningConstant(playerStartLevel());
      break;
    case EconomyModel::Default:
      maxMatchEarning = MaxMatchEarning(value - 1);
      break;
  }
  PlayerPrefs::SetInt("PurchaseCount", value);
}

const EconomySettings& Economy::settings() {
  if (state_.settingsOverride) return *state_.settingsOverride;
  if (const Gamification* game = Gamification::Instance()) return game->gameSettings().economy;
  static const EconomySettings none;
  const auto& library = TuningData::Current().gameSettingsLib;
  return library.empty() ? none : SelectGameSettings(library).economy;
}

int Economy::playerStartLevel() {
  if (state_.startLevelOverride) return *state_.startLevelOverride;
  if (const Gamification* game = Gamification::Instance()) return game->playerStartLevel();
  return 1;
}

void Economy::OverrideSettings(std::optional<EconomySettings> settings) {
  state_.settingsOverride = std::move(settings);
}

void Economy::OverrideStartLevel(std::optional<int> level) { state_.startLevelOverride = level; }

void Economy::SwitchToConstantPriceIfDue() {
  // Before Init the counter is 0 and the stored values are not loaded yet: nothing to switch.
  if (state_.purchaseCount <= 0) return;
  if (model() == EconomyModel::Default && state_.purchaseCount >= settings().constantPricestartClickCount &&
      state_.coefficient <= 0) {
    setCoefficient(1);
  }
}

}  // namespace Quillon
