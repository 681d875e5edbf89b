#pragma once

#include "platform/routine/Routine.h"

namespace Quillon {
class MergeManager;
class MergeSlot;
}  // namespace Quillon

namespace stompfest {

// Plays the merge board between matches as a person would, one look and one gesture at
// a time, through pointer events on the real controls: claims the deck's waiting cards,
// buys while the gold lasts, spends an auto-merge credit when a pair is on the board,
// drags equal cards onto each other (the best pair first), unlocks a slot when the gems
// cover it, buys and selects the next environment in the shop when the gems cover it,
// takes a special offer by its video when one is there (and says no thanks otherwise),
// and taps "BattleBtn" when nothing is left to do. Before all that it claims the
// completed achievements on their screen.
class BoardPlayer {
 public:
  static constexpr float kReactionSeconds = 0.3f;
  // A board never needs this many gestures; a player that did would be stuck on it.
  static constexpr int kMaxGestures = 400;

  explicit BoardPlayer(bool playsBoard) : playsBoard_(playsBoard) {}

  // Runs until the battle button has been tapped (or the board is gone).
  platform::Routine Play();

  int gestures() const { return gestures_; }

 private:
  platform::Routine Drag(Quillon::MergeSlot& from, Quillon::MergeSlot& to);
  bool TapSlotUnlock();
  bool UseAutoMergeCredit();
  platform::Routine BuyEnvironment();
  platform::Routine AnswerSpecialOffer();
  // Opens the achievements screen when its badge shows, claims every completed mission
  // there and closes it again.
  platform::Routine ClaimAchievements();

  bool playsBoard_;
  int gestures_ = 0;
};

// The notices over the End pop-up, as a person meets them: the league complete is
// continued from, and each completed mission presented after it is claimed.
platform::Routine AnswerMatchNotices();

// The scene's merge board when it is on screen and ready for a finger: no tap blocker,
// no pop-up, no card held, no animation moving cards; null otherwise.
Quillon::MergeManager* IdleBoard();
// The board, shown or not.
Quillon::MergeManager* Board();

}  // namespace stompfest
