#pragma once

#include "platform/routine/Routine.h"

namespace stompfest {

// Between matches, as a person would when the calendar's badge calls: opens the
// calendar, taps today's day, claims it (doubled by a ticket when one is held) and
// goes back to the board. Returns at once when nothing is waiting.
platform::Routine ClaimTodaysDailyReward();

}  // namespace stompfest
