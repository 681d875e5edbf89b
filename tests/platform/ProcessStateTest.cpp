/*
 * Checks that one reset call puts process-wide state back to its launch values, so that work done
 * earlier in the process leaves nothing behind. A table pairs a change with a freshness check for
 * each piece of state. The first test makes the changes, confirms that each took, resets once and
 * asks every check again. The second shows that the reset refuses to run while an engine exists.
 */
#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Paths.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Layers.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/CollectorEvent.h"
#include "platform/services/CrashReporting.h"
#include "platform/services/PushMessaging.h"
#include "platform/services/SecondAttributionService.h"
#include "platform/services/SocialService.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ReviewPrompt.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/Vibration.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "support/TempDir.h"

namespace platform {
namespace {

// A scene of its own, without an engine, whose making would reset the engine's time.
int FirstInstanceId() {
  // Instance ids come from a counter that outlives the scene. Each call makes one object and so
  // uses up an id, which is why calling this function also serves as the change for the instance
  // ids entry.
  RoutineScheduler routines;
  Scene scene("ids", routines);
  return scene.CreateObject("first").GetInstanceID();
}

// Each owner of process-wide state, changed as a test would change it, and whether it
// reads as at launch. The change is checked to take, so a fresh reading means the reset
// undid it.
struct Owner {
  const char* name;
  // Must leave a value other than the launch value, or the first loop below reports that it did
  // not take.
  std::function<void()> change;
  // Asked twice for each entry: it has to be false after the change and true after the reset.
  std::function<bool()> isFresh;
};

TEST(ProcessState, ResetPutsEveryOwnerBackAsAtLaunch) {
  // Holds the service log's file and lives until the test ends, so the folder is still there when
  // the reset leaves the log without a path.
  testing_support::TempDir folder;
  // Taken before any change, as the value to compare with later. The id counter must still stand
  // at its launch value here.
  const int launchId = FirstInstanceId();
  // Changes run from top to bottom. Launch values such as the 0.02 s step and the 1080 by 1920
  // screen are written out here, so a new default must be entered here as well. A new piece of
  // process-wide state needs its own entry, since this test cannot notice a reset that leaves it
  // out.
  const Owner owners[] = {
      {"time", [] { Time::setFixedDeltaTime(0.05f); }, [] { return Time::fixedDeltaTime() == 0.02f; }},
      {"random", [] { Random::InitState(7); }, [] { return Random::seed() == 5489u; }},
      {"focus", [] { Application::setFocused(false); }, [] { return Application::isFocused(); }},
      {"screen", [] { Screen::SetSize(10, 20); }, [] { return Screen::width() == 1080 && Screen::height() == 1920; }},
      {"input",
       [] {
         // The key is queued first and then a frame is begun, so that GetKey sees it as held.
         Input::QueueKey(KeyCode::W, true);
         Input::BeginFrame();
       },
       [] { return !Input::GetKey(KeyCode::W); }},
      // These run the main thread's queue themselves, so they change before its owner below.
      {"attribution", [] { services::AttributionService::Disable(); },
       [] { return services::AttributionService::isEnabled(); }},
      {"second attribution",
       [] { services::SecondAttributionService::GetInstance("K0HIRZ5VUPKXXTJ9URIVB6V49BXE33RQ"); },
       [] { return services::SecondAttributionService::Instance() == nullptr; }},
      {"social",
       [] {
         // Init leaves work in the main thread's queue, which is run at once so that the service
         // counts as initialised when isFresh is asked.
         services::SocialService::Init({});
         MainThread::RunDue(1 << 30, 1e9);
       },
       [] { return !services::SocialService::isInitialized(); }},
      {"collector events", [] { services::CollectorEvent::SetUserId("u"); },
       [] { return services::CollectorEvent::userId().empty(); }},
      {"push messaging",
       [] {
         // The queue is run here too, so that the default instance exists before isFresh looks for
         // it.
         services::PushMessaging::CheckAndFixDependenciesAsync({});
         MainThread::RunDue(1 << 30, 1e9);
       },
       [] { return services::PushMessaging::DefaultInstance() == nullptr; }},
      {"crash reporting", [] { services::CrashReporting::SetCaptureExceptions(true); },
       [] { return !services::CrashReporting::captureExceptions(); }},
      {"main thread", [] { MainThread::Post([] {}); }, [] { return MainThread::pendingCount() == 0; }},
      {"settings", [] { Settings::Set("ntp.host", "example.org"); }, [] { return !Settings::Find("ntp.host"); }},
      {"data folder", [] { Paths::OverrideDataDir("/nowhere"); }, [] { return Paths::DataDir() != "/nowhere"; }},
      {"scenes", [] { FrameLoop::RegisterScene("leftover", [](Scene&) {}); },
       [] { return !FrameLoop::HasScene("leftover"); }},
      {"instance ids", [] { FirstInstanceId(); }, [&] { return FirstInstanceId() == launchId; }},
      {"layer names", [] { LayerMask::SetLayerName(9, "Rocks"); }, [] { return LayerMask::NameToLayer("Rocks") < 0; }},
      {"layer matrix", [] { Physics::IgnoreLayerCollision(8, 9); }, [] { return Physics::LayersCollide(8, 9); }},
      {"physics switches", [] { Physics::setAutoSimulation(false); }, [] { return Physics::autoSimulation(); }},
      {"lighting", [] { RenderSettings::shadowStrength = 0; }, [] { return RenderSettings::shadowStrength == 0.5f; }},
      {"preferences", [] { PlayerPrefs::OpenInMemory(); }, [] { return PlayerPrefs::store() == nullptr; }},
      {"device clock", [] { DeviceClock::Install(std::make_shared<ManualClock>(0)); },
       [] { return DeviceClock::UtcSeconds() > 1'700'000'000; }},
      {"service log", [&] { services::ServiceLog::Open(folder.File("services.jsonl")); },
       [] { return services::ServiceLog::path().empty(); }},
      {"analytics", [] { services::AnalyticsService::DesignEvent("leftover"); },
       [] { return services::AnalyticsService::received().empty(); }},
      {"remote values", [] { services::RemoteConfigService::CompleteFetch(200, R"({"show_username_box":true})", ""); },
       [] { return !services::RemoteConfigService::Has("show_username_box"); }},
      {"remote listeners", [] { services::RemoteConfigService::AddFetchCompletedListener({}); },
       [] { return services::RemoteConfigService::listenerCount() == 0; }},
      {"review prompt", [] { services::ReviewPrompt::RequestReviewFlow({}); },
       [] { return services::ReviewPrompt::requestCount() == 0; }},
      {"vibration", [] { services::Vibration::Vibrate(10, 1); },
       [] { return services::Vibration::requestCount() == 0; }},
      {"log", [] { Log::SetConsoleLevel(LogLevel::Off); }, [] { return Log::ConsoleLevel() == LogLevel::Info; }},
  };
  // An entry whose change had no effect would pass after the reset without proving anything, so
  // each is checked here first. All changes are in place together before the single reset.
  for (const Owner& owner : owners) {
    owner.change();
    EXPECT_FALSE(owner.isFresh()) << owner.name << ": the change did not take";
  }
  // No FrameLoop may exist at this point, or the call throws.
  ResetProcessState();
  // The instance ids entry compares the first object made after the reset, so no check placed
  // before it may create one.
  for (const Owner& owner : owners) EXPECT_TRUE(owner.isFresh()) << owner.name;
}

TEST(ProcessState, ResetRefusesWhileAnEngineRunsAndChangesNothing) {
  // The seed serves as a marker: a reset would bring back 5489, so reading 7 at the end shows that
  // the refused call left it alone.
  Random::InitState(7);
  {
    // The loop runs no frame, so its mere existence is enough for the refusal. The block ends it
    // before the seed is read.
    FrameLoop loop;
    EXPECT_THROW(ResetProcessState(), std::logic_error);
  }
  EXPECT_EQ(Random::seed(), 7u);
}

}  // namespace
}  // namespace platform
