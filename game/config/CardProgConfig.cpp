/*
 * Reads the cohort list strictly: Parse checks the document's shape and passes each entry to
 * ReadCohort, which checks and copies its fields. One bad entry rejects the whole document.
 */
#include "game/config/CardProgConfig.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace Quillon {

namespace {
bool ReadCohort(const nlohmann::json& object, CardProgConfig::Cohort& cohort) {
  if (!object.is_object()) return false;
  if (auto it = object.find("index"); it != object.end()) {
    // The range is checked in 64 bits before narrowing, so 3000000000 is refused instead of
    // wrapping.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > std::numeric_limits<int>::max())
      return false;
    cohort.index = it->get<int>();
  }
  if (auto it = object.find("percent"); it != object.end()) {
    // A value such as 1e39 fits a double but not a float, and is refused.
    if (!it->is_number() || !(std::fabs(it->get<double>()) <= std::numeric_limits<float>::max())) return false;
    cohort.percent = it->get<float>();
  }
  if (auto it = object.find("mergeCounts"); it != object.end()) {
    if (!it->is_string()) return false;
    cohort.mergeCounts = it->get<std::string>();
  }
  return true;
}
}  // namespace

bool CardProgConfig::Parse(const std::string& json, CardProgConfig& out) {
  std::string error;
  const nlohmann::json document = platform::ParseJson<nlohmann::json>(json, error);
  const auto cohorts = document.is_object() ? document.find("cohorts") : document.end();
  if (!error.empty() || !document.is_object() || cohorts == document.end() || !cohorts->is_array()) {
    platform::Log::Warning("card merge configuration is not an object with a list of cohorts; ignored");
    return false;
  }
  CardProgConfig parsed;
  // An empty list is accepted and gives no cohorts.
  for (const nlohmann::json& entry : *cohorts) {
    Cohort cohort;
    if (!ReadCohort(entry, cohort)) {
      platform::Log::Warning("card merge configuration: cohort ", parsed.cohorts.size() + 1,
                             " is not an object of index, percent and mergeCounts; ignored");
      return false;
    }
    parsed.cohorts.push_back(std::move(cohort));
  }
  // Moved over only once every entry has passed, so a failure halfway leaves the caller's
  // configuration whole.
  out = std::move(parsed);
  return true;
}

}  // namespace Quillon
