#pragma once

namespace platform {
class Transform;
}  // namespace platform

namespace Quillon {

class EarningCollector;
class EarningsController;

// The currency header across the top of a screen, and a collector for each counter
// whose coins fly into it.
struct EarningsHeader {
  EarningsController* controller = nullptr;
  EarningCollector* goldCollector = nullptr;
  EarningCollector* gemCollector = nullptr;
  EarningCollector* ticketCollector = nullptr;
};

// Under `root` (a canvas or a full-screen rectangle of one): bold counters with their
// icons on rounded pills, gold and gems on the left, tickets on the right.
EarningsHeader BuildEarningsHeader(platform::Transform& root);

}  // namespace Quillon
