/*
 * Plays the part of an advertising mediation SDK on a desktop: loads succeed or fail by a seeded
 * draw and configured rates, and answers arrive later as main-thread posts that log and then call
 * the game's callbacks. Initialize has to finish before loads can fill. A full-screen ad goes
 * through Load, Show, Tick and PressClose, while a banner loops between LoadBanner,
 * FinishBannerLoad and ScheduleBannerRefresh. Everything shares one static state_, and answers
 * carry the epoch they were posted in, so those from before a Reset are dropped.
 */
#include "platform/services/AdMediation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Settings.h"
#include "platform/services/AdScreen.h"
#include "platform/services/ServiceLog.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace platform::services {

namespace {
constexpr const char* kService = "ads";
// The service answers its initialisation a few frames on, as a real SDK does once its
// networks have reported.
constexpr int kInitializeFrames = 3;
constexpr std::uint32_t kFillStream = 0x6ad5eed5u;  // keeps fills apart from the game's own draws

// These words are part of the setting names, as in ads.banner.cpm, so changing one here loses the
// values set under it.
const char* SettingsKey(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  return "interstitial";
}

// Reads a share in 0..1. An out-of-range number is clamped, so 1.5 becomes 1, but NaN or infinity
// gives the fallback, since clamping NaN would return NaN.
double Share(std::string_view key, double fallback) {
  const double value = Settings::GetDouble(key, fallback);
  if (std::isfinite(value) && value >= 0 && value <= 1) return value;
  const double clamped = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : fallback;
  Log::Warning("settings: ", key, " must lie in 0..1; using ", clamped);
  return clamped;
}

// Unlike Share, a bad value is not moved to the nearest good one: -2 with a fallback of 1 gives 1,
// not 0.
double NonNegative(std::string_view key, double fallback) {
  const double value = Settings::GetDouble(key, fallback);
  if (std::isfinite(value) && value >= 0) return value;
  Log::Warning("settings: ", key, " must not be negative; using ", fallback);
  return fallback;
}

// WriteInfo writes the same members in the same order; change both together, or the log will
// differ between callbacks that use one and the other.
nlohmann::ordered_json InfoJson(const AdInfo& info) {
  nlohmann::ordered_json j = {{"adUnit", info.adUnitIdentifier}, {"network", info.networkName},
                              {"revenue", info.revenue}};
  if (!info.placement.empty()) j["placement"] = info.placement;
  return j;
}

nlohmann::ordered_json ErrorJson(const std::string& adUnit, const AdError& error) {
  return {{"adUnit", adUnit}, {"code", error.code}, {"message", error.message}};
}

// Keeps the last four characters readable: "player42" becomes "****er42". An id of four or fewer
// is hidden entirely, as its tail would be the whole of it.
std::string Masked(const std::string& id) {
  if (id.size() <= 4) return std::string(id.size(), '*');
  return std::string(id.size() - 4, '*') + id.substr(id.size() - 4);
}

std::string Callback(AdFormat format, const char* name) { return std::string(AdFormatName(format)) + "." + name; }

// An ad's info as InfoJson has it, written in place.
void WriteInfo(JsonWriter& out, const AdInfo& info) {
  out.Member("adUnit", info.adUnitIdentifier).Member("network", info.networkName).Member("revenue", info.revenue);
  if (!info.placement.empty()) out.Member("placement", info.placement);
}

// Callback(format, name) in a buffer of its own, for the answers that come during play.
struct CallbackName {
  char text[48];
  std::size_t length;
  CallbackName(AdFormat format, const char* name) {
    const int written = std::snprintf(text, sizeof text, "%s.%s", AdFormatName(format), name);
    // snprintf returns the length it wanted, even when it had to cut. A name of 60 would report 60
    // with 47 characters stored, so the length is held to the buffer less its terminator; an error
    // counts as empty.
    length = written < 0 ? 0 : std::min(static_cast<std::size_t>(written), sizeof text - 1);
  }
  // Points into this object, so the view must not outlive it. A temporary lasts until the end of
  // the full expression, which covers a call that takes the view as an argument.
  std::string_view view() const { return {text, length}; }
};

// Answers carry the banner and a stamp: the service's epoch (low half) and, for a refresh,
// the banner's timer (high half), so that they fit a callback's own small buffer and post
// without allocating.
std::uint64_t Stamp(std::uint64_t epoch, int timer = 0) {
  // Epoch 3 with timer 7 packs as 0x0000000700000003. The timer goes through an unsigned 32-bit
  // value first so that a negative one could not spread its sign over the upper bits.
  return static_cast<std::uint32_t>(epoch) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(timer)) << 32);
}
// Compares the low 32 bits alone, since that is what the stamp holds of the epoch.
bool SameEpoch(std::uint64_t stamp, std::uint64_t epoch) {
  return static_cast<std::uint32_t>(stamp) == static_cast<std::uint32_t>(epoch);
}
int TimerOf(std::uint64_t stamp) { return static_cast<int>(static_cast<std::uint32_t>(stamp >> 32)); }
}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  return "?";
}

