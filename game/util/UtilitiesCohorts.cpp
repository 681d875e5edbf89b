#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "game/config/Config.h"
#include "game/util/Utilities.h"
#include "platform/services/CallbackParameters.h"

namespace Quillon {

void Utilities::AddCohorts(platform::services::CallbackParameters& parameters) {
  if (!Config::didSetCohorts) return;
  for (std::size_t i = 0; i < Config::cohorts.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "cohort_%02zu", i + 1);
    if (i == 2 && Config::interstitialFreq > 0) {
      // The shortest text that reads back as the same float: 90 gives "90", 92.5 "92.5".
      // Written beside the cohort in a buffer of its own: events made during play allocate nothing.
      char value[96];
      const std::string& cohort = Config::cohorts[i];
      const std::size_t length = std::min(cohort.size(), sizeof value - 34);
      std::memcpy(value, cohort.data(), length);
      value[length] = '-';
      const auto written = std::to_chars(value + length + 1, value + sizeof value, Config::interstitialFreq);
      if (cohort.size() == length) {
        parameters.Add(name, std::string_view(value, static_cast<std::size_t>(written.ptr - value)));
        continue;
      }
      parameters.Add(name, cohort + "-" + std::string(value + length + 1, written.ptr));
      continue;
    }
    parameters.Add(name, Config::cohorts[i]);
  }
}

}  // namespace Quillon
