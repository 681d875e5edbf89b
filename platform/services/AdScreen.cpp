/*
 * Turns the mediation service's state into scene objects. Each update advances the mediation,
 * passes on Escape, then compares what should be showing with the two held references, creating or
 * destroying a view where they differ. A view is created only by that comparison, so dropping a
 * reference is enough to have it rebuilt.
 */
#include "platform/services/AdScreen.h"

#include "platform/input/Input.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdOverlayView.h"
#include "platform/services/BannerView.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"

namespace platform::services {

namespace {
template <class View>
Ref<GameObject> MakeView(const char* name, int sortingOrder) {
  GameObject& object = FrameLoop::Current().scene().CreateObject(name);
  object.AddComponent<Canvas>().setSortingOrder(sortingOrder);
  object.AddComponent<View>().Build();
  return Ref<GameObject>(&object);
}
}  // namespace

// Sync runs last, so it sees the state that the tick and the key press leave behind in this same
// update.
void AdScreen::AfterUpdate() {
  AdMediation::Tick(Time::unscaledDeltaTime());
  if (Input::GetKeyDown(KeyCode::Escape)) AdMediation::PressClose();
  Sync();
}

// The views go with the scene, so only the references are dropped.
void AdScreen::OnSceneUnloading() {
  overlay_.reset();
  banner_.reset();
}

void AdScreen::Sync() {
  const bool wantsOverlay = AdMediation::fullscreenAd() != nullptr;
  if (wantsOverlay && !overlay_) overlay_ = MakeView<AdOverlayView>("AdOverlay", kOverlaySortingOrder);
  if (!wantsOverlay && overlay_) {
    Destroy(*overlay_);
    overlay_.reset();
  }
  const bool wantsBanner = AdMediation::visibleBanner() != nullptr;
  if (wantsBanner && !banner_) banner_ = MakeView<BannerView>("AdBanner", kBannerSortingOrder);
  if (!wantsBanner && banner_) {
    Destroy(*banner_);
    banner_.reset();
  }
}

}  // namespace platform::services
