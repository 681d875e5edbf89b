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
