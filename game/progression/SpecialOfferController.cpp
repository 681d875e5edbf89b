/*
 * Rations the offers by two marks, a time and a match count, held in state_ and mirrored in
 * PlayerPrefs under two keys. Init has to run first to load them; shallShowSpecialOffer then
 * measures how far each mark lies behind, and SetOffered or SetDeclined moves both. Limits,
 * multiplier and counts come from the game state, and the code falls back to fixed answers while
 * there is none.
 */
#include "game/progression/SpecialOfferController.h"

#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/services/RewardVideo.h"
#include "game/util/Utilities.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreTransaction.h"

namespace Quillon {

using platform::PlayerPrefs;

namespace {
const char* kLastTimeKey = "SpecialOfferLastTime";
const char* kLastMatchKey = "SpecialOfferLastMatch";

int MatchCount() { return Game() ? Game()->matchCount() : 0; }
const GameSettings* Settings() { return Game() ? &Game()->gameSettings() : nullptr; }

// Both marks move together, stored as one.
void MarkOffer(int time, int match) {
  platform::StoreTransaction transaction;
  SpecialOfferController::setLastOfferTime(time);
  SpecialOfferController::setLastOfferMatch(match);
  transaction.Commit();
}
}  // namespace

void SpecialOfferController::setLastOfferTime(int value) {
  state_.lastOfferTime = value;
  PlayerPrefs::SetInt(kLastTimeKey, value);
}

void SpecialOfferController::setLastOfferMatch(int value) {
  state_.lastOfferMatch = value;
  PlayerPrefs::SetInt(kLastMatchKey, value);
}

bool SpecialOfferController::isEnabled() { return Economy::model() == EconomyModel::Constant; }

bool SpecialOfferController::timeLimitDidPass() {
  const GameSettings* settings = Settings();
  if (!settings) return false;
  // Without network time the clock reads 0, which no mark is behind: only matches count then.
  return static_cast<std::int64_t>(Utilities::liveTime()) - state_.lastOfferTime >= settings->specialOfferTimeLimit;
}

bool SpecialOfferController::matchLimitDidPass() {
  const GameSettings* settings = Settings();
  if (!settings) return false;
  // After SetDeclined the mark can lie ahead of the count; the difference is then negative and the
  // test fails. Widening to 64 bits keeps the subtraction from overflowing.
  return static_cast<std::int64_t>(MatchCount()) - state_.lastOfferMatch >= settings->specialOfferMatchLimit;
}

bool SpecialOfferController::limitsFulfilled() { return matchLimitDidPass() || timeLimitDidPass(); }

bool SpecialOfferController::shallShowSpecialOffer() {
  if (!isEnabled()) return false;
  if (!(specialOfferCPMFloor > 0 && specialOfferCPMFloor <= RewardVideo::loadedCPM)) return false;
  return limitsFulfilled();
}

std::int64_t SpecialOfferController::RoundUpToThousands(std::int64_t amount) {
  constexpr std::int64_t kStep = 1000;
  // 12,300 becomes (12 + 1) * 1000 = 13,000; 12,000, zero and negative amounts come back
  // unchanged.
  if (amount <= 0 || amount % kStep == 0) return amount;
  return (amount / kStep + 1) * kStep;
}

std::int64_t SpecialOfferController::specialOfferGoldAmount() {
  const Gamification* game = Game();
  const std::int64_t cap = game ? game->maxMatchEarning() : Economy::maxMatchEarning;
  const GameSettings* settings = Settings();
  return RoundUpToThousands(cap * (settings ? settings->specialOfferGoldMultiplier : 0));
}

void SpecialOfferController::Init() {
  const int time = PlayerPrefs::HasKey(kLastTimeKey) ? PlayerPrefs::GetInt(kLastTimeKey) : Config::installTime;
  const int match = PlayerPrefs::HasKey(kLastMatchKey) ? PlayerPrefs::GetInt(kLastMatchKey) : MatchCount();
  // Storing the defaults pins them, so the next start counts from the same marks and not from its
  // own match count.
  MarkOffer(time, match);
}

SpecialOfferType SpecialOfferController::GetOfferType() {
  Gamification* game = Game();
  if (!game) return SpecialOfferType::GoldPack;
  const int count = game->specialOfferCount() + 1;
  // The count is stored before the choice, so each call uses up a turn: after two counted offers
  // the next call makes it 3 and may give Environment.
  game->setSpecialOfferCount(count);
  if (game->didUnlockAllEnvironments() || count % 3 != 0) return SpecialOfferType::GoldPack;
  return SpecialOfferType::Environment;
}

void SpecialOfferController::SetOffered() { MarkOffer(Utilities::liveTime(), MatchCount()); }

void SpecialOfferController::SetDeclined() {
  const GameSettings* settings = Settings();
  // With a limit of 3 and 10 matches played the mark becomes 13, and the match test passes at 16.
  MarkOffer(Utilities::liveTime(), MatchCount() + (settings ? settings->specialOfferMatchLimit : 0));
}

}  // namespace Quillon
