#pragma once

namespace Quillon {

// Told by an earning collector when the last coin of a payout has landed, so that a
// screen can go on once the player has seen the whole amount arrive.
class EarningCollectorListener {
 public:
  virtual ~EarningCollectorListener() = default;
  virtual void DidCompleteCollection() {}
};

}  // namespace Quillon
