#include "platform/services/AnalyticsService.h"

#include "platform/services/ServiceLog.h"

namespace platform::services {

namespace {
constexpr std::size_t kKeptEvents = 2000;  // enough for a session's developer log

const char* StatusName(AnalyticsService::ProgressionStatus status) {
  switch (status) {
    case AnalyticsService::ProgressionStatus::Start: return "Start";
    case AnalyticsService::ProgressionStatus::Complete: return "Complete";
    case AnalyticsService::ProgressionStatus::Fail: return "Fail";
  }
  return "?";
}
}  // namespace

void AnalyticsService::Keep(Event event) {
  if (received_.size() >= kKeptEvents) received_.erase(received_.begin());
  received_.push_back(std::move(event));
}

void AnalyticsService::DesignEvent(const std::string& name) {
  Keep({"design", name, std::nullopt});
  ServiceLog::Write("analytics", "designEvent", {{"eventId", name}});
}

void AnalyticsService::DesignEvent(const std::string& name, float value) {
  Keep({"design", name, value});
  ServiceLog::Write("analytics", "designEvent", {{"eventId", name}, {"value", value}});
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02, const std::string& progression03) {
  std::string name = std::string(StatusName(status)) + ":" + progression01;
  if (!progression02.empty()) name += ":" + progression02;
  if (!progression03.empty()) name += ":" + progression03;
  Keep({"progression", name, std::nullopt});
  ServiceLog::Write("analytics", "progressionEvent",
                    {{"status", StatusName(status)}, {"progression01", progression01},
                     {"progression02", progression02}, {"progression03", progression03}});
}

void AnalyticsService::SetCustomDimension(int index, const std::string& value) {
  Keep({"dimension", std::to_string(index) + ":" + value, std::nullopt});
  ServiceLog::Write("analytics", "setCustomDimension", {{"index", index}, {"value", value}});
}

void AnalyticsService::SetBuild(const std::string& build) {
  Keep({"build", build, std::nullopt});
  ServiceLog::Write("analytics", "setBuild", {{"build", build}});
}

}  // namespace platform::services
