// The card formation: buying, claiming and placing cards, slots and their prices, and
// the start level the formation sets.
#include <algorithm>
#include <cmath>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/merge/SlotState.h"
#include "game/services/Analytics.h"
#include "platform/core/Log.h"

namespace Quillon {

void Gamification::SaveFormation() {
  ChangeProfile([this] { StoreFormation(); });
}

// The start level a new card raises and the formation holding it go in together.
void Gamification::StoreFormation() {
  // The start level is read again for each slot, so it climbs to the highest card in the formation
  // and each rise is reported once. From start level 3, the slots 4, 2, 5, 5 report 4 and then 5.
  for (const int value : formation()) {
    if (value <= playerStartLevel()) continue;
    setPlayerStartLevel(value);
    if (Bus()) Bus()->SendAnalyticsEvent(AnalyticsType::MergeActions, "PlayerStartLevelUpgrade", "Level", value);
    Analytics::SendNexaGameEvent("Merge", "PlayerStartLevel", "Upgrade", value);
    if (Config::achievementsEnabled()) achievementManager.Log(AchievementType::UpgradeCharacter, 1, true);
    if (value == maxCharacterLevel()) Analytics::SendNexaAllCharactersUnlockedEvent(value);
  }
  formation_.Save();
}

void Gamification::PurchaseCard(Currency currency) {
  ChangeProfile([this, currency] { BuyCard(currency); });
}

// A full formation returns before anything is paid. Any currency other than Gold costs one card.
void Gamification::BuyCard(Currency currency) {
  const int slot = GetEmptySlot();
  if (slot < 0) return;
  if (currency == Currency::Gold) {
    SpendGold(purchaseCost());
  } else {
    setCard(card() - 1);
  }
  Economy::setPurchaseCount(Economy::purchaseCount() + 1);
  // The level of the bought card is worked out before UpdateFormation() runs, because storing the
  // formation can raise the start level that purchaseCardLevel() depends on.
  UpdateFormation(slot, purchaseCardLevel());
}

void Gamification::ClaimCardFromDeck() {
  ChangeProfile([this] { ClaimCard(); });
}

void Gamification::ClaimCard() {
  const int slot = GetEmptySlot();
  // The slot is checked before the deck is touched; otherwise a card could leave the deck with
  // nowhere to go.
  if (slot < 0 || cardDeck().empty()) return;
  const int level = formation_.TakeFromDeck();
  // A claimed card counts as the bought cards it is worth; one below the bought level as none.
  const std::int64_t worth = static_cast<std::int64_t>(std::ldexp(1.0f, level - 1)) /
                             std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ldexp(1.0f, purchaseCardLevel() - 1)));
  // A level 5 card while level 3 is being bought counts as 16 / 4 = 4 purchases; a level 2 card
  // gives 2 / 4, which truncates to 0. The divisor is held at 1 or more because a bought level
  // below 1 would truncate to 0. As in BuyCard(), this must precede the formation update.
  Economy::setPurchaseCount(Economy::purchaseCount() + static_cast<int>(worth));
  UpdateFormation(slot, level);
  if (Bus()) Bus()->SendEvent(UIRefreshType::RefreshCardDeck);
}

int Gamification::GetEmptySlot() const { return formation_.FirstSlotHolding(kEmptySlot); }

// Saves just when SetSlot() reports success, and the last argument has no effect. Saving also runs
// the start level check in StoreFormation().
void Gamification::UpdateFormation(int formationIndex, int value, bool /*shallSave*/) {
  if (formation_.SetSlot(formationIndex, value)) SaveFormation();
}

void Gamification::ExpandFormation(int value) {
  formation_.AddSlot(value);
  SaveFormation();
}

// Turns the first locked slot into an empty one and charges nothing; the cost from
// slotUnlockCost() is the caller's business. Without a locked slot it does nothing.
void Gamification::UnlockFirstLockedSlot() {
  const int slot = formation_.FirstSlotHolding(kLockedSlot);
  if (slot < 0) return;
  if (Bus()) Bus()->SendAnalyticsEvent(AnalyticsType::MergeActions, "SlotUnlocked", "Slot", slot + 1);
  Analytics::SendNexaGameEvent("Merge", "Slot", "Unlock", slot + 1);
  UpdateFormation(slot, kEmptySlot);
}

