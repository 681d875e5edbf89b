#pragma once

namespace platform {
class Transform;
}  // namespace platform

namespace Quillon {

class EarningCollector;
class EarningsController;
class HeaderCardDeck;

// The currency header across the top of a screen, and a collector for each counter
// whose coins fly into it.
struct EarningsHeader {
  EarningsController* controller = nullptr;
  EarningCollector* goldCollector = nullptr;
  EarningCollector* gemCollector = nullptr;
  EarningCollector* ticketCollector = nullptr;
  // An elimination's gems fly from the arena to the gem counter without a tap blocker:
  // the player's thumb keeps steering while they land.
  EarningCollector* matchGemCollector = nullptr;
  HeaderCardDeck* cardDeck = nullptr;
  EarningCollector* cardCollector = nullptr;  // cards fly into the deck
  // The guided match's step gold, paid while the player steers: no tap blocker either.
  EarningCollector* tutorialGoldCollector = nullptr;
};

// Under `root` (a canvas or a full-screen rectangle of one): bold counters with their
// icons on rounded pills, gold and gems from the left; at the right the tickets, and
// left of them the small fanned cards of the card deck, which take the tickets' place
// while there are none.
EarningsHeader BuildEarningsHeader(platform::Transform& root);

}  // namespace Quillon
