/*
 * Writes the exception-capture switch to the service log and the general log, then stores it for
 * captureExceptions() to return.
 */
#include "platform/services/CrashReporting.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceLog.h"

namespace platform::services {

void CrashReporting::SetCaptureExceptions(bool on) {
  ServiceLog::Write("crashReporting", "captureExceptions", {{"on", on}});
  Log::Info("crash reporting: exceptions ", on ? "captured" : "not captured");
  captureExceptions_ = on;
}

}  // namespace platform::services
