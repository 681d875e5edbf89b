#pragma once

namespace Quillon {

// What SpecialOfferController keeps for the process.
struct SpecialOfferState {
  // The least value per thousand views of the loaded rewarded video at which an offer may
  // show; the analytics service's remote configuration sets it. At 0 no offer shows.
  double specialOfferCPMFloor = 0;
};

// The special offers between matches. The offers themselves come with the screens that
// show them; the floor is set as soon as the remote configuration arrives.
struct SpecialOfferController {
 private:
  static inline SpecialOfferState state_;

 public:
  static constexpr double& specialOfferCPMFloor = state_.specialOfferCPMFloor;
  static void Reset() { state_ = SpecialOfferState{}; }
};

}  // namespace Quillon
