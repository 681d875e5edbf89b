// What the economy prices besides cards: card rewards, environments, and the
// developer console's report of the curve at one purchase count.
#include <bit>
#include <cmath>
#include <string>

#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/merge/FloatText.h"
#include "platform/core/Log.h"

namespace Quillon {

std::vector<int> Economy::cardRewardFormation() {
  std::vector<int> levels;
  const Gamification* game = Gamification::Instance();
  if (!game) return levels;
  const int startLevel = game->playerStartLevel();
  const int purchaseLevel = game->purchaseCardLevel();
  const int emptySlots = game->emptySlotCount();

  if (startLevel >= 30) {
    levels.push_back(startLevel - 2);
  } else {
    // The reward is counted in level-1 cards and paid as at most three cards, each the
    // largest power of two still left, so a value that is not a power of two is split
    // greedily (5 gives a level-3 and a level-1 card) instead of overshooting.
    auto value = static_cast<std::int64_t>(
        std::ceil(std::ldexp(1.0f, startLevel - 1) * game->gameSettings().cardRewardRate));
    for (int card = 0; card < 3 && value > 0; ++card) {
      const int power = std::bit_width(static_cast<std::uint64_t>(value)) - 1;
      if (power + 1 >= purchaseLevel) levels.push_back(power + 1);
      value -= std::int64_t{1} << power;
    }
  }

  if (levels.size() == 1 && levels[0] > purchaseLevel && emptySlots >= 2) {
    const int lower = levels[0] - 1;
    levels = {lower, lower};
  }
  while (static_cast<int>(levels.size()) > emptySlots && !levels.empty()) {
    platform::Log::Info("<color=red>NOT ENOUGH SLOTS!!1 REMOVING ", levels.back(), "</color>");
    levels.pop_back();
  }
  return levels;
}

int Economy::GetEnvironmentPrice(int index) {
  if (index <= 0) return 0;
  const int power = static_cast<int>(std::ceil(static_cast<float>(index + 1) * 0.5f));
  return settings().environmentBasePrice * static_cast<int>(std::ldexp(1.0f, power));
}

std::string Economy::DebuggerLog(int n) {
  const int start = PurchaseClickGroupStart(n);
  const int end = PurchaseClickGroupEnd(n);
  std::string log;
  const auto line = [&log](const char* label, const std::string& value, const char* close = "</color>\n") {
    log += label;
    log += value;
    log += close;
  };
  line("<color=#FF67E7> Level Purchase Count : ", std::to_string(PurchaseClickCountForGroup(n)));
  line("<color=#FF4848> Card Count Factor : ", ShortestFloatText(CardCountFactor(n)));
  line("<color=#0CECDD> Purchase Count Factor : ", std::to_string(PurchaseClickFactor(n)));
  line("<color=#FF4848> Purchase Count Start Group : ", std::to_string(start));
  line("<color=#1CC5DC> Purchase Count End Group : ", std::to_string(end));
  line("<color=#FF005C> Price Multiplier : ", ShortestFloatText(PriceMultiplier(n)));
  line("<color=#0CECDD> Purchase Count Sum For Group : ", std::to_string(end - start + 1), "</color>\n\n");
  line("<color=#FF67E7> Card Count Factor Sum For Group : ", ShortestFloatText(CardCountFactorSumForGroup(n)),
       "</color>\n\n");
  return log;
}

}  // namespace Quillon