bool AdMediation::IsValidAdUnit(const std::string& adUnit) {
  return adUnit.size() == 16 &&
         std::all_of(adUnit.begin(), adUnit.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void AdMediation::Reset() {
  state_ = detail::AdMediationState{};
  // Posts still waiting now fail their epoch check. The banner posts depend on this: they hold
  // pointers into the banner records just discarded and must not follow them.
  ++epoch_;
}

// The epoch is captured when posting and compared when the post runs, so an answer meant for the
// state before a Reset does nothing.
void AdMediation::Deliver(std::function<void()> fn, int framesLater) {
  MainThread::Post([epoch = epoch_, fn = std::move(fn)] {
    if (epoch == epoch_) fn();
  }, framesLater);
}

void AdMediation::DeliverAfter(std::function<void()> fn, double seconds) {
  MainThread::PostAfter([epoch = epoch_, fn = std::move(fn)] {
    if (epoch == epoch_) fn();
  }, seconds);
}

// Runs once per start-up, so settings changed later take effect after a Reset and a new
// Initialize. Timings that belong to a single format are read for that format alone; the others
// keep their defaults.
void AdMediation::ReadSettings() {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
    const std::string base = std::string("ads.") + SettingsKey(format) + ".";
    AdFormatSettings s;
    s.fillRate = Share(base + "fillRate", 1.0);
    s.latencyMs = Settings::GetClampedInt(base + "latencyMs", 1000, 0, 60000);
    s.cpm = NonNegative(base + "cpm", 1.0);
    s.fail = Settings::GetBool(base + "fail", false);
    if (format == AdFormat::Interstitial) s.closeAfterSeconds = Settings::GetClampedInt(base + "closeAfterSeconds", 5, 0, 60);
    if (format == AdFormat::Rewarded) s.watchSeconds = Settings::GetClampedInt(base + "watchSeconds", 15, 1, 120);
    if (format == AdFormat::Banner) s.refreshSeconds = Settings::GetClampedInt(base + "refreshSeconds", 30, 10, 600);
    state_.settings[format] = s;
  }
}

void AdMediation::Initialize(std::function<void()> onInitialized) {
  ServiceLog::Write(kService, "initialize");
  if (FrameLoop::HasCurrent()) AdScreen::Install(FrameLoop::Current());
  if (state_.initialized) {
    // A second start-up is answered at once, as the SDK does once it is running.
    Deliver([fn = std::move(onInitialized)] {
      ServiceLog::Write(kService, "initialized", {{"repeat", true}});
      if (fn) fn();
    });
    return;
  }
  // A second call while the first is still waiting must not read the settings or seed the fills
  // again, but its callback still gets an answer of its own.
  if (!state_.initializing) {
    state_.initializing = true;
    ReadSettings();
    // Derived from the game's seed, so the same seed gives the same sequence of fills.
    state_.fills.seed(Random::seed() ^ kFillStream);
  }
  Deliver([fn = std::move(onInitialized)] {
    state_.initializing = false;
    state_.initialized = true;
    ServiceLog::Write(kService, "initialized");
    if (fn) fn();
  }, kInitializeFrames);
}

void AdMediation::SetUserId(const std::string& id) {
  state_.userId = id;
  ServiceLog::Write(kService, "setUserId", {{"userId", Masked(id)}});
}

// Replaces the whole set. Answers look their callback up when they run, so one already on its way
// goes to the new set.
void AdMediation::SetInterstitialCallbacks(FullscreenAdCallbacks callbacks) {
  state_.interstitialCallbacks = std::move(callbacks);
}
void AdMediation::SetRewardedCallbacks(FullscreenAdCallbacks callbacks) { state_.rewardedCallbacks = std::move(callbacks); }
void AdMediation::SetBannerCallbacks(BannerCallbacks callbacks) { state_.bannerCallbacks = std::move(callbacks); }

void AdMediation::SubscribeImpressions(const std::string& subscriber,
                                       std::function<void(AdFormat, const AdInfo&)> listener) {
  ServiceLog::Write(kService, "subscribeImpressions", {{"subscriber", subscriber}});
  // PayImpression is walking the listener map at this moment, and replacing or erasing an entry
  // could destroy the listener being called. The change waits in laterListeners until the walk
  // ends.
  if (state_.payingImpression) {
    state_.laterListeners.emplace_back(subscriber, std::move(listener));
    return;
  }
  SetImpressionListener(subscriber, std::move(listener));
}

// Holds one listener per subscriber name: subscribing again replaces the earlier one, and an empty
// function removes it.
void AdMediation::SetImpressionListener(const std::string& subscriber,
                                        std::function<void(AdFormat, const AdInfo&)> listener) {
  if (listener)
    state_.impressionListeners[subscriber] = std::move(listener);
  else
    state_.impressionListeners.erase(subscriber);
}

// Knows the two full-screen formats. A banner would be given the interstitial set, so banner code
// goes to bannerCallbacks directly.
FullscreenAdCallbacks& AdMediation::CallbacksOf(AdFormat format) {
  return format == AdFormat::Rewarded ? state_.rewardedCallbacks : state_.interstitialCallbacks;
}

bool AdMediation::Filled(AdFormat format) {
  const AdFormatSettings& s = state_.settings[format];
  // 24 bits of one draw: the same on every standard library, so a seed replays.
  const double draw = static_cast<double>(state_.fills() >> 8) / static_cast<double>(1u << 24);
  // The draw lies in [0, 1), so a rate of 1 fills each time and a rate of 0 not once. It was taken
  // before fail is looked at, so forced failures use up draws just as fills do.
  return !s.fail && draw < s.fillRate;
}

void AdMediation::LoadInterstitial(const std::string& adUnit) { Load(AdFormat::Interstitial, adUnit); }
void AdMediation::LoadRewardedAd(const std::string& adUnit) { Load(AdFormat::Rewarded, adUnit); }
bool AdMediation::IsInterstitialReady(const std::string& adUnit) { return IsReady(AdFormat::Interstitial, adUnit); }
bool AdMediation::IsRewardedAdReady(const std::string& adUnit) { return IsReady(AdFormat::Rewarded, adUnit); }
void AdMediation::ShowInterstitial(const std::string& adUnit, const std::string& placement) {
  Show(AdFormat::Interstitial, adUnit, placement);
}
void AdMediation::ShowRewardedAd(const std::string& adUnit, const std::string& placement) {
  Show(AdFormat::Rewarded, adUnit, placement);
}

// Requests a full-screen ad. A refused or unfilled request is answered later through onLoadFailed,
// not within this call. One that finds the unit already loading or ready is logged and gets no
// callback, so a caller must not wait for a second answer.
void AdMediation::Load(AdFormat format, const std::string& adUnit) {
  ServiceLog::Write(kService, std::string("load.") + AdFormatName(format), {{"adUnit", adUnit}});
  auto fail = [format, adUnit](AdError error, double after) {
    DeliverAfter([format, adUnit, error] {
      ServiceLog::Write(kService, Callback(format, "loadFailed"), ErrorJson(adUnit, error));
      if (auto& cb = CallbacksOf(format).onLoadFailed) cb(adUnit, error);
    }, after);
  };
  if (!state_.initialized) {
    Log::Warning("ads: ", AdFormatName(format), " load before the service is initialised");
    fail({AdErrorCode::NotInitialized, "SDK not initialized"}, 0);
    return;
  }
  if (!IsValidAdUnit(adUnit)) {
    Log::Warning("ads: refused ", AdFormatName(format), " ad unit \"", adUnit,
                 "\": an ad unit is 16 lower-case hexadecimal digits");
    fail({AdErrorCode::InvalidAdUnit, "Invalid ad unit identifier"}, 0);
    return;
  }
  detail::AdUnitState& unit = state_.units[adUnit];
  unit.format = format;
  if (unit.loading || unit.ready) {
    ServiceLog::Write(kService, Callback(format, "loadIgnored"),
                      {{"adUnit", adUnit}, {"reason", unit.loading ? "loading" : "ready"}});
    return;
  }
  unit.loading = true;
  // The outcome is drawn when the request goes out, so fills replay whatever the timing.
  const bool filled = Filled(format);
  const AdFormatSettings& s = state_.settings[format];
  const double latency = s.latencyMs / 1000.0;
  if (!filled) {
    // Has to run before the failure report: a handler that loads again at once would otherwise
    // find the unit still loading and have its request ignored.
    DeliverAfter([adUnit] { state_.units[adUnit].loading = false; }, latency);
    fail(s.fail ? AdError{AdErrorCode::NetworkFailure, "Network request failed"} : AdError{AdErrorCode::NoFill, "No Fill"},
         latency);
    return;
  }
  // The price is copied at the time of the request, while the unit is looked up again by name when
  // the answer arrives.
  DeliverAfter([format, adUnit, cpm = s.cpm] {
    detail::AdUnitState& u = state_.units[adUnit];
    u.loading = false;
    u.ready = true;
    // cpm is the price of a thousand impressions, so a cpm of 2.5 makes this one worth 0.0025.
    u.info = AdInfo{adUnit, kNetworkName, "", cpm / 1000.0};
    ServiceLog::Write(kService, Callback(format, "loaded"), InfoJson(u.info));
    if (auto& cb = CallbacksOf(format).onLoaded) cb(adUnit, u.info);
  }, latency);
}

bool AdMediation::IsReady(AdFormat format, const std::string& adUnit) {
  // Looks up with find, since the index operator would add a record for each unit merely asked
  // about.
  const auto it = state_.units.find(adUnit);
  return state_.initialized && it != state_.units.end() && it->second.format == format && it->second.ready;
}

// Opens the ad's state at once but reports it later: onDisplayed first, then the payment. Failures
// are also posted, so no callback runs inside the caller's own call.
void AdMediation::Show(AdFormat format, const std::string& adUnit, const std::string& placement) {
  ServiceLog::Write(kService, std::string("show.") + AdFormatName(format),
                    {{"adUnit", adUnit}, {"placement", placement}});
  auto failed = [format, adUnit](AdError error) {
    Deliver([format, adUnit, error] {
      ServiceLog::Write(kService, Callback(format, "displayFailed"), ErrorJson(adUnit, error));
      if (auto& cb = CallbacksOf(format).onDisplayFailed) cb(adUnit, error, AdInfo{adUnit, kNetworkName, "", 0});
    });
  };
  if (!IsReady(format, adUnit)) {
    failed({AdErrorCode::NotReady, "Ad not ready"});
    return;
  }
  if (state_.fullscreen) {
    failed({AdErrorCode::AlreadyShowing, "Another ad is showing"});
    return;
  }
  detail::AdUnitState& unit = state_.units[adUnit];
  // The ad is used up by showing it. The unit can be loaded again while this one is still on
  // screen.
  unit.ready = false;
  unit.info.placement = placement;
  FullscreenAdState shown;
  shown.format = format;
  shown.adUnit = adUnit;
  // A copy, because a load finishing during the show overwrites the unit's info, and the later
  // reports must still describe the ad that was shown.
  shown.info = unit.info;
  const AdFormatSettings& s = state_.settings[format];
  shown.duration = format == AdFormat::Rewarded ? s.watchSeconds : s.closeAfterSeconds;
  // The app under an ad's own screen is paused: the game's clock stands still until it closes.
  shown.previousTimeScale = Time::timeScale();
  Time::setTimeScale(0);
  state_.fullscreen = shown;
  Deliver([format, adUnit, info = shown.info] {
    ServiceLog::Write(kService, Callback(format, "displayed"), InfoJson(info));
    if (auto& cb = CallbacksOf(format).onDisplayed) cb(adUnit, info);
  });
  // The impression is paid once it has been displayed.
  Deliver([format, adUnit, info = shown.info] { PayImpression(format, adUnit, info); }, 2);
}

// Reports one impression's revenue: to the log, then the format's own callback, then the listeners
// subscribed to impressions.
void AdMediation::PayImpression(AdFormat format, const std::string& adUnit, const AdInfo& info) {
  ServiceLog::WriteWith(kService, CallbackName(format, "revenuePaid").view(),
                        [&info](JsonWriter& out) { WriteInfo(out, info); });
  if (format == AdFormat::Banner) {
    if (auto& cb = state_.bannerCallbacks.onRevenuePaid) cb(adUnit, info);
  } else if (auto& cb = CallbacksOf(format).onRevenuePaid) {
    cb(adUnit, info);
  }
  // A listener may subscribe another (or itself again): that waits until all have heard
  // this one, so the listeners are walked in place rather than copied.
  const bool nested = state_.payingImpression;
  state_.payingImpression = true;
  for (const auto& [subscriber, listener] : state_.impressionListeners) listener(format, info);
  state_.payingImpression = nested;
  if (nested) return;
  while (!state_.laterListeners.empty()) {
    // Moved out before its slot is erased. Waiting entries are applied in the order they came, so
    // if one subscriber came twice, the later listener stays.
    auto later = std::move(state_.laterListeners.front());
    state_.laterListeners.erase(state_.laterListeners.begin());
    SetImpressionListener(later.first, std::move(later.second));
  }
}

// An interstitial with closeAfterSeconds of 5 has no button at 4.9 seconds and has one from 5 on.
bool AdMediation::closeButtonShown() {
  if (!state_.fullscreen) return false;
  // A rewarded video can always be left, at the price of its reward.
  return state_.fullscreen->format == AdFormat::Rewarded || state_.fullscreen->elapsed >= state_.fullscreen->duration;
}

double AdMediation::secondsLeft() {
  if (!state_.fullscreen) return 0;
  // The elapsed time runs on past the duration while the ad stays open, so the difference is held
  // at 0.
  return std::max(0.0, state_.fullscreen->duration - state_.fullscreen->elapsed);
}

// Advances the open ad. The seconds must come from a clock that ignores the game's time scale,
// which Show has set to 0. Negative steps count as nothing.
void AdMediation::Tick(double seconds) {
  if (!state_.fullscreen) return;
  FullscreenAdState& shown = *state_.fullscreen;
  shown.elapsed += std::max(0.0, seconds);
  if (shown.format == AdFormat::Rewarded && !shown.rewardEarned && shown.elapsed >= shown.duration) {
    // Set at once rather than in the posted answer, so a further Tick before delivery cannot grant
    // the reward twice. With watchSeconds at 15, closing at 14 seconds earns nothing.
    shown.rewardEarned = true;
    Deliver([adUnit = shown.adUnit, info = shown.info] {
      const AdReward reward{"reward", 1};
      ServiceLog::Write(kService, Callback(AdFormat::Rewarded, "receivedReward"),
                        {{"adUnit", adUnit}, {"label", reward.label}, {"amount", reward.amount}});
      if (auto& cb = state_.rewardedCallbacks.onReceivedReward) cb(adUnit, reward, info);
    });
  }
}

// Closes the open ad if its button is available and says whether it did. An interstitial still
// counting down stays open.
bool AdMediation::PressClose() {
  if (!closeButtonShown()) return false;
  // Copied before the reset, which destroys the original. The state is cleared before onHidden is
  // delivered, so a handler may show the next ad from there.
  const FullscreenAdState shown = *state_.fullscreen;
  state_.fullscreen.reset();
  // Puts back what Show found, so a game that was already paused stays paused.
  Time::setTimeScale(shown.previousTimeScale);
  ServiceLog::Write(kService, Callback(shown.format, "closePressed"),
                    {{"adUnit", shown.adUnit}, {"seconds", shown.elapsed}, {"rewardEarned", shown.rewardEarned}});
  Deliver([shown] {
    ServiceLog::Write(kService, Callback(shown.format, "hidden"), InfoJson(shown.info));
    if (auto& cb = CallbacksOf(shown.format).onHidden) cb(shown.adUnit, shown.info);
  });
  return true;
}

// Reports a click and leaves the ad open with its countdown unchanged.
void AdMediation::PressAd() {
  if (!state_.fullscreen) return;
  const FullscreenAdState& shown = *state_.fullscreen;
  // The store page a real ad opens is not there on a desktop; the click is reported.
  Deliver([format = shown.format, adUnit = shown.adUnit, info = shown.info] {
    ServiceLog::Write(kService, Callback(format, "clicked"), InfoJson(info));
    if (auto& cb = CallbacksOf(format).onClicked) cb(adUnit, info);
  });
}

void AdMediation::CreateBanner(const std::string& adUnit, BannerPosition position) {
  ServiceLog::Write(kService, "createBanner",
                    {{"adUnit", adUnit}, {"position", position == BannerPosition::BottomCenter ? "bottom-center" : "top-center"}});
  if (!IsValidAdUnit(adUnit)) {
    Log::Warning("ads: refused banner ad unit \"", adUnit, "\": an ad unit is 16 lower-case hexadecimal digits");
    Deliver([adUnit] {
      const AdError error{AdErrorCode::InvalidAdUnit, "Invalid ad unit identifier"};
      ServiceLog::Write(kService, Callback(AdFormat::Banner, "loadFailed"), ErrorJson(adUnit, error));
      if (auto& cb = state_.bannerCallbacks.onLoadFailed) cb(adUnit, error);
    });
    return;
  }
  // Asking again for the same unit reuses its record: the position changes and a new load starts,
  // while its shown flag and background stay. A new banner remains out of sight until ShowBanner.
  detail::BannerState& banner = state_.banners[adUnit];
  banner.adUnit = adUnit;
  banner.position = position;
  LoadBanner(banner);
}

void AdMediation::SetBannerBackgroundColor(const std::string& adUnit, const Color& color) {
  ServiceLog::Write(kService, "setBannerBackgroundColor",
                    {{"adUnit", adUnit}, {"color", {color.r, color.g, color.b, color.a}}});
  // A colour for a unit without a banner is logged and then dropped, so CreateBanner has to come
  // first.
  if (auto it = state_.banners.find(adUnit); it != state_.banners.end()) it->second.background = color;
}

void AdMediation::ShowBanner(const std::string& adUnit) {
  ServiceLog::WriteWith(kService, "showBanner", [&adUnit](JsonWriter& out) { out.Member("adUnit", adUnit); });
  auto it = state_.banners.find(adUnit);
  // Showing a banner that is already shown must not restart its refresh wait.
  if (it == state_.banners.end() || it->second.shown) return;
  it->second.shown = true;
  // A load on its way needs nothing here: FinishBannerLoad sees the shown flag and schedules the
  // refresh. A loaded banner begins its wait now, and one whose load failed tries again at once.
  if (!it->second.loading) {
    if (it->second.loaded)
      ScheduleBannerRefresh(it->second);
    else
      LoadBanner(it->second);
  }
}

// The record and its loaded ad are kept, so a later ShowBanner can bring it back without a new
// load.
void AdMediation::HideBanner(const std::string& adUnit) {
  ServiceLog::Write(kService, "hideBanner", {{"adUnit", adUnit}});
  auto it = state_.banners.find(adUnit);
  if (it == state_.banners.end()) return;
  it->second.shown = false;
  ++it->second.refreshTimer;  // a hidden banner does not refresh
}

void AdMediation::LoadBanner(detail::BannerState& banner) {
  if (!state_.initialized) Log::Warning("ads: banner load before the service is initialised");
  banner.loading = true;
  // The outcome is drawn at the request and kept in the banner, along with the failure kind and
  // price, which leaves the post just a stamp and a pointer to carry. Before initialisation no
  // draw is taken, so the sequence of fills is not shifted.
  banner.loadFills = state_.initialized && Filled(AdFormat::Banner);
  const AdFormatSettings& s = state_.settings[AdFormat::Banner];
  banner.loadFails = s.fail;
  banner.loadCpm = s.cpm;
  // The pointer requires the banner's record to stay at the same address until a Reset, so the
  // container must not move its entries and none may be erased on its own.
  MainThread::PostAfter([stamp = Stamp(epoch_), b = &banner] {
    if (SameEpoch(stamp, epoch_)) FinishBannerLoad(*b);
  }, s.latencyMs / 1000.0);
}

// Ends one load and, for a banner on screen, arranges the next. A failed refresh leaves loaded and
// info as they were, so an earlier ad stays visible.
void AdMediation::FinishBannerLoad(detail::BannerState& b) {
  const std::string& adUnit = b.adUnit;
  b.loading = false;
  if (b.loadFills) {
    b.loaded = true;
    // Filled in place: the info's strings keep their room from one refresh to the next.
    b.info.adUnitIdentifier.assign(adUnit);
    b.info.networkName.assign(kNetworkName);
    b.info.placement.clear();
    b.info.revenue = b.loadCpm / 1000.0;
    ServiceLog::WriteWith(kService, "banner.loaded", [&b](JsonWriter& out) { WriteInfo(out, b.info); });
    if (auto& cb = state_.bannerCallbacks.onLoaded) cb(adUnit, b.info);
    // The payment follows the loaded callback in a post of its own and reads the banner's info
    // when it runs.
    MainThread::Post([stamp = Stamp(epoch_), banner = &b] {
      if (SameEpoch(stamp, epoch_)) PayImpression(AdFormat::Banner, banner->adUnit, banner->info);
    });
  } else {
    const AdError error = b.loadFails ? AdError{AdErrorCode::NetworkFailure, "Network request failed"}
                                      : AdError{AdErrorCode::NoFill, "No Fill"};
    ServiceLog::Write(kService, Callback(AdFormat::Banner, "loadFailed"), ErrorJson(adUnit, error));
    if (auto& cb = state_.bannerCallbacks.onLoadFailed) cb(adUnit, error);
  }
  // A banner on screen keeps refreshing, after a fill or a failure alike.
  if (b.shown) ScheduleBannerRefresh(b);
}

void AdMediation::ScheduleBannerRefresh(detail::BannerState& banner) {
  // A new number makes earlier timers stale. If timer 4 is waiting and the banner is hidden and
  // shown again, the count goes to 5 and then 6; the post carrying 4 finds 6 and does nothing, so
  // two refresh chains cannot run side by side.
  const int timer = ++banner.refreshTimer;
  MainThread::PostAfter([stamp = Stamp(epoch_, timer), b = &banner] {
    if (SameEpoch(stamp, epoch_) && b->refreshTimer == TimerOf(stamp) && b->shown && !b->loading) LoadBanner(*b);
  }, state_.settings[AdFormat::Banner].refreshSeconds);
}

// Picks the first banner, in the container's order, that is both shown and loaded. The adUnit
// argument may be null and is left untouched when there is no such banner. The result points into
// state_ and is valid until a Reset.
const detail::BannerState* AdMediation::visibleBanner(std::string* adUnit) {
  for (const auto& [unit, banner] : state_.banners)
    if (banner.shown && banner.loaded) {
      if (adUnit) *adUnit = unit;
      return &banner;
    }
  return nullptr;
}

void AdMediation::PressBanner() {
  std::string adUnit;
  const detail::BannerState* banner = visibleBanner(&adUnit);
  if (!banner) return;
  // The info is copied because a refresh may rewrite the banner's own before this answer runs.
  Deliver([adUnit, info = banner->info] {
    ServiceLog::Write(kService, Callback(AdFormat::Banner, "clicked"), InfoJson(info));
    if (auto& cb = state_.bannerCallbacks.onClicked) cb(adUnit, info);
  });
}

}  // namespace platform::services
