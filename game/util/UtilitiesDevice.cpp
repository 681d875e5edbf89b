/*
 * Connects the game to the device: the rating prompt, vibration, screen shape, reachability,
 * random draws and the developer log. The rating prompt runs in steps: ShowRatingView asks for
 * review information, and OnReviewInfo receives the answer as a callback and launches the prompt.
 * Both Haptic overloads end in Vibrate, where the player's haptic setting is checked. DevLog
 * appends to the text in the shared UtilitiesState, in test mode only.
 */
#include <glm/gtc/quaternion.hpp>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/util/Utilities.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/net/Reachability.h"
#include "platform/services/ReviewPrompt.h"
#include "platform/services/Vibration.h"
#include "platform/time/Random.h"

namespace Quillon {

namespace {
constexpr std::int64_t kHapticMilliseconds = 60;
constexpr int kHapticAmplitude = 5;
constexpr float kBannerAspect = 0.5625f;  // 9:16; a wider screen leaves room for a banner

void OnReviewInfo(const platform::services::ReviewInfoResult& result) {
  if (!result.ok()) {
    platform::Log::Warning("playReviewInfoAsync.Error : ", result.error);
    return;
  }
  platform::services::ReviewPrompt::LaunchReviewFlow(result.info, [](const std::string& error) {
    if (!error.empty()) platform::Log::Warning("launchReviewFlow.Error : ", error);
  });
  // The event and the flag follow the launch call whatever error it reports; a failed request has
  // returned above and leaves both untouched.
  if (EventManager* events = EventManager::Instance())
    events->SendAnalyticsEvent(AnalyticsType::UIActions, "DidShowRatingView", "", 0);
  Config::setDidShowRatingView(true);
}
}  // namespace

void Utilities::Init() {
  if (isInited) return;
  isInited = true;
}

void Utilities::ShowRatingView() {
  Config::shallShowRatingView = false;
  platform::services::ReviewPrompt::RequestReviewFlow(&OnReviewInfo);
}

void Utilities::Haptic(ImpactFeedback) { Vibrate(kHapticMilliseconds, kHapticAmplitude); }

void Utilities::Haptic(NotificationFeedback) { Vibrate(kHapticMilliseconds, kHapticAmplitude); }

void Utilities::Vibrate(std::int64_t duration, int amplitude) {
  if (!Config::isHapticFeedbackEnabled()) return;
  platform::services::Vibration::Vibrate(duration, amplitude);
}

glm::vec3 Utilities::RotateAroundPoint(const glm::vec3& point, const glm::vec3& center, float angle) {
  const glm::quat turn = glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f));
  // Only the offset from center is turned, so height is kept: (1, 0, 0) about the origin by 90
  // degrees gives (0, 0, -1).
  return center + turn * (point - center);
}

float Utilities::possibility() { return platform::Random::value(); }

bool Utilities::fiftyPercent() { return platform::Random::Range(0, 2) == 0; }

bool Utilities::isConnectedToInternet() { return platform::net::Reachability::IsReachable(); }

bool Utilities::shallFitBanner() {
  const int height = platform::Screen::height();
  if (height <= 0) return false;
  // 1080 by 1920 gives exactly 0.5625 and no banner; 1536 by 2048 gives 0.75 and has room.
  return static_cast<float>(platform::Screen::width()) / static_cast<float>(height) > kBannerAspect;
}

void Utilities::DevLog(const std::string& message) {
  if (!Config::isTestMode) return;
  devLog += message;
  devLog += '\n';
}

}  // namespace Quillon
