#pragma once

#include <utility>

#include "platform/core/Application.h"

namespace testing_support {

// The engine runs as another program until the object goes; the program's own
// identity (the game's, set by the suites' main) comes back after.
class ScopedAppIdentity {
 public:
  explicit ScopedAppIdentity(platform::AppIdentity identity) : saved_(platform::Application::identity()) {
    platform::Application::SetIdentity(std::move(identity));
  }
  ~ScopedAppIdentity() { platform::Application::SetIdentity(saved_); }
  ScopedAppIdentity(const ScopedAppIdentity&) = delete;
  ScopedAppIdentity& operator=(const ScopedAppIdentity&) = delete;

 private:
  platform::AppIdentity saved_;
};

}  // namespace testing_support
