#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/render/Color.h"
#include "platform/services/AdInfo.h"

namespace platform::services {

enum class AdFormat { Interstitial, Rewarded, Banner };
const char* AdFormatName(AdFormat format);

// Why a load or a display failed, as the mediation service reports it.
struct AdError {
  int code = 0;
  std::string message;
};

namespace AdErrorCode {
inline constexpr int NoFill = 204;
inline constexpr int NetworkFailure = -1009;    // the operator switched the format to fail
inline constexpr int InvalidAdUnit = -5601;     // not an ad unit of this service
inline constexpr int NotInitialized = -5602;
inline constexpr int NotReady = -24;            // shown before one was loaded
inline constexpr int AlreadyShowing = -23;      // another full-screen ad is on screen
}  // namespace AdErrorCode

// What a rewarded video pays in the network's own terms; the game decides what it means.
struct AdReward {
  std::string label;
  int amount = 0;
};

// The callbacks of one full-screen format, delivered on the main thread in later frames.
// onReceivedReward is only ever called for rewarded videos.
struct FullscreenAdCallbacks {
  std::function<void(const std::string& adUnit, const AdInfo&)> onLoaded;
  std::function<void(const std::string& adUnit, const AdError&)> onLoadFailed;
  std::function<void(const std::string& adUnit, const AdInfo&)> onDisplayed;
  std::function<void(const std::string& adUnit, const AdError&, const AdInfo&)> onDisplayFailed;
  std::function<void(const std::string& adUnit, const AdInfo&)> onClicked;
  std::function<void(const std::string& adUnit, const AdInfo&)> onHidden;
  std::function<void(const std::string& adUnit, const AdReward&, const AdInfo&)> onReceivedReward;
  std::function<void(const std::string& adUnit, const AdInfo&)> onRevenuePaid;
};

struct BannerCallbacks {
  std::function<void(const std::string& adUnit, const AdInfo&)> onLoaded;
  std::function<void(const std::string& adUnit, const AdError&)> onLoadFailed;
  std::function<void(const std::string& adUnit, const AdInfo&)> onClicked;
  std::function<void(const std::string& adUnit, const AdInfo&)> onRevenuePaid;
};

enum class BannerPosition { BottomCenter, TopCenter };

// How one format behaves, from the operator settings ads.interstitial, ads.rewarded and
// ads.banner (read when the service initialises).
struct AdFormatSettings {
  double fillRate = 1;     // share of loads that are filled, 0..1
  int latencyMs = 1000;    // engine time from a load to its answer
  double cpm = 1;          // US dollars per thousand impressions
  bool fail = false;       // every load fails, as without network
  int closeAfterSeconds = 5;   // interstitial: until the close button shows
  int watchSeconds = 15;       // rewarded: to watch before the reward is paid
  int refreshSeconds = 30;     // banner: a new ad this often while shown
};

// The full-screen advertisement on screen now, as its overlay draws it.
struct FullscreenAdState {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnit;
  AdInfo info;
  double elapsed = 0;    // seconds on screen, on the clock that runs while the game is paused
  double duration = 0;   // interstitial: until it may be closed; rewarded: to watch
  bool rewardEarned = false;
  float previousTimeScale = 1;
};

namespace detail {
struct AdUnitState {
  AdFormat format = AdFormat::Interstitial;
  bool loading = false;
  bool ready = false;
  AdInfo info;
};

struct BannerState {
  std::string adUnit;  // its own, so that answers need carry only the banner
  BannerPosition position = BannerPosition::BottomCenter;
  Color background = Color::Black();
  bool shown = false;
  bool loading = false;
  bool loaded = false;
  int refreshTimer = 0;  // a timer runs only while its number is the current one
  AdInfo info;
  // The load in flight, decided when it started.
  bool loadFills = false;
  bool loadFails = false;
  double loadCpm = 0;
};

struct AdMediationState {
  bool initializing = false;
  bool initialized = false;
  std::string userId;
  std::map<AdFormat, AdFormatSettings> settings;
  std::mt19937 fills{0};
  FullscreenAdCallbacks interstitialCallbacks;
  FullscreenAdCallbacks rewardedCallbacks;
  BannerCallbacks bannerCallbacks;
  std::map<std::string, std::function<void(AdFormat, const AdInfo&)>> impressionListeners;
  // Subscriptions made while the listeners hear an impression: they take effect after it.
  bool payingImpression = false;
  std::vector<std::pair<std::string, std::function<void(AdFormat, const AdInfo&)>>> laterListeners;
  std::map<std::string, AdUnitState> units;
  std::map<std::string, BannerState> banners;
  std::optional<FullscreenAdState> fullscreen;
};
}  // namespace detail

// The advertising mediation service, as a stand-in that behaves like the real kind of
// SDK: it initialises asynchronously, loads after a latency with a fill rate of the
// operator's choosing (drawn from a generator of its own, seeded from the game's seed, so
// a seed replays the same fills), answers every call on a later frame on the main thread,
// and takes over the screen while a full-screen ad shows: the game's clock stands still
// (as a phone pauses an app under an ad's own screen) and the overlay takes every tap.
// A rewarded video pays only when watched to the end. A shown banner loads a new ad
// every refresh interval. Every call and callback is one line in the service log.
class AdMediation {
 public:
  static constexpr const char* kNetworkName = "StandInNetwork";

