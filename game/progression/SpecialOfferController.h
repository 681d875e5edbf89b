#pragma once

#include <cstdint>

#include "game/progression/SpecialOfferType.h"

namespace Quillon {

// What SpecialOfferController keeps for the process.
struct SpecialOfferState {
  // The least value per thousand views of the loaded rewarded video at which an offer may
  // show; the analytics service's remote configuration sets it. At 0 no offer shows.
  double specialOfferCPMFloor = 0;
  int lastOfferTime = 0;   // network time, in seconds, of the last offer
  int lastOfferMatch = 0;  // the match count the match limit counts from
};

// The special offers between matches: a pack of gold, or every third offer the next
// locked environment, for a rewarded video. They are rationed by time since the last
// offer, by matches played since, and by what the loaded video is worth.
struct SpecialOfferController {
 private:
  static inline SpecialOfferState state_;

 public:
  static constexpr double& specialOfferCPMFloor = state_.specialOfferCPMFloor;
  static int lastOfferTime() { return state_.lastOfferTime; }
  static int lastOfferMatch() { return state_.lastOfferMatch; }
  static void setLastOfferTime(int value);
  static void setLastOfferMatch(int value);
  static void Reset() { state_ = SpecialOfferState{}; }

  // Offers belong to the Constant economy only.
  static bool isEnabled();
  // Each reads network time: one query, at most the query's timeout.
  static bool timeLimitDidPass();
  static bool matchLimitDidPass();
  static bool limitsFulfilled();
  // Enabled, a limit passed, and the loaded video worth at least a floor above 0. The
  // cheap checks come first, so a board that can show nothing asks no clock.
  static bool shallShowSpecialOffer();
  // The earning cap times the authored multiplier, rounded up to whole thousands.
  static std::int64_t specialOfferGoldAmount();
  static std::int64_t RoundUpToThousands(std::int64_t amount);

  // At the game state's creation: the stored marks, or the install time and the match
  // count of now when none are stored; both are written back.
  static void Init();
  // Counts one more offer (stored) and says what it is: while an environment is locked,
  // every third offer is that environment, the others gold.
  static SpecialOfferType GetOfferType();
  // The offer was taken: the limits count from now.
  static void SetOffered();
  // Declined: the time limit counts from now, the match limit from one full limit ahead,
  // so by matches a declined offer returns after twice the limit.
  static void SetDeclined();
};

}  // namespace Quillon
