#pragma once

#include "game/config/TuningData.h"
#include "game/merge/Economy.h"
#include "support/GameFixture.h"

namespace Quillon {

// The economy priced with one authored record and a start level the test sets, with no
// game state; every test starts from a fresh economy.
class EconomyTest : public testing_support::GameFixture {
 protected:
  static EconomySettings Authored(EconomyModel model) {
    for (const GameSettings& settings : TuningData::Current().gameSettingsLib)
      if (settings.economy.model == model) return settings.economy;
    ADD_FAILURE() << "no authored record for the model";
    return {};
  }
  static void Use(EconomyModel model, int startLevel = 1) { Use(Authored(model), startLevel); }
  static void Use(const EconomySettings& settings, int startLevel = 1) {
    Economy::OverrideSettings(settings);
    Economy::OverrideStartLevel(startLevel);
  }
};

}  // namespace Quillon
