// The character settings a player plays with follow the chase cohort, which the game
// state assigns; kept apart from the record's other code so that the data loader stands
// on its own (the fuzz targets link it without the game state).
#include "game/config/GameSettings.h"

#include "game/config/Config.h"

namespace Quillon {

const CharacterSettings& GameSettings::character() const {
  static const CharacterSettings none;
  if (characterSettings.empty()) return none;
  const std::size_t index = (Config::isEasyChase() && characterSettings.size() > 1) ? 1 : 0;
  return characterSettings[index];
}

}  // namespace Quillon
