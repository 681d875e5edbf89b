/*
 * Classifies a daily reward, works out what it pays, words its labels and turns it into JSON and
 * back. The amounts are not stored in the reward: awardCardLevel and awardValue derive them from
 * the current state of the game passed in, and detailLabel prints their results, so the same
 * reward can show a different figure as the player advances. DailyRewardJson and ParseDailyReward
 * share their key names and number the enumerations alike, so a change to one needs the same
 * change in the other.
 */
#include "game/progression/DailyReward.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/core/Gamification.h"
#include "game/merge/FloatText.h"
#include "game/util/Utilities.h"
#include "platform/core/JsonFile.h"

namespace Quillon {

namespace {
// Compares the enumeration's numbers, both ends included, so the callers depend on the order of
// DailyRewardType; a type inserted in the middle would shift their groups.
bool IsBetween(DailyRewardType type, int low, int high) {
  const int value = static_cast<int>(type);
  return value >= low && value <= high;
}

// Requires an integer within the int range before casting to T; value is left alone on failure.
template <class T>
bool ReadWhole(const nlohmann::ordered_json& object, const char* key, T& value) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return false;
  const std::int64_t number = found->get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
  value = static_cast<T>(number);
  return true;
}
}  // namespace

// MatchGemEarnings through ShieldDuration; cards, chests and the special environment fall outside.
bool DailyReward::isConsumable() const { return IsBetween(type, 4, 8); }

bool DailyReward::doesSupportRV() const {
  return currency != DailyRewardCurrency::AllDay && type != DailyRewardType::SpecialEnvironment;
}

// BonusDuration through ShieldDuration, all of which are consumable too.
bool DailyReward::isBonusDuration() const { return IsBetween(type, 6, 8); }

// A reward counted in levels above the start level never gives less than the card the player could
// buy. With count 3 and start level 5, a purchase level of 6 gives level 8, while a purchase level
// of 10 gives 10. Other rewards give the purchase level itself.
int DailyReward::awardCardLevel(const Gamification& game) const {
  const int purchaseLevel = game.purchaseCardLevel();
  if (currency == DailyRewardCurrency::MaxCardLevel || (rate == 0 && count != 0))
    return std::max(count + game.playerStartLevel(), purchaseLevel);
  return purchaseLevel;
}

// The cast drops the fraction: earnings of 25 at rate 1.5 give 37.5 and pay 37. Types other than
// the two chests have no amount and yield 0.
std::int64_t DailyReward::awardValue(const Gamification& game) const {
  switch (type) {
    case DailyRewardType::GemChest:
      return static_cast<std::int64_t>(static_cast<float>(game.eliminateGemEarning()) * rate);
    case DailyRewardType::GoldChest:
      return static_cast<std::int64_t>(static_cast<float>(game.maxMatchEarning()) * rate);
    default:
      return 0;
  }
}

std::string DailyReward::thumbAwardLabel() const {
  switch (type) {
    case DailyRewardType::CharacterCard:
      return currency == DailyRewardCurrency::PlayerStartLevel ? "Free Cards" : "Free Upgrades";
    case DailyRewardType::GoldChest: return "Free Gold";
    case DailyRewardType::GemChest: return "Free Gems";
    case DailyRewardType::MatchGemEarnings:
    case DailyRewardType::MergeGemEarnings: return "Extra Gems";
    case DailyRewardType::BonusDuration:
    case DailyRewardType::SpeedBoostDuration:
    case DailyRewardType::ShieldDuration: return "Extra Time";
    // None and SpecialEnvironment have no short label.
    default: return "";
  }
}

// The size and color tags are rich-text markup for the text that shows the label, so each opening
// tag needs its closing one in the same string.
std::string DailyReward::detailLabel(const Gamification& game) const {
  const std::string r = ShortestFloatText(rate);
  const std::string n = std::to_string(count);
  switch (type) {
    case DailyRewardType::CharacterCard:
      return "Claim your FREE Card now.\n<size=60><color=#FFD629>Level " + std::to_string(awardCardLevel(game)) +
             " </color></size>";
    case DailyRewardType::GoldChest:
      return "Claim your FREE Gold now.\n<size=60><color=#FFD629>" +
             Utilities::ShortenNumberToThousands(awardValue(game), 0) + " Gold</color></size>";
    case DailyRewardType::GemChest:
      return "Claim your FREE Gems now.\n<size=60><color=#F03FF8>" + std::to_string(awardValue(game)) +
             " Gems</color></size>";
    case DailyRewardType::MatchGemEarnings:
      return r + "x Kill Gem earnings.\n<size=60><color=#F03FF8>For " + n + " Battles</color></size>";
    case DailyRewardType::MergeGemEarnings:
      return r + "x Gem Earnings.\n<size=60><color=#F03FF8>For " + n + " Card Merges</color></size>";
    case DailyRewardType::BonusDuration:
      // The only boost whose text ignores count, since it is worded as lasting the day.
      return r + "x duration for Bonuses.\n<size=60><color=#00D1FF>ALL DAY!!!</color></size>";
    case DailyRewardType::SpeedBoostDuration:
      return r + "x Speed Boost duration.\n<size=60><color=#75E31E>For " + n + " Battles</color></size>";
    case DailyRewardType::ShieldDuration:
      return r + "x Shield duration.\n<size=60><color=#00D1FF>For " + n + " Battles</color></size>";
    case DailyRewardType::SpecialEnvironment:
      return "<size=60><color=#FFD629>SPECIAL\nENVIRONMENT</color></size>";
    case DailyRewardType::None: return "";
  }
  // Reached only by a number outside the enumeration. With no default case, the compiler can warn
  // when a new type lacks its text.
  return "";
}

std::string DailyRewardJson(const DailyReward& reward) {
  nlohmann::ordered_json json;
  json["type"] = static_cast<int>(reward.type);
  json["currency"] = static_cast<int>(reward.currency);
  // Widened to double, which holds every finite float exactly, so the cast in ParseDailyReward
  // gets the same float back.
  json["rate"] = reward.rate;
  json["count"] = reward.count;
  json["claimCount"] = reward.claimCount;
  json["expireTime"] = reward.expireTime;
  return json.dump();
}

// All six keys must be present and well formed; there are no defaults for missing ones.
std::optional<DailyReward> ParseDailyReward(const std::string& text) {
  std::string error;
  const auto json = platform::ParseJson<nlohmann::ordered_json>(text, error);
  if (!error.empty() || !json.is_object()) return std::nullopt;
  DailyReward reward;
  int type = 0;
  int currency = 0;
  // The range is tested while type is still an int, so the later cast yields only declared types.
  if (!ReadWhole(json, "type", type) || type < 0 || type >= kDailyRewardTypeCount) return std::nullopt;
  // 7 is AllDay, the last currency; a new one needs this bound raised or its rewards will not
  // load.
  if (!ReadWhole(json, "currency", currency) || currency < 0 || currency > 7) return std::nullopt;
  const auto rate = json.find("rate");
  // Accepts any JSON number, so a rate written as 3 reads the same as 3.0.
  if (rate == json.end() || !rate->is_number()) return std::nullopt;
  if (!ReadWhole(json, "count", reward.count) || !ReadWhole(json, "claimCount", reward.claimCount) ||
      !ReadWhole(json, "expireTime", reward.expireTime))
    return std::nullopt;
  reward.type = static_cast<DailyRewardType>(type);
  reward.currency = static_cast<DailyRewardCurrency>(currency);
  reward.rate = rate->get<float>();
  return reward;
}

}  // namespace Quillon