void Gamification::AddCardToDeck(int level) { formation_.AddToDeck(level); }

int Gamification::GetMergeGemEarning() const {
  const int base = gameSettings().mergeGemEarning;
  const auto& reward = activeDailyReward();
  if (Config::dailyRewardsEnabled() && reward && reward->type == DailyRewardType::MergeGemEarnings && reward->count > 0)
    return static_cast<int>(reward->rate * static_cast<float>(base));
  return base;
}

int Gamification::GetCardPurchaseCountMultiplier(int level) const {
  const auto& merged = cardMergeCounts();
  if (!merged || merged->empty()) {
    platform::Log::Warning("formation: no card merge counts to read level ", level, " from; using 0");
    return 0;
  }
  const auto& counts = *merged;
  // Level 1 reads the first entry, lower levels read it too, and levels past the table read the
  // last. With counts {1, 2, 3}, level 5 gives 3.
  const std::size_t index = static_cast<std::size_t>(std::max(level, 1) - 1);
  return index < counts.size() ? counts[index] : counts.back();
}

// From cohort 2 on, the bought level trails the start level by the table's count. Otherwise it
// stays at 1 until the start level reaches maxSlotCount and then trails by 6: with 8 slots, start
// level 7 buys level 1 and start level 9 buys level 3.
int Gamification::purchaseCardLevel() const {
  const int level = playerStartLevel();
  if (Config::progCohortIndex >= 2) return level - GetCardPurchaseCountMultiplier(level);
  return level < gameSettings().maxSlotCount ? 1 : level - 6;
}

int Gamification::requiredSlotCount() const { return GetCardPurchaseCountMultiplier(playerStartLevel()) + 2; }

// One coefficient step is a factor of a thousand, so a coefficient of 2 divides by 1,000,000.
// purchaseCost() drops the remainder, and canAffordCard() compares that reduced figure with
// gold(), so both must be in the same unit.
std::int64_t Gamification::coefficientDivider() const {
  return static_cast<std::int64_t>(std::pow(10.0f, static_cast<float>(3 * Economy::coefficient())));
}

std::int64_t Gamification::purchaseCost() const { return Economy::purchaseCost / coefficientDivider(); }

bool Gamification::canAffordCard() const { return Economy::gold() >= purchaseCost(); }

int Gamification::slotUnlockCost() const {
  const int open = formation_.openSlotCount();
  if (open < 1) return 0;  // no open slot: log(0) has no value, and the first slot is free anyway
  const float square = static_cast<float>(open) * static_cast<float>(open);
  const auto logarithm =
      static_cast<float>(std::log(static_cast<double>(square)) / std::log(static_cast<double>(2.4f)));
  // Four open slots give a logarithm of about 3.17, so c is 6 + 10 = 16 and d is 8 - 1 = 7; 112 /
  // 10 rounds to 11 and the cost is 110. With one open slot d is 0, so the cost is 0 too.
  const int c = static_cast<int>(std::floor(2.0f * logarithm)) + 10;
  const int d = static_cast<int>(std::ldexp(1.0f, open - 1)) - 1;
  // Rounds to a multiple of ten, with ties to even in the default rounding mode: three open slots
  // give 45, which becomes 40.
  return static_cast<int>(std::nearbyint(static_cast<float>(d * c) / 10.0f)) * 10;
}

int Gamification::emptySlotCount() const { return formation_.CountSlotsHolding(kEmptySlot); }

int Gamification::lockedSlotCount() const { return formation_.CountSlotsHolding(kLockedSlot); }

bool Gamification::didUnlockAllSlots() const {
  // Both tests are needed: a formation may have no locked slot and still be shorter than the
  // maximum.
  return static_cast<int>(formation().size()) >= gameSettings().maxSlotCount && lockedSlotCount() == 0;
}

}  // namespace Quillon
