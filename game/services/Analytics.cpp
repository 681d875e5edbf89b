#include "game/services/Analytics.h"

#include <cstdio>

#include "platform/services/AnalyticsService.h"
#include "platform/services/ServiceLog.h"

namespace Quillon {

using platform::services::AnalyticsService;

void Analytics::SendDesignEvent(const std::string& name) { AnalyticsService::DesignEvent(name); }

std::string Analytics::ProgressionName(int league) {
  char name[32];
  std::snprintf(name, sizeof name, "Level_%03d", league);
  return name;
}

void Analytics::SendStartProgressionEvent(int league) {
  AnalyticsService::ProgressionEvent(AnalyticsService::ProgressionStatus::Start, ProgressionName(league));
}

void Analytics::SendCompleteProgressionEvent(int league) {
  AnalyticsService::ProgressionEvent(AnalyticsService::ProgressionStatus::Complete, ProgressionName(league));
}

void Analytics::SendFailProgressionEvent(int league) {
  AnalyticsService::ProgressionEvent(AnalyticsService::ProgressionStatus::Fail, ProgressionName(league));
}

void Analytics::SendNexaGameEvent(const std::string& category, const std::string& type, const std::string& action,
                                  int value) {
  platform::services::ServiceLog::Write(
      "attribution", "gameEvent",
      {{"event_category", category}, {"event_type", type}, {"event_action", action}, {"event_value", value}});
}

void Analytics::SendNexaAllCharactersUnlockedEvent(int level) {
  char value[32];
  std::snprintf(value, sizeof value, "PlayerStartLevel-%03d", level);
  platform::services::ServiceLog::Write("attribution", "allCharactersUnlocked", {{"event_value", value}});
}

}  // namespace Quillon
