#pragma once

#include <string>

namespace platform::services {

// What the advertising mediation service tells about an advertisement with each of its
// callbacks: the ad unit it belongs to, the network that filled it, and what it is worth.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  std::string placement;  // the placement the game named when showing it; may be empty
  double revenue = 0;     // US dollars for this one impression
};

}  // namespace platform::services
