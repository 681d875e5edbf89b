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
  didResetCoefficient_ = false;
  setGold(Utilities::DeserializeInt64("Gold", 0));

  if (PlayerPrefs::HasKey("Coefficient")) {
    int stored = PlayerPrefs::GetInt("Coefficient");
    // 1.0.14 raised the coefficient by a rule later withdrawn; those installs start over at 0.
    if (Config::initialVersionNum == 1014 && stored >= 1 && Config::currentVersionNum() >= 1015) {
      PlayerPrefs::SetInt("Coefficient", 0);
      stored = 0;
      didResetCoefficient_ = true;
    }
    coefficient_ = stored;  // the stored gold is already at this scale
  } else {
    coefficient_ = 0;
    PlayerPrefs::SetInt("Coefficient", 0);
  }

  setPurchaseCount(PlayerPrefs::GetInt("PurchaseCount", 1));

  if (didResetCoefficient_ && gold_ <= 0) setGold(purchaseCost * 5);
}

void Economy::Reset() {
  gold_ = 0;
  coefficient_ = 0;
  purchaseCount_ = 0;
  purchaseCost = 0;
  maxMatchEarning = 0;
  didResetCoefficient_ = false;
  settingsOverride_.reset();
  startLevelOverride_.reset();
}

void Economy::setGold(std::int64_t value) {
  gold_ = value;
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::Earnings);
  Utilities::SaveInt64("Gold", value);
}

void Economy::setCoefficient(int value) {
  if (value <= coefficient_) return;
  // One raise is one step of scale for the gold held, however far the value jumps.
  setGold(gold_ / 1000);
  coefficient_ = value;
  PlayerPrefs::SetInt("Coefficient", value);
}

void Economy::setPurchaseCount(int value) {
  purchaseCount_ = value;
  const int coefficient = CalculateCoefficient(value);
  if (coefficient > coefficient_) setCoefficient(coefficient);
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
  if (settingsOverride_) return *settingsOverride_;
  if (const Gamification* game = Gamification::Instance()) return game->gameSettings().economy;
  static const EconomySettings none;
  const auto& library = TuningData::Current().gameSettingsLib;
  return library.empty() ? none : SelectGameSettings(library).economy;
}

int Economy::playerStartLevel() {
  if (startLevelOverride_) return *startLevelOverride_;
  if (const Gamification* game = Gamification::Instance()) return game->playerStartLevel();
  return 1;
}

void Economy::OverrideSettings(std::optional<EconomySettings> settings) { settingsOverride_ = std::move(settings); }

void Economy::OverrideStartLevel(std::optional<int> level) { startLevelOverride_ = level; }

void Economy::SwitchToConstantPriceIfDue() {
  // Before Init the counter is 0 and the stored values are not loaded yet: nothing to switch.
  if (purchaseCount_ <= 0) return;
  if (model() == EconomyModel::Default && purchaseCount_ >= settings().constantPricestartClickCount &&
      coefficient_ <= 0) {
    setCoefficient(1);
  }
}

}  // namespace Quillon
