#include "app/common/FrontEnd.h"

#include <memory>

#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Pictures.h"

namespace stompfest {

void InstallFrontEnd(platform::FrameLoop& engine, const FrontEndOptions& options) {
  // Nothing is looked at without a screen: the pictures the scene builds keep their
  // sizes and places but are never drawn.
  if (options.headless) platform::Pictures::SetDrawn(false);
  if (!engine.FindModule<platform::InputModule>()) engine.AddModule(std::make_unique<platform::InputModule>());
  if (!engine.FindModule<platform::AudioModule>())
    engine.AddModule(std::make_unique<platform::AudioModule>(!options.headless && options.audio));
  if (!options.headless && !engine.FindModule<platform::RenderModule>())
    engine.AddModule(std::make_unique<platform::RenderModule>());
}

}  // namespace stompfest
