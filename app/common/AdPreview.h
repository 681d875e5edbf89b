#pragma once

#include <string>

#include "platform/core/FrameLoop.h"

namespace stompfest {

// Puts an advertisement on screen as soon as one of the asked kind ("interstitial" or
// "rewarded") has loaded, through the game's own calls, so a screenshot or a developer
// can see the ad screens without playing up to one.
class AdPreviewModule : public platform::FrameLoopModule {
 public:
  explicit AdPreviewModule(std::string kind) : kind_(std::move(kind)) {}
  void AfterUpdate() override;

 private:
  std::string kind_;
  bool shown_ = false;
};

}  // namespace stompfest
