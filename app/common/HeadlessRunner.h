#pragma once

#include <iosfwd>

#include "app/common/GameSession.h"

namespace stompfest {

// Drives the session's engine on the virtual clock and reports what ran.
struct HeadlessSummary {
  long long frames = 0;
  int matches = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  bool failed = false;  // a match never ended
  double speedFactor() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
};

// Loads the main scene and runs it: the given frames or seconds, or, when matches are
// played, until they are done, printing a line as each ends.
HeadlessSummary RunHeadless(GameSession& session, const RunOptions& options, std::ostream& out);
void PrintSummary(std::ostream& out, const HeadlessSummary& summary, const GameSession& session, bool json);

}  // namespace stompfest
