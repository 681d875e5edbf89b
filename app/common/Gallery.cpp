#include "app/common/Gallery.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/common/FrontEnd.h"
#include "app/common/GameSession.h"
#include "app/common/RunOptions.h"
#include "app/common/WindowDriver.h"

#include "game/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"

namespace stompfest {

namespace {
// Walks the shots as a routine of the scene, so every step runs inside a game frame.
class GalleryDirector : public platform::Component {
 public:
  GalleryModule* module = nullptr;

  void Start() override { StartCoroutine(Walk()); }

 private:
  static platform::Routine WaitReal(double seconds) {
    const double until = platform::Time::unscaledTimeAsDouble() + seconds;
    co_await platform::WaitUntil([until] { return platform::Time::unscaledTimeAsDouble() >= until; });
  }

  platform::Routine Walk() {
    co_await platform::WaitUntil([] {
      const auto* driver = platform::FrameLoop::Current().scene().FindObjectOfType<Quillon::Engine>();
      return !driver || driver->buildUpComplete;
    });
    for (; module->nextShot() < module->shots().size(); module->ShotDone()) {
      const GalleryShot& shot = module->shots()[module->nextShot()];
      if (shot.reloadsScene) {
        // This scene ends with the frame; the next one's director takes over.
        module->ShotDone();
        if (shot.show) shot.show();
        co_return;
      }
      if (shot.ready) {
        const double giveUp = platform::Time::unscaledTimeAsDouble() + 60;
        co_await platform::WaitUntil(
            [&shot, giveUp] { return shot.ready() || platform::Time::unscaledTimeAsDouble() >= giveUp; });
        if (!shot.ready()) platform::Log::Warning("gallery: ", shot.name, " never became ready; taken as it is");
      }
      if (shot.show) shot.show();
      co_await WaitReal(shot.settleSeconds);
      module->RequestCapture(shot.name);
      co_await platform::WaitWhile([this] { return module->capturePending(); });
      if (shot.hide) shot.hide();
      co_await platform::WaitForFrame{};
    }
    platform::Log::Info("gallery: ", module->written(), " pictures in ", module->folder());
    platform::FrameLoop::Current().Quit();
  }
};
}  // namespace

GalleryModule::GalleryModule(std::string folder, std::vector<GalleryShot> shots)
    : folder_(std::move(folder)), shots_(std::move(shots)) {}

void GalleryModule::OnSceneLoaded() {
  if (next_ >= shots_.size()) return;  // the walk is over
  platform::Scene& scene = platform::FrameLoop::Current().scene();
  if (!scene.FindObjectOfType<Quillon::Engine>()) return;
  scene.CreateObject("GalleryDirector").AddComponent<GalleryDirector>().module = this;
}

int GalleryModule::expectedPictures() const {
  int pictures = 0;
  for (const GalleryShot& shot : shots_) pictures += shot.reloadsScene ? 0 : 1;
  return pictures;
}

std::string GalleryModule::TakeCaptureRequest() {
  if (pending_.empty()) return {};
  awaitingAnswer_ = true;
  return std::exchange(pending_, {});
}

void GalleryModule::CaptureWritten(bool ok) {
  awaitingAnswer_ = false;
  ok ? ++written_ : ++failed_;
}



int RunGallery(RunOptions options) {
  if (!DisplayAvailable()) {
    platform::Log::Error("the gallery draws every screen in a window and no display was found (try xvfb-run)");
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(options.galleryFolder, error);
  if (error) {
    platform::Log::Error("cannot make the gallery folder ", options.galleryFolder, ": ", error.message());
    return 2;
  }
  // A fixed state: a profile that starts fresh each time, every draw from seed 1.
  std::string scratch;
  if (options.profilePath.empty()) {
    scratch = (std::filesystem::temp_directory_path() / ("stompfest-gallery-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(scratch, error);
    std::filesystem::create_directories(scratch, error);
    options.profilePath = scratch + "/profile.db";
  }
  if (!options.seed) options.seed = 1;

  GameSession session(options);
  if (!session.Open()) return 2;
  // The screens are a returning player's, as they have always been pictured; the guided
  // first match comes last, on this profile made new again.
  platform::PlayerPrefs::SetInt("DidCompleteTutorial", 1);
  auto module = std::make_unique<GalleryModule>(options.galleryFolder, GameGalleryShots());
  GalleryModule& gallery = *module;
  session.frameLoop().AddModule(std::move(module));
  // Before the scene: it builds its models only when a renderer is there to draw them.
  InstallFrontEnd(session.frameLoop(), {});
  session.LoadMainScene();
  const int expected = gallery.expectedPictures();
  int written = 0;
  WindowOptions window;
  // Every picture shows the same moment on every machine, however fast it draws.
  window.frameSeconds = options.frameSeconds.value_or(1.0 / 60.0);
  window.captureRequest = [&gallery] { return gallery.TakeCaptureRequest(); };
  window.captureWritten = [&gallery](bool ok) { gallery.CaptureWritten(ok); };
  // The window's close ends the session, and the module with it: count before that.
  window.onClose = [&gallery, &written] { written = gallery.written(); };
  const int exitCode = RunWindowed(session, window);
  const bool complete = written == expected;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, error);
  if (!complete) platform::Log::Error("gallery: ", written, " of ", expected, " pictures written");
  return exitCode != 0 ? exitCode : complete ? 0 : 1;
}

}  // namespace stompfest
