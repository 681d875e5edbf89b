#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace platform::services {

// The banner strip at the bottom (or top) of the screen while the mediation service
// shows one: the background colour the game chose, and the ad in the middle.
class BannerView : public Component {
 public:
  // The strip's height in canvas units: a phone banner's 50 points at three pixels each.
  static constexpr float kHeight = 150;

  void Build();
  void LateUpdate() override;

 private:
  void Refresh();

  RectTransform* strip_ = nullptr;
  Image* background_ = nullptr;
  Text* caption_ = nullptr;
  std::string captionNetwork_;  // whose name the caption shows; it is rebuilt only when that changes
};

}  // namespace platform::services
