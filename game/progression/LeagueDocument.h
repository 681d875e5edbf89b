#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/LeaguePlayerData.h"

namespace Quillon {

// The stored text of the league records: the public fields of the league manager in
// declaration order, no whitespace. Reading takes only what the game writes: the shape,
// and every number within its field's type.
struct LeagueDocument {
  int activeLeagueID = 0;
  std::vector<LeaguePlayerData> data;  // as stored, in any order
  bool shallSwitchToNewest = false;

  // None when the text is not such a document, or holds no record.
  static std::optional<LeagueDocument> Parse(std::string_view text);
  std::string ToJson() const;
};

}  // namespace Quillon
