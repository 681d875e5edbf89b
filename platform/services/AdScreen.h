#pragma once

#include "platform/core/LocatedModule.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace platform::services {

// The part of the advertising service that owns the screen: once a frame it advances
// the full-screen ad on the clock that runs while the game is paused, lets Escape close
// it once its close button shows, and keeps the overlay and the banner strip in the
// scene for as long as the service shows them (again after a scene load, as an ad's
// own screen outlives what the app does beneath it).
class AdScreen : public LocatedModule<AdScreen> {
 public:
  // Canvases above everything the game draws.
  static constexpr int kBannerSortingOrder = 30000;
  static constexpr int kOverlaySortingOrder = 30001;

  void AfterUpdate() override;
  void OnSceneUnloading() override;

 private:
  void Sync();

  Ref<GameObject> overlay_;
  Ref<GameObject> banner_;
};

}  // namespace platform::services
