#pragma once

#include <cstdint>

#include "game/core/Currency.h"

namespace Quillon {

// What a payout still owes the player while its coins are on their way. A payout books
// its whole amount here when it is queued, and each coin moves its share from here to
// the balance as it lands, both in one store transaction, so a game closed or killed
// mid-payout loses nothing: the next start credits whatever was still owed.
// Cards are not booked: they join the deck before their payout and the coins only show
// them arriving.
namespace EarningsInFlight {

// Stored under "EarningInFlight-<currency>".
std::int64_t Owed(Currency currency);
void Book(Currency currency, std::int64_t amount);
// Credits a landed share to the balance and takes it off what is owed, as one write;
// never more than is owed, so a share settled already is not paid twice.
void Deliver(Currency currency, std::int64_t share);
// Credits everything still owed, when the game state loads the profile (a new launch or
// a reloaded scene, whose collectors went with their coins); returns the number of
// currencies that were owed something.
int SettleAll();

}  // namespace EarningsInFlight

}  // namespace Quillon
