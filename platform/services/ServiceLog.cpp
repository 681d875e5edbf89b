#include "platform/services/ServiceLog.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/Time.h"

namespace platform::services {

namespace {
std::FILE*& File() {
  static std::FILE* file = nullptr;
  return file;
}
}  // namespace

void ServiceLog::Open(const std::string& path) {
  Close();
  File() = std::fopen(path.c_str(), "a");
  if (!File()) {
    Log::Warning("services: cannot write ", path, "; service calls go to the debug log only");
    return;
  }
  path_ = path;
}

void ServiceLog::Close() {
  if (File()) std::fclose(File());
  File() = nullptr;
  path_.clear();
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
  if (std::FILE* file = File()) {
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
    std::fflush(file);  // a crash keeps every line written so far
  }
}

}  // namespace platform::services
