#include "app/common/StartUpReport.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/core/Engine.h"
#include "platform/scene/Scene.h"

namespace stompfest {

std::chrono::steady_clock::time_point ProcessLaunchTime() {
  const auto now = std::chrono::steady_clock::now();
  std::ifstream file("/proc/self/stat");
  std::string stat;
  std::getline(file, stat);
  // The program's name (in parentheses) may hold spaces: the fields count from after it.
  const std::size_t nameEnd = stat.rfind(')');
  timespec boot{};
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (nameEnd == std::string::npos || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return now;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string field;
  // The start time (ticks since boot) is the twentieth field after the name.
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  char* end = nullptr;
  const unsigned long long startTicks = std::strtoull(field.c_str(), &end, 10);
  if (field.empty() || *end != '\0') return now;
  const double age = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 -
                     static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
  if (age < 0 || age > 60) return now;  // a clock that disagrees with the record
  return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(age));
}

void StartUpReportModule::EndFrame() {
  if (reported_) return;
  // A frame ends after it has been drawn: in the window it is on screen with the swap
  // that follows at once.
  if (!firstFrame_) firstFrame_ = Since();
  const Quillon::Engine* driver = platform::FrameLoop::Current().scene().FindObjectOfType<Quillon::Engine>();
  if (!driver || !driver->buildUpComplete) return;
  reported_ = true;
  if (onReady_) onReady_({*firstFrame_, Since()});
}

}  // namespace stompfest