  static void Initialize(std::function<void()> onInitialized);
  static bool isInitialized() { return state_.initialized; }
  static void SetUserId(const std::string& id);
  static const std::string& userId() { return state_.userId; }

  static void SetInterstitialCallbacks(FullscreenAdCallbacks callbacks);
  static void SetRewardedCallbacks(FullscreenAdCallbacks callbacks);
  static void SetBannerCallbacks(BannerCallbacks callbacks);
  // Every paid impression of every format, for services that report ad revenue on their
  // own. One listener per subscriber: subscribing again (a start-up after a scene load)
  // replaces it, so no impression is reported twice.
  static void SubscribeImpressions(const std::string& subscriber, std::function<void(AdFormat, const AdInfo&)> listener);

  static void LoadInterstitial(const std::string& adUnit);
  static bool IsInterstitialReady(const std::string& adUnit);
  static void ShowInterstitial(const std::string& adUnit, const std::string& placement = "");
  static void LoadRewardedAd(const std::string& adUnit);
  static bool IsRewardedAdReady(const std::string& adUnit);
  static void ShowRewardedAd(const std::string& adUnit, const std::string& placement = "");

  static void CreateBanner(const std::string& adUnit, BannerPosition position);
  static void SetBannerBackgroundColor(const std::string& adUnit, const Color& color);
  static void ShowBanner(const std::string& adUnit);
  static void HideBanner(const std::string& adUnit);

  // What is on screen, for the overlay that draws it, and for tests and the bot.
  static const FullscreenAdState* fullscreenAd() { return state_.fullscreen ? &*state_.fullscreen : nullptr; }
  static bool closeButtonShown();
  // Seconds until the close button (interstitial) or the reward (rewarded); 0 after.
  static double secondsLeft();
  // The banner that is shown and has an ad to show, if any.
  static const detail::BannerState* visibleBanner(std::string* adUnit = nullptr);
  static const AdFormatSettings& settings(AdFormat format) { return state_.settings[format]; }

  // A person's taps on the overlay. PressClose does nothing (false) unless the close
  // button shows; closing a rewarded video early forfeits its reward.
  static bool PressClose();
  static void PressAd();
  static void PressBanner();

  // Advances the full-screen ad by seconds of the clock that runs under a paused game
  // (the overlay's module calls it every frame).
  static void Tick(double seconds);

  // A 16-digit lower-case hexadecimal identifier, the only kind this service accepts.
  static bool IsValidAdUnit(const std::string& adUnit);

  // No service, as at start.
  static void Reset();

 private:
  static void ReadSettings();
  static void Load(AdFormat format, const std::string& adUnit);
  static bool IsReady(AdFormat format, const std::string& adUnit);
  static void Show(AdFormat format, const std::string& adUnit, const std::string& placement);
  static void LoadBanner(detail::BannerState& banner);
  static void FinishBannerLoad(detail::BannerState& banner);
  static void ScheduleBannerRefresh(detail::BannerState& banner);
  static void SetImpressionListener(const std::string& subscriber,
                                    std::function<void(AdFormat, const AdInfo&)> listener);
  static FullscreenAdCallbacks& CallbacksOf(AdFormat format);
  static void PayImpression(AdFormat format, const std::string& adUnit, const AdInfo& info);
  static bool Filled(AdFormat format);
  // Runs fn on a later frame unless the service was reset meanwhile.
  static void Deliver(std::function<void()> fn, int framesLater = 1);
  static void DeliverAfter(std::function<void()> fn, double seconds);

  static inline detail::AdMediationState state_;
  static inline std::uint64_t epoch_ = 0;  // outlives Reset so stale deliveries are dropped
};

}  // namespace platform::services
