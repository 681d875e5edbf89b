/*
 * Brings the engine's process-wide state back to its starting values by calling each owner's own
 * reset in turn. Two guards come first, then time, input and pending work, then scenes, rendering
 * and storage, then the services, and the log at the end. A new piece of process-wide state needs
 * its own line here, or its value carries over into whatever runs next.
 */
#include "platform/core/ProcessState.h"

#include <optional>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/CollectorEvent.h"
#include "platform/services/CrashReporting.h"
#include "platform/services/EventOutbox.h"
#include "platform/services/Notifications.h"
#include "platform/services/PushMessaging.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ReviewPrompt.h"
#include "platform/services/SecondAttributionService.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/SocialService.h"
#include "platform/services/Vibration.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Pictures.h"

namespace platform {

void ResetProcessState() {
  // Both checks stand before the first reset, so a refused call leaves the state whole.
  if (FrameLoop::HasCurrent()) throw std::logic_error("process state reset while an engine runs");
  if (Object::liveCount() > 0) throw std::logic_error("process state reset while objects live");

  Time::Reset();
  Random::Reset();
  Application::Reset();
  Screen::Reset();
  Input::Reset();
  net::HttpClient::Shutdown();
  // Queued callbacks are destroyed without being run. They carry absolute frame numbers, so with
  // the frame count set back, one due at frame 500 would otherwise wait for frame 500 of the next
  // run.
  MainThread::Clear();
  Settings::Clear();
  // The empty string removes the override and brings back the normal search.
  Paths::OverrideDataDir("");
  FrameLoop::ForgetScenes();
  Object::ResetInstanceIds();
  LayerMask::ResetNames();
  Physics::ResetSettings();
  RenderSettings::Reset();
  Pictures::SetDrawn(true);
  CanvasGroup::ResetInputChanges();
  PlayerPrefs::Close();
  DeviceClock::InstallSystem();
  services::ServiceLog::Close();
  services::AdMediation::Reset();
  services::AnalyticsService::Reset();
  services::AttributionService::Reset();
  services::SecondAttributionService::Reset();
  services::SocialService::Reset();
  services::CollectorEvent::Reset();
  services::PushMessaging::Reset();
  services::CrashReporting::Reset();
  services::EventOutbox::Reset();
  services::RemoteConfigService::Reset();
  services::ReviewPrompt::Reset();
  services::Vibration::Reset();
  services::Notifications::Reset();
  net::Reachability::SetOverride(std::nullopt);
  // Last, so a line logged by a step above still meets the threshold and sinks in force, and an
  // error it reports once is forgotten too.
  Log::Reset();
}

}  // namespace platform
