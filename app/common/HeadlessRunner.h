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
  double speedFactor() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
};

HeadlessSummary RunHeadless(GameSession& session, const RunOptions& options);
void PrintSummary(std::ostream& out, const HeadlessSummary& summary, const GameSession& session, bool json);

}  // namespace stompfest
