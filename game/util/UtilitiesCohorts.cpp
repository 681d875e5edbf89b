#include <charconv>
#include <cstdio>

#include "game/config/Config.h"
#include "game/util/Utilities.h"
#include "platform/services/CallbackParameters.h"

namespace Quillon {

void Utilities::AddCohorts(platform::services::CallbackParameters& parameters) {
  if (!Config::didSetCohorts) return;
  for (std::size_t i = 0; i < Config::cohorts.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "cohort_%02zu", i + 1);
    std::string value = Config::cohorts[i];
    if (i == 2 && Config::interstitialFreq > 0) {
      // The shortest text that reads back as the same float: 90 gives "90", 92.5 "92.5".
      char interval[32];
      const auto written = std::to_chars(interval, interval + sizeof interval, Config::interstitialFreq);
      value += "-" + std::string(interval, written.ptr);
    }
    parameters.Add(name, value);
  }
}

}  // namespace Quillon
