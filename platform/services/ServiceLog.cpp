#include "platform/services/ServiceLog.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/Time.h"

namespace platform::services {

void ServiceLog::Open(const std::string& path) {
  Close();
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) {
    Log::Warning("services: cannot write ", path, "; service calls go to the debug log only");
    return;
  }
  state_ = detail::ServiceLogState{path, file};
}

void ServiceLog::Close() {
  if (state_.file) std::fclose(state_.file);
  state_ = detail::ServiceLogState{};
}

void ServiceLog::Write(std::string_view service, std::string_view what, nlohmann::ordered_json details) {
  nlohmann::ordered_json line;
  line["utc"] = DeviceClock::UtcSeconds();
  line["time"] = Time::time();
  line["service"] = service;
  line["call"] = what;
  if (!details.is_null()) line["details"] = std::move(details);
  const std::string text = line.dump();
  Log::Debug("service ", text);
  if (std::FILE* file = state_.file) {
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
    std::fflush(file);  // a crash keeps every line written so far
  }
}

}  // namespace platform::services
