/*
 * Brings the process back to its starting state by resetting the engine, then the game's static
 * services one after another, and last the event channels and the tuning data.
 */
#include "game/core/ProcessState.h"

#include "game/config/Config.h"
#include "game/config/TuningData.h"
#include "game/core/EventManager.h"
#include "game/merge/Economy.h"
#include "game/progression/SpecialOfferController.h"
#include "game/services/Analytics.h"
#include "game/services/Banner.h"
#include "game/services/Interstitial.h"
#include "game/services/RewardVideo.h"
#include "game/util/NetworkTimePrefetch.h"
#include "game/util/Utilities.h"
#include "platform/core/ProcessState.h"

namespace Quillon {

void ResetProcessState() {
  // First, so that nothing is reset when an engine still runs and the engine refuses.
  platform::ResetProcessState();
  Config::Reset();
  Utilities::Reset();
  NetworkTimePrefetch::Reset();
  Economy::Reset();
  Analytics::Reset();
  SpecialOfferController::Reset();
  Interstitial::Reset();
  RewardVideo::Reset();
  Banner::Reset();
  // New listener lists leave the earlier subscriptions inactive, and resetting such a handle later
  // removes nothing from the new channels.
  EventManager::CreateChannels();
  TuningData::SetCurrent(TuningData{});
}

}  // namespace Quillon
