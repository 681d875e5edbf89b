/*
 * Starts the outside services in a fixed order and looks after them while the game runs. Awake
 * settles the user id first, because the event collector and the second attribution service are
 * given it, then brings up social, analytics, attribution, crash reporting and ads. Start resolves
 * the push service in the background and, independently, waits for the remote config to decide
 * whether attribution is switched off. The push callbacks hold a Ref instead of a bare pointer, so
 * they do nothing once the component has gone.
 */
#include "game/services/QuillonBit.h"

#include "game/config/Config.h"
#include "game/services/Advertising.h"
#include "game/services/Analytics.h"
#include "game/util/Utilities.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/scene/Object.h"
#include "platform/services/AdMediation.h"
#include "platform/services/CollectorEvent.h"
#include "platform/services/CrashReporting.h"
#include "platform/services/MaskedText.h"
#include "platform/services/SocialService.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace Quillon {

using platform::PlayerPrefs;
using platform::Settings;
using namespace platform::services;

// The three conditions must hold together: a development build, a first install numbered 1016 or
// analytics that did not start each give the sandbox. Call it after Analytics::Init, whose result
// it reads.
AttributionEnvironment QuillonBit::nexaEnvironment() const {
  const bool production =
      !platform::Application::isDevelopmentBuild() && Config::initialVersionNum >= 1017 && Analytics::isInited;
  return production ? AttributionEnvironment::Production : AttributionEnvironment::Sandbox;
}

void QuillonBit::Awake() {
  if (!ClaimInstance()) return;

  // The operator's identifiers for this game.
  interstitialID = Settings::GetString("ads.interstitialUnit", "");
  rewardedID = Settings::GetString("ads.rewardedUnit", "");
  bannerID = Settings::GetString("ads.bannerUnit", "");
  zenkaKey = Settings::GetString("secondAttribution.key", "");
  nexaAppToken = Settings::GetString("attribution.appToken", "");

  if (PlayerPrefs::HasKey("UserID")) {
    userID = PlayerPrefs::GetString("UserID");
  } else {
    // Made once per install; its draws (their number depends on the clock) stay out of
    // the sequence a seed replays.
    platform::RandomSideStream ownDraws;
    userID = Utilities::GenerateUserID();
    // Saved at once, so the next launch takes the branch above and keeps the same id.
    PlayerPrefs::SetString("UserID", userID);
  }
  CollectorEvent::SetUserId(userID);

  ActivateSocial();

  Analytics::Init();

  zenkaInstance = SecondAttributionService::GetInstance(zenkaKey);
  if (zenkaInstance) {
    // The user id and the store type are set before Connect, so the connection begins with both in
    // place.
    zenkaInstance->SetCustomerUserId(userID);
    // This build stands in for the phone game as its store sells it.
    zenkaInstance->SetStoreType(StoreType::GooglePlay);
    zenkaInstance->Connect();
  }

  AttributionConfig nexa;
  nexa.appToken = nexaAppToken;
  // Depends on Analytics::Init having run above; asked any earlier, a release build would be taken
  // for a sandbox one.
  nexa.environment = nexaEnvironment();
  nexa.logLevel = AttributionLogLevel::Verbose;
  nexa.startDelaySeconds = kAttributionStartDelaySeconds;
  AttributionService::Start(nexa);

  if (Analytics::isInited) CrashReporting::SetCaptureExceptions(true);

  // Created before mediation is initialised, so the counters exist whenever OnMediationInitialized
  // runs.
  adViewBehaviour = std::make_unique<AdViewBehaviour>();
  AdMediation::Initialize(&Advertising::OnMediationInitialized);
}

// Reports an activation now if the service is up, otherwise once its Init has called back. The
// callback captures nothing, so it does not need this component to be alive by then.
void QuillonBit::ActivateSocial() {
  if (SocialService::isInitialized()) {
    SocialService::ActivateApp();
    SocialService::LogAppActivationEvent();
    return;
  }
  SocialService::Init([] {
    if (SocialService::isInitialized()) {
      SocialService::ActivateApp();
      SocialService::LogAppActivationEvent();
    } else {
      platform::Log::Warning("Failed to Initialize the Social SDK");
    }
  });
}

void QuillonBit::Start() {
  if (Instance() != this) return;  // a second instance is on its way out
  platform::Ref<QuillonBit> self(this);
  PushMessaging::CheckAndFixDependenciesAsync([self](DependencyStatus status) {
    QuillonBit* bit = self.get();
    if (!bit) return;  // the scene went meanwhile
    if (status == DependencyStatus::Available) {
      bit->app = PushMessaging::DefaultInstance();
      bit->RegisterOrvikEvents();
    } else {
      platform::Log::Error("Could not resolve all push messaging dependencies: ", DependencyStatusName(status));
    }
  });
  StartCoroutine(CheckNexaEndDate());
}

platform::Routine QuillonBit::CheckNexaEndDate() {
  // The wait is bounded: a config that does not come delays the decision by ten seconds of engine
  // time and no more.
  const float giveUpAt = platform::Time::time() + kRemoteConfigWaitSeconds;
  while (!Config::kovaRemoteConfigReady && platform::Time::time() < giveUpAt) co_await platform::WaitForFrame{};
  // didNexaExpire disables the service in either case. nexaExpiryDatePassed counts only when the
  // wait ended without a config; once the config has arrived, it is ignored.
  if (Config::didNexaExpire || (!Config::kovaRemoteConfigReady && Config::nexaExpiryDatePassed)) DisableNexa();
}

void QuillonBit::RegisterOrvikEvents() {
  platform::Ref<QuillonBit> self(this);
  tokenListener_ = PushMessaging::SubscribeTokenReceived([self](const std::string& token) {
    if (QuillonBit* bit = self.get()) bit->OnTokenReceived(token);
  });
  messageListener_ = PushMessaging::SubscribeMessageReceived([self](const PushMessage& message) {
    if (QuillonBit* bit = self.get()) bit->OnMessageReceived(message);
  });
}

void QuillonBit::OnTokenReceived(const std::string& token) {
  platform::Log::Debug("Received Registration Token: ", MaskedText(token));
  // A token can arrive at any time after the subscription, so the expiry is tested for each one.
  if (!Config::didNexaExpire) AttributionService::SetPushToken(token);
}

void QuillonBit::OnMessageReceived(const PushMessage&) {}

void QuillonBit::OnApplicationFocus(bool) {
  if (Instance() == this) ActivateSocial();
}

void QuillonBit::DisableNexa() { AttributionService::Disable(); }

void QuillonBit::ShowMediationDebugger() {
  platform::Log::Info("the mediation service's debugging screen does not exist on a desktop");
}

// Both ids are still 0 if RegisterOrvikEvents has not run, for instance when the component goes
// before the push service is resolved.
void QuillonBit::OnDestroy() {
  PushMessaging::Unsubscribe(tokenListener_);
  PushMessaging::Unsubscribe(messageListener_);
}

}  // namespace Quillon
