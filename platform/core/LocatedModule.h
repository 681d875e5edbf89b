#pragma once

#include <memory>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"

namespace platform {

// A frame-loop module that code anywhere reaches by its type, as the phone engine's
// systems are reached: the one made last is Current() until it goes. Components that
// find none do nothing and say so once.
template <class T>
class LocatedModule : public FrameLoopModule {
 public:
  LocatedModule(const LocatedModule&) = delete;
  LocatedModule& operator=(const LocatedModule&) = delete;

  static T* Current() { return static_cast<T*>(current_); }

  // Adds the module to the loop unless the loop has one, and answers it.
  static T& Install(FrameLoop& loop) {
    if (T* existing = loop.FindModule<T>()) return *existing;
    auto module = std::make_unique<T>();
    T& installed = *module;
    loop.AddModule(std::move(module));
    return installed;
  }

 protected:
  LocatedModule() { current_ = this; }
  ~LocatedModule() override {
    if (current_ == this) current_ = nullptr;
  }

  // One error line for the whole run, however often the module is missed.
  static void ReportMissing(const char* message) { Log::ErrorOnce(message); }

 private:
  // Kept as the base: the derived part does not exist yet while the base is built.
  static inline LocatedModule* current_ = nullptr;
};

}  // namespace platform
