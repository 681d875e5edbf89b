/*
 * Keeps one stored amount for each booked currency and moves it to the player's balance. Book adds
 * to the amount, Deliver pays out one share of it and SettleAll pays whatever is left; these last
 * two make the credit and the matching reduction inside one StoreTransaction. Reads go through
 * Owed and writes through SetOwed, which agree that zero or less means nothing is owed. No amount
 * is held in memory between calls, so the store is the only record.
 */
#include "game/core/EarningsInFlight.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "game/core/Gamification.h"
#include "game/util/Saturating.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreTransaction.h"

namespace Quillon::EarningsInFlight {

namespace {
// None and Card fail this test. Both are named "None" below, so without it they would write to the
// same store key.
bool Booked(Currency currency) {
  return currency == Currency::Gold || currency == Currency::Gem || currency == Currency::Ruby ||
         currency == Currency::Ticket;
}

const char* Name(Currency currency) {
  switch (currency) {
    case Currency::Gold: return "Gold";
    case Currency::Gem: return "Gem";
    case Currency::Ruby: return "Ruby";
    case Currency::Ticket: return "Ticket";
    default: return "None";
  }
}

// Made once per currency: a payout's coins read and write these keys as they land.
const std::string& Key(Currency currency) {
  // The six slots cover the enum values 0 to 5, so Gold (1) finds "EarningInFlight-Gold". A
  // currency numbered 6 would fall back to slot 0 until the array grows.
  static const std::array<std::string, 6> keys = [] {
    std::array<std::string, 6> made;
    for (std::size_t i = 0; i < made.size(); ++i)
      made[i] = std::string("EarningInFlight-") + Name(static_cast<Currency>(i));
    return made;
  }();
  const auto index = static_cast<std::size_t>(currency);
  return index < keys.size() ? keys[index] : keys[0];
}

// The 32-bit counts take a share clamped to their range; a share never comes near it in play.
int AddClamped(int held, std::int64_t share) {
  // Adding in 64 bits keeps the sum from wrapping before the clamp: 2147483000 held plus 1000 is
  // stored as 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(held) + share;
  return static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Credit(Gamification& game, Currency currency, std::int64_t amount) {
  switch (currency) {
    case Currency::Gold: game.AddGold(amount); break;
    case Currency::Gem: game.setGem(SaturatingAdd(game.gem(), amount)); break;
    case Currency::Ruby: game.setRuby(AddClamped(game.ruby(), amount)); break;
    case Currency::Ticket: game.setTicket(AddClamped(game.ticket(), amount)); break;
    default: break;
  }
}

void SetOwed(Currency currency, std::int64_t amount) {
  // A settled currency leaves no key behind, and Owed reads the missing key as its default, 0.
  if (amount <= 0) {
    platform::PlayerPrefs::DeleteKey(Key(currency));
  } else {
    Utilities::SaveInt64(Key(currency), amount);
  }
}
}  // namespace

std::int64_t Owed(Currency currency) {
  if (!Booked(currency)) return 0;
  return std::max<std::int64_t>(Utilities::DeserializeInt64(Key(currency), 0), 0);
}

void Book(Currency currency, std::int64_t amount) {
  if (!Booked(currency) || amount <= 0) return;
  SetOwed(currency, SaturatingAdd(Owed(currency), amount));
}

void Deliver(Currency currency, std::int64_t amount) {
  Gamification* game = Gamification::Instance();
  if (!game || !Booked(currency) || amount <= 0) return;
  const std::int64_t owed = Owed(currency);
  // With 30 owed, a share of 50 pays 30 and leaves 0; the next share then finds nothing owed and
  // stops below.
  const std::int64_t paid = std::min(amount, owed);
  if (paid <= 0) return;
  platform::StoreTransaction transaction;
  Credit(*game, currency, paid);
  SetOwed(currency, owed - paid);
  transaction.Commit();
}

int SettleAll() {
  Gamification* game = Gamification::Instance();
  // Nothing is touched without a game to credit, so the amounts stay stored for a later call.
  if (!game) return 0;
  int settled = 0;
  platform::StoreTransaction transaction;
  // This list must match Booked: a currency booked but missing here would stay owed after a
  // restart.
  for (const Currency currency : {Currency::Gold, Currency::Gem, Currency::Ruby, Currency::Ticket}) {
    const std::int64_t owed = Owed(currency);
    if (owed <= 0) continue;
    Credit(*game, currency, owed);
    SetOwed(currency, 0);
    platform::Log::Info("credited ", owed, " ", Name(currency), " of a payout that had not landed when the game last stopped");
    ++settled;
  }
  transaction.Commit();
  return settled;
}

}  // namespace Quillon::EarningsInFlight
