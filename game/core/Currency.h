/*
 * Fixes each currency's number, which EarningsInFlight.cpp uses as an array index.
 */
#pragma once

namespace Quillon {

enum class Currency { None = 0, Gold = 1, Gem = 2, Card = 3, Ruby = 4, Ticket = 5 };

}  // namespace Quillon
