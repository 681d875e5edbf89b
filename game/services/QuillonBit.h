#pragma once

#include <memory>
#include <string>

#include "game/services/AdViewBehaviour.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"
#include "platform/services/AttributionService.h"
#include "platform/services/PushMessaging.h"
#include "platform/services/SecondAttributionService.h"

namespace Quillon {

// The start-up of the outside services: owns the player's identifier, starts the social
// service, the analytics service, both attribution services and crash reporting at
// creation, the push service and the attribution service's end-date check at start, and
// holds the advertising's ad units and whether it has started.
class QuillonBit : public platform::Component, public platform::Singleton<QuillonBit> {
 public:
  static constexpr double kAttributionStartDelaySeconds = 5.0;
  static constexpr float kRemoteConfigWaitSeconds = 10.0f;  // for the attribution end-date check

  std::unique_ptr<AdViewBehaviour> adViewBehaviour;  // the advertising's counters
  platform::services::PushApp* app = nullptr;
  bool areAdsInitialized = false;
  std::string userID;
  std::string interstitialID;
  std::string rewardedID;
  std::string bannerID;
  platform::services::SecondAttributionService* zenkaInstance = nullptr;
  std::string zenkaKey;
  std::string nexaAppToken;

  // Production only for a release build of a version the analytics service lists, first
  // installed at 1.0.17 or later; every other install reports to the sandbox.
  platform::services::AttributionEnvironment nexaEnvironment() const;

  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

  void RegisterOrvikEvents();
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const platform::services::PushMessage& message);
  void DisableNexa();
  // The mediation service's debugging screen; a desktop has none.
  void ShowMediationDebugger();

  platform::Routine CheckNexaEndDate();

 private:
  void ActivateSocial();

  int tokenListener_ = 0;
  int messageListener_ = 0;
};

}  // namespace Quillon
