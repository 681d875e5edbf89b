#include "app/common/StartUpReport.h"

#include "game/core/Engine.h"
#include "platform/scene/Scene.h"

namespace stompfest {

void StartUpReportModule::EndFrame() {
  if (reported_) return;
  // A frame ends after it has been drawn: in the window it is on screen with the swap
  // that follows at once.
  if (!firstFrame_) firstFrame_ = Since();
  const Quillon::Engine* driver = platform::FrameLoop::Current().scene().FindObjectOfType<Quillon::Engine>();
  if (!driver || !driver->buildUpComplete) return;
  reported_ = true;
  if (onReady_) onReady_({*firstFrame_, Since()});
}

}  // namespace stompfest
