/*
 * Registers and builds a scene that covers the wait before the game's first real scene. The
 * registered builder lays out a camera and a canvas, then hands the bar's fill and the status line
 * to a component on that canvas. From then on the component's per-frame update does the work: it
 * polls the pending network time readings, moves the bar, and asks the frame loop for the next
 * scene once they are no longer pending.
 */
#include "app/common/Splash.h"

#include <algorithm>

#include "game/util/NetworkTimePrefetch.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace stompfest {

namespace {
using namespace platform;
using platform::UiBuild::AddImage;
using platform::UiBuild::AddText;
using platform::UiBuild::Rect;

// The bar moves on its own while the readings are out, as far as this share, in about
// the time a silent server takes; the rest is the game's loading.
constexpr float kWaitingShare = 0.8f;
constexpr float kWaitingSeconds = 1.0f;
// Compared with a strict "greater than", so the third update is the earliest that can ask for the
// next scene, even when no reading was pending at the start.
constexpr int kFramesShownFirst = 2;

class SplashLoader : public Component {
 public:
  std::string next;
  RectTransform* fill = nullptr;
  Text* status = nullptr;

  // The bar follows the clock, not real progress: with readings pending, 0.5 s gives 0.8 * 0.5 =
  // 0.4, and from 1 s on it rests at 0.8. It goes to 1 in the first update that finds nothing
  // pending.
  void Update() override {
    ++frames_;
    const float waited = static_cast<float>(Time::unscaledTime());
    const bool waiting = Quillon::NetworkTimePrefetch::pending();
    SetFill(waiting ? kWaitingShare * std::min(1.0f, waited / kWaitingSeconds) : 1.0f);
    if (status) status->setText(waiting ? "Getting ready..." : "Loading the arena...");
    // The frame that shows a full bar is drawn before the arena is built.
    if (!waiting && frames_ > kFramesShownFirst && !asked_) {
      // Set before the request so that further updates of this component don't ask again.
      asked_ = true;
      FrameLoop::Current().LoadScene(next);
    }
  }

 private:
  // Changes only the x scale, keeping y and z; share runs from 0 to 1, where 1 is the full track.
  void SetFill(float share) {
    if (!fill) return;
    glm::vec3 scale = fill->transform().localScale();
    scale.x = share;
    fill->transform().setLocalScale(scale);
  }
  int frames_ = 0;
  bool asked_ = false;
};

void BuildSplash(Scene& scene, const std::string& next) {
  Camera& camera = scene.CreateObject("SplashCamera").AddComponent<Camera>();
  camera.setBackgroundColor(Color::Hex(0x3b2a8c));
  GameObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Transform& root = canvasObject.transform();

  RectTransform& backdrop = Rect("Backdrop", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddImage(backdrop, Sprites::VerticalGradient(), Color::Hex(0x6a46ec));
  RectTransform& glow = Rect("Glow", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {980, 980});
  AddImage(glow, Sprites::SoftCircle(), Color::Hex(0xffd629, 0.35f));

  Text& title = AddText(Rect("Title", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 330}, {1000, 220}),
                        "STOMPFEST", 136, Color::White(), TextAnchor::MiddleCenter);
  title.setOutline(Color::Hex(0x24125e), 10);
  title.setShadow(Color(0, 0, 0, 0.35f), {0, -10});
  Text& badge = AddText(Rect("Badge", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {400, 160}), "3D",
                        140, Color::Hex(0xffd629), TextAnchor::MiddleCenter);
  badge.setOutline(Color::Hex(0x7a3a00), 8);
  AddText(Rect("Tagline", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1000, 90}),
          "Eat. Grow. Stomp. Survive!", 50, Color::Hex(0xf0eaff), TextAnchor::MiddleCenter);

  RectTransform& track = Rect("Progress", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 380}, {760, 56});
  AddImage(track, Sprites::RoundedPanel(), Color::Hex(0x1b0f4a, 0.85f), ImageType::Sliced).setBorderScale(0.4f);
  // The pivot at x = 0 holds the left edge still, so scaling x makes the bar grow to the right.
  RectTransform& fill = Rect("Fill", track.transform(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  AddImage(fill, Sprites::RoundedPanel(), Color::Hex(0xffc21a), ImageType::Sliced).setBorderScale(0.4f);
  Text& status = AddText(Rect("Status", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 270}, {900, 80}), "", 44,
                         Color::Hex(0xf0eaff), TextAnchor::MiddleCenter);

  // The loader keeps plain pointers to the fill and the status text, both built under this same
  // canvas; the text stays empty until the first update.
  SplashLoader& loader = canvasObject.AddComponent<SplashLoader>();
  loader.next = next;
  loader.fill = &fill;
  loader.status = &status;
}
}  // namespace

void RegisterSplashScene(const std::string& next) {
  // Captures next by value, because the builder is stored and may run after the caller's string is
  // gone.
  FrameLoop::RegisterScene(kSplashSceneName, [next](Scene& scene) { BuildSplash(scene, next); });
}

}  // namespace stompfest
