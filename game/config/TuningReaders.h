#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/config/CharacterSettings.h"
#include "game/config/EconomySettings.h"
#include "game/config/GameMetadata.h"
#include "game/config/GameSettings.h"
#include "game/config/Progression.h"
#include "game/config/Sound.h"
#include "game/config/TuningJson.h"

// Readers that turn the authored JSON into records, checking every field on the way.
namespace Quillon::TuningReaders {

inline constexpr std::size_t kCharacterLevels = 30;
inline constexpr std::size_t kGameSettingsRecords = 3;

// Upper bounds of the authored values that size a loop or an allocation, so that a slip
// of the pen (a piece count of 10^8) refuses the file instead of hanging a match or
// exhausting the memory. Each is several times what the shipped data uses.
// Radii: the arena's grid of cells and its chickens grow with the square (60 ships).
inline constexpr float kMaxArenaRadius = 200;
// Durations in seconds: a match runs at least this long before it can end (141 ships).
inline constexpr float kMaxMatchSeconds = 3600;
// Opponents drawn for a match, and on the field at once (40 and 8 ship).
inline constexpr int kMaxParticipants = 100;
// Pieces a defeated character drops, each a physics body (18 ships).
inline constexpr int kMaxPieceCount = 100;
// Slots of the merge board (8 ship).
inline constexpr int kMaxSlotCount = 64;
// Leagues of a progression (50 ship) and days of the daily-reward calendar (28 ship).
inline constexpr std::size_t kMaxLeagues = 1000;
inline constexpr std::size_t kMaxCalendarDays = 366;
// Any other authored list: collectibles, behaviours, sprites, sounds, clips, texts.
inline constexpr std::size_t kMaxListEntries = 256;

// The data folder: parses each file once and keeps it alive while records are read
// from it. A record may be given inline or as the name of a file beside the others.
class TuningFolder {
 public:
  explicit TuningFolder(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }
  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

  JsonNode Document(const std::string& name);
  JsonNode Resolve(const JsonNode& recordOrFileName);

 private:
  struct Parsed {
    std::shared_ptr<const std::string> path;
    std::unique_ptr<nlohmann::ordered_json> json;
  };
  std::string folder_;
  std::map<std::string, Parsed> documents_;
};

// The values of a settings record that its leagues must respect.
struct LeagueRules {
  float deathMatchRadius = 0;
  float areaMinStartRadius = 0;
  float spawnStartTime = 0;
  int deathMatchDuration = 0;
};

CharacterSettings ReadCharacterSettings(const JsonNode& node);
EconomySettings ReadEconomySettings(const JsonNode& node);
LeagueData ReadLeague(const JsonNode& node, const LeagueRules& rules);
Progression ReadProgression(const JsonNode& node, const LeagueRules& rules);
GameMetadata ReadGameMetadata(const JsonNode& node);
GameSettings ReadGameSettings(const JsonNode& node, TuningFolder& folder);
Sound ReadSound(const JsonNode& node);

}  // namespace Quillon::TuningReaders
