/*
 * Turns authored JSON into the game's configuration records and stops at the first value that
 * breaks a rule. ReadGameSettings drives the largest path: it reads the ring and spawn values,
 * packs them into LeagueRules, and passes those through ReadProgression down to ReadLeague, which
 * checks each league against them. TuningFolder loads records given as file names and owns the
 * parsed documents; the nodes it hands out point into them, so the folder must outlive those
 * nodes. The object readers share one order: open the JsonObject, read the fields, then call
 * WarnAboutUnknownFields, since a field read after that call would be reported as unknown.
 */
#include "game/config/TuningReaders.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "game/config/TuningEnums.h"

namespace Quillon::TuningReaders {

namespace {

using Limits = NumberLimits;
// With this many leagues, the indices from kExpandFirstIndex to kExpandFirstIndex +
// kExpandBlockSize - 1 are all present.
constexpr std::size_t kMinLeagues = Progression::kExpandFirstIndex + Progression::kExpandBlockSize;

// Formats a number for an error message with the stream's default six significant digits, so 60
// prints as "60" and not "60.000000". Two values that differ only beyond the sixth digit print
// alike.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Accepts a bare file name only, because PathOf joins it to the folder without further checks. The
// length test comes first: it demands at least one character before the extension and keeps size()
// - 5 from wrapping around in compare. "a.json" passes; ".json", "sub/a.json" and "a.JSON" do not.
bool IsPlainJsonFileName(const std::string& name) {
  return name.size() > 5 && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.compare(name.size() - 5, 5, ".json") == 0;
}

ProgressionData ReadLevel(const JsonNode& node) {
  const JsonObject level = node.AsObject();
  ProgressionData data;
  data.templateName = level.String("templateName");
  // The name is tested by deriving its display name and refusing an empty result, so this check
  // stays in step with whatever DisplayNameOf accepts.
  if (ProgressionData::DisplayNameOf(data.templateName).empty()) {
    level.Field("templateName")
        .Fail("expected a name of parts separated by \"-\" with a non-empty second part, got \"" +
              data.templateName + "\"");
  }
  data.spriteName = level.String("spriteName");
  data.targetPoint = level.Int("targetPoint", Limits::Positive());
  data.pieceCount = level.Int("pieceCount", Limits::PositiveUpTo(kMaxPieceCount));
  data.characterBoxScale = level.Float("characterBoxScale", Limits::Positive());
  data.characterBoxPos = level.Field("characterBoxPos").AsVec3();
  level.WarnAboutUnknownFields();
  return data;
}

CollectibleData ReadCollectible(const JsonNode& node) {
  const JsonObject object = node.AsObject();
  CollectibleData collectible;
  // A type outside the table fails here, so ReadProgression's later search for a Chicken compares
  // known types only.
  collectible.type = object.Enum("type", TuningEnums::kCollectibleType);
  collectible.templateName = object.String("templateName");
  collectible.point = object.Int("point", Limits::Positive());
  object.WarnAboutUnknownFields();
  return collectible;
}

BehaviourDistribution ReadBehaviour(const JsonNode& node) {
  const JsonObject object = node.AsObject();
  BehaviourDistribution entry;
  entry.behaviour = object.Enum("behaviour", TuningEnums::kEntryBehaviour);
  // A single weight may be zero; ReadProgression checks that the weights of the whole list add up
  // to more than zero.
  entry.weight = object.Float("weight", Limits::NonNegative());
  object.WarnAboutUnknownFields();
  return entry;
}

// Reads the leagues a progression must have, with a minimum count. The optional "all" list goes
// through ReadLeague directly, without that minimum.
std::vector<LeagueData> ReadLeagues(const JsonNode& node, const LeagueRules& rules) {
  std::vector<LeagueData> leagues;
  for (const JsonNode& element : node.AsArray(kMinLeagues, kMaxLeagues)) leagues.push_back(ReadLeague(element, rules));
  return leagues;
}

// Checks one entry by itself. Whether the entries together cover every achievement type is decided
// in ReadGameMetadata, once the list is complete.
AchievementMeta ReadAchievementMeta(const JsonNode& node) {
  const JsonObject object = node.AsObject();
  AchievementMeta meta;
  meta.type = object.Enum("type", TuningEnums::kAchievementType);
  meta.title = object.String("title");
  meta.icon = object.String("icon");
  meta.earning = object.String("earning");
  object.WarnAboutUnknownFields();
  return meta;
}

// When claimCount or expireTime is left out, the record keeps the value a new DailyReward starts
// with. When given, each must be zero or more, like count.
DailyReward ReadDailyReward(const JsonNode& node) {
  const JsonObject object = node.AsObject();
  DailyReward reward;
  reward.type = object.Enum("type", TuningEnums::kDailyRewardType);
  reward.currency = object.Enum("currency", TuningEnums::kDailyRewardCurrency);
  reward.rate = object.Float("rate", Limits::NonNegative());
  reward.count = object.Int("count", Limits::NonNegative());
  // Filled in when a day is claimed; the calendar leaves them out.
  if (const auto claimCount = object.OptionalField("claimCount"))
    reward.claimCount = claimCount->AsInt(Limits::NonNegative());
  if (const auto expireTime = object.OptionalField("expireTime"))
    reward.expireTime = expireTime->AsInt(Limits::NonNegative());
  object.WarnAboutUnknownFields();
  return reward;
}

// Supplies the icon for a reward type. ReadGameMetadata later looks up each calendar day's type
// among these entries, so a type used by several days needs only one sprite.
DailyRewardSprite ReadDailyRewardSprite(const JsonNode& node) {
  const JsonObject object = node.AsObject();
  DailyRewardSprite sprite;
  sprite.type = object.Enum("type", TuningEnums::kDailyRewardType);
  sprite.icon = object.String("icon");
  object.WarnAboutUnknownFields();
  return sprite;
}

// The empty test must precede front(), which has no meaning on an empty string. Comparing against
// character ranges keeps the result independent of the locale. "step-2" passes; "-step", "Step",
// "step_2" and "step.wav" do not.
bool IsClipName(const std::string& name) {
  return !name.empty() && name.front() != '-' && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

}  // namespace

// Returns the root node of a file, parsing it on the first request and reusing the result for
// later requests under the same name. The JSON sits behind a unique_ptr, so its address stays the
// same when Parsed moves into the map, and nodes holding a pointer to it remain valid as more
// files are added.
JsonNode TuningFolder::Document(const std::string& name) {
  auto found = documents_.find(name);
  if (found == documents_.end()) {
    // The entry is completed before it is stored. If ParseJsonFile throws, documents_ is unchanged
    // and a later request tries the file again.
    Parsed parsed;
    parsed.path = std::make_shared<const std::string>(PathOf(name));
    parsed.json = std::make_unique<nlohmann::ordered_json>(ParseJsonFile(*parsed.path));
    found = documents_.emplace(name, std::move(parsed)).first;
  }
  return JsonNode(*found->second.json, found->second.path, "");
}

// An inline object comes back unchanged, while a file name leads to that file's root, so later
// complaints name the file that really holds the value. The root of a loaded file is not checked
// to be an object here; the reader's AsObject does that.
JsonNode TuningFolder::Resolve(const JsonNode& recordOrFileName) {
  if (recordOrFileName.json().is_object()) return recordOrFileName;
  if (recordOrFileName.json().is_string()) {
    const std::string name = recordOrFileName.json().get<std::string>();
    if (IsPlainJsonFileName(name)) {
      try {
        return Document(name);
      } catch (const TuningDataError& error) {
        // Reports a load failure at the place that names the file, with the original message as
        // the problem, so both ends of the reference are visible. This covers loading only: field
        // errors arise after Resolve has returned and carry the loaded file's own place.
        recordOrFileName.Fail(error.what());
      }
    }
  }
  // Reached by numbers, arrays, booleans and null, and by strings that IsPlainJsonFileName
  // refuses. Fail does not return, so no value is needed after it.
  recordOrFileName.Fail("expected an object or the name of a .json file of the data folder, got " +
                        recordOrFileName.json().dump());
}

CharacterSettings ReadCharacterSettings(const JsonNode& node) {
  const JsonObject object = node.AsObject();
  CharacterSettings settings;
  settings.characterVelocity = object.Float("characterVelocity", Limits::Positive());
  // The flags exclude the low bound and include the high one: 0 is refused and 1 accepted, the
  // same span as PositiveUpTo(1).
  settings.characterRotationSpeed = object.Float("characterRotationSpeed", Limits{0, 1, true, false});
  settings.collectibleVelocityMultiplier = object.Float("collectibleVelocityMultiplier", Limits::Positive());
  settings.spawnRange = object.Float("spawnRange", Limits::Positive());
  settings.enemyRemoveRangeMultiplier = object.Float("enemyRemoveRangeMultiplier", Limits::AtLeast(1));
  settings.enemyInitialChaseDuration = object.Float("enemyInitialChaseDuration", Limits::Positive());
  settings.enemyMaxChaseDuration = object.Float("enemyMaxChaseDuration", Limits::Positive());
  settings.enemyStopChaseRange = object.Float("enemyStopChaseRange", Limits::Positive());
  settings.maxConcurrentEnemies = object.Int("maxConcurrentEnemies", Limits::PositiveUpTo(kMaxParticipants));
  settings.enemyRemoveCheckRadius = object.Float("enemyRemoveCheckRadius", Limits::Positive());
  // A chase slows by this factor every physics step, so it must lie in (0, 1].
  settings.chaseVelocityDecrement = object.Float("chaseVelocityDecrement", Limits{0, 1, true, false});
  settings.minChaseVelocityMultiplier = object.Float("minChaseVelocityMultiplier", Limits{0, 1, true, false});
  settings.speedBoost = object.Float("speedBoost", Limits::AtLeast(1));
  settings.speedBoostDuration = object.Float("speedBoostDuration", Limits::Positive());
  settings.shieldDuration = object.Float("shieldDuration", Limits::Positive());
  object.WarnAboutUnknownFields();
  return settings;
}

EconomySettings ReadEconomySettings(const JsonNode& node) {
  const JsonObject object = node.AsObject();
  EconomySettings economy;
  economy.baseCost = object.Int("baseCost", Limits::Positive());
  // Above leaves out its bound, so a factor of exactly 1 is refused while 1.1 is accepted.
  economy.incFactor = object.Float("incFactor", Limits::Above(1));
  // The card count factor takes a logarithm to this base.
  economy.cardFactor = object.Int("cardFactor", Limits::AtLeast(2));
  economy.priceMultiplierConstant = object.Float("priceMultiplierConstant", Limits::Positive());
  // Level starts at or above the limit refer to level 7, so a limit of 7 or less never ends.
  economy.purchaseCountIncreaseLimit = object.Int("purchaseCountIncreaseLimit", Limits::AtLeast(8));
  economy.repeatingLevel = object.Int("repeatingLevel", Limits::Positive());
  economy.constantPriceStartLevel = object.Int("constantPriceStartLevel", Limits::Positive());
  economy.constantPricestartClickCount = object.Int("constantPricestartClickCount", Limits::Positive());
  // Equal minimum and maximum counts demand exactly two entries, which makes the indices 0 and 1
  // below valid.
  economy.constantEarningRatioRange = object.Floats("constantEarningRatioRange", 2, 2, Limits::Positive());
  // This pair runs from high to low, the reverse of earningSliceRange in ReadGameSettings. [0.9,
  // 0.5] and an equal pair pass; [0.5, 0.9] fails.
  if (economy.constantEarningRatioRange[0] < economy.constantEarningRatioRange[1]) {
    object.Field("constantEarningRatioRange")
        .Fail("expected the upper bound first, got " +
              object.Field("constantEarningRatioRange").json().dump());
  }
  economy.constantEarningRatioDecrement =
      object.Float("constantEarningRatioDecrement", Limits::NonNegative());
  economy.maxEliminateGemEarning = object.Int("maxEliminateGemEarning", Limits::Positive());
  economy.prevLeagueMaxEliminateGemEarning =
      object.Int("prevLeagueMaxEliminateGemEarning", Limits::Positive());
  economy.environmentBasePrice = object.Int("environmentBasePrice", Limits::Positive());
  economy.model = object.Enum("model", TuningEnums::kEconomyModel);
  economy.tutorialStepGoldAward = object.Int64("tutorialStepGoldAward", Limits::NonNegative());
  object.WarnAboutUnknownFields();
  return economy;
}

// The rules must already hold the settings' final values, as each comparison here is made once,
// while the league is read.
LeagueData ReadLeague(const JsonNode& node, const LeagueRules& rules) {
  const JsonObject object = node.AsObject();
  LeagueData league;
  // The general span comes first, then two stricter bounds from the rules. With a deathMatchRadius
  // of 10 and an areaMinStartRadius of 30, a start radius of 29 passes, 28 fails the second check
  // and 10 fails the first.
  league.areaStartRadius = object.Float("areaStartRadius", Limits::PositiveUpTo(kMaxArenaRadius));
  // The ring must have room to close before the death match.
  if (!(league.areaStartRadius > rules.deathMatchRadius)) {
    object.Field("areaStartRadius")
        .Fail("expected more than the settings' deathMatchRadius (" + Number(rules.deathMatchRadius) +
              "), got " + Number(league.areaStartRadius));
  }
  // The bonus count takes the logarithm of (start radius - areaMinStartRadius + 2).
  if (league.areaStartRadius < rules.areaMinStartRadius - 1) {
    // At the lowest radius allowed the logarithm's argument is 1 and its result 0. A smaller
    // radius would make the result negative, and from two below the minimum there would be no
    // logarithm at all.
    object.Field("areaStartRadius")
        .Fail("expected at least the settings' areaMinStartRadius - 1 (" +
              Number(rules.areaMinStartRadius - 1) + "), got " + Number(league.areaStartRadius));
  }
  league.matchDuration = object.Float("matchDuration", Limits::PositiveUpTo(kMaxMatchSeconds));
  // The match must outlast the spawn delay and the death match together. A spawnStartTime of 3 and
  // a deathMatchDuration of 30 give 33: a match of 33 seconds is refused and one of 34 accepted.
  const float leastDuration = rules.spawnStartTime + static_cast<float>(rules.deathMatchDuration);
  if (!(league.matchDuration > leastDuration)) {
    object.Field("matchDuration")
        .Fail("expected more than " + Number(leastDuration) +
              " (the settings' spawnStartTime + deathMatchDuration), got " + Number(league.matchDuration));
  }
  league.difficulty = object.Float("difficulty", Limits::Between(0, 1));
  // Wider than the ladder of levels changes nothing: every drawn level is clamped to it.
  league.weakRange = object.Int("weakRange", Limits::Between(1, kCharacterLevels));
  league.strongerRange = object.Int("strongerRange", Limits::Between(1, kCharacterLevels));
  // Only the upper end is limited here, so zero and negative values are accepted, unlike the field
  // of the same name in ReadCharacterSettings.
  league.chaseVelocityDecrement = object.Float("chaseVelocityDecrement", Limits::AtMost(1));
  object.WarnAboutUnknownFields();
  return league;
}

Progression ReadProgression(const JsonNode& node, const LeagueRules& rules) {
  const JsonObject object = node.AsObject();
  Progression progression;
  progression.characterPiecePoint = object.Int("characterPiecePoint", Limits::Positive());
  // The list must have exactly kCharacterLevels entries, and their order in the file becomes their
  // index in data.
  for (const JsonNode& level : object.Field("data").AsArray(kCharacterLevels, kCharacterLevels)) {
    progression.data.push_back(ReadLevel(level));
  }
  for (const JsonNode& collectible : object.Field("collectibleSet").AsArray(1, kMaxListEntries)) {
    progression.collectibleSet.push_back(ReadCollectible(collectible));
  }
  // Every collectible the field places is a Chicken.
  if (std::none_of(progression.collectibleSet.begin(), progression.collectibleSet.end(),
                   [](const CollectibleData& c) { return c.type == CollectibleType::Chicken; })) {
    object.Field("collectibleSet").Fail("expected an entry of type Chicken");
  }
  float totalWeight = 0;
  for (const JsonNode& entry : object.Field("behaviourDistribution").AsArray(1, kMaxListEntries)) {
    progression.behaviourDistribution.push_back(ReadBehaviour(entry));
    totalWeight += progression.behaviourDistribution.back().weight;
  }
  // Weights of 0 and 0 are refused, while 0 and 2 pass. With a sum of zero, no entry could be
  // drawn by its weight.
  if (!(totalWeight > 0)) object.Field("behaviourDistribution").Fail("expected weights with a positive sum");
  progression.leagues = ReadLeagues(object.Field("leagues"), rules);
  // The editor's Expand output; the game never reads it, so it may be left out.
  if (const auto all = object.OptionalField("all")) {
    // These entries face the same checks as the real leagues, so a bad one refuses the file even
    // though the list is optional. An empty list is accepted.
    for (const JsonNode& league : all->AsArray(0, kMaxLeagues)) progression.all.push_back(ReadLeague(league, rules));
  }
  object.WarnAboutUnknownFields();
  return progression;
}

// Each list is read in full before it is searched: achievements are checked for coverage, then
// rewards are matched against the sprites. A reward cannot be checked while it is read, because
// its sprite comes from a different list.
GameMetadata ReadGameMetadata(const JsonNode& node) {
  const JsonObject object = node.AsObject();
  GameMetadata metadata;
  const JsonNode metas = object.Field("achievementsMeta");
  // The minimum count rejects lists that are too short to cover every type. A list with one type
  // twice and another absent can still be long enough, which is why the loop below looks up each
  // type in turn.
  for (const JsonNode& meta : metas.AsArray(TuningEnums::kAchievementType.size(), kMaxListEntries)) {
    metadata.achievementsMeta.push_back(ReadAchievementMeta(meta));
  }
  for (const auto& type : TuningEnums::kAchievementType) {
    // A result of type None is taken to mean that no entry matched. The failure is placed on the
    // list as a whole, since no single entry is to blame.
    if (metadata.GetAchievementMeta(type.value).type == AchievementType::None) {
      metas.Fail(std::string("expected an entry of type ") + type.name);
    }
  }
  const JsonNode rewards = object.Field("rewards");
  for (const JsonNode& reward : rewards.AsArray(1, kMaxCalendarDays))
    metadata.rewards.push_back(ReadDailyReward(reward));
  for (const JsonNode& sprite : object.Field("dailyRewardSprites").AsArray(1, kMaxListEntries)) {
    metadata.dailyRewardSprites.push_back(ReadDailyRewardSprite(sprite));
  }
  // The loop counts by index because rewards holds one record for each JSON entry in the same
  // order. The index of a record without an icon therefore finds its place in the file for the
  // message.
  for (std::size_t day = 0; day < metadata.rewards.size(); ++day) {
    if (metadata.GetDailyRewardIcon(metadata.rewards[day].type).empty()) {
      rewards.Element(day).Member("type").Fail("expected a type with an icon in dailyRewardSprites, got " +
                                               rewards.Element(day).Member("type").json().dump());
    }
  }
  object.WarnAboutUnknownFields();
  return metadata;
}

// The folder is passed by non-const reference because resolving a name may load a file into it.
// Progressions and metadata may be given as file names; economy and characterSettings must be
// written inline.
GameSettings ReadGameSettings(const JsonNode& node, TuningFolder& folder) {
  const JsonObject object = node.AsObject();
  GameSettings settings;
  // The ring and spawn values first: the leagues are checked against them.
  const Limits radius = Limits::PositiveUpTo(kMaxArenaRadius);
  settings.areaMaxStartRadius = object.Float("areaMaxStartRadius", radius);
  settings.areaMinStartRadius = object.Float("areaMinStartRadius", radius);
  settings.areaMinRadius = object.Float("areaMinRadius", radius);
  settings.spawnMinRadius = object.Float("spawnMinRadius", radius);
  settings.battleRoyaleVisibilityRadius = object.Float("battleRoyaleVisibilityRadius", radius);
  // The death match starts when the ring closes to this radius, so it must not lie
  // inside the smallest ring.
  settings.deathMatchRadius =
      object.Float("deathMatchRadius", Limits::Between(settings.areaMinRadius, kMaxArenaRadius));
  settings.deathMatchDuration = object.Int("deathMatchDuration", Limits::PositiveUpTo(kMaxMatchSeconds));
  settings.spawnStartTime = object.Float("spawnStartTime", Limits::Between(0, kMaxMatchSeconds));

  // The values are matched to LeagueRules by position. The first three are all floats, so swapping
  // two of them would still compile and would check the leagues against the wrong limits.
  const LeagueRules rules{settings.deathMatchRadius, settings.areaMinStartRadius, settings.spawnStartTime,
                          settings.deathMatchDuration};
  // Each progression is resolved separately. Two entries naming the same file share its parsed
  // document but still produce two records.
  for (const JsonNode& progression : object.Field("progressions").AsArray(2, kMaxListEntries)) {
    settings.progressions.push_back(ReadProgression(folder.Resolve(progression), rules));
  }
  settings.economy = ReadEconomySettings(object.Field("economy"));
  settings.metadata = ReadGameMetadata(folder.Resolve(object.Field("metadata")));
  // Exactly two records are required, and they keep the order of the file.
  for (const JsonNode& character : object.Field("characterSettings").AsArray(2, 2)) {
    settings.characterSettings.push_back(ReadCharacterSettings(character));
  }
  settings.tutorialPlayerRadiusLimits = object.Floats("tutorialPlayerRadiusLimits", 4, 4, Limits::Positive());
  settings.collectibleFillRate = object.Float("collectibleFillRate", Limits{0, 1, true, false});
  // This is the mirror of the span above: 0 is accepted and 1 refused.
  settings.fakeEnemyRate = object.Float("fakeEnemyRate", Limits{0, 1, false, true});
  settings.minParticipantCount = object.Int("minParticipantCount", Limits::Between(2, kMaxParticipants));
  // The lower bound is the minimum just read, so that field has to be read first. With a minimum
  // of 8, the maximum may be 8 to kMaxParticipants; equal values are accepted.
  settings.maxParticipantCount =
      object.Int("maxParticipantCount", Limits::Between(settings.minParticipantCount, kMaxParticipants));
  settings.postEliminationMatchTime = object.Float("postEliminationMatchTime", Limits::Between(0, kMaxMatchSeconds));
  settings.maxSlotCount = object.Int("maxSlotCount", Limits::Between(3, kMaxSlotCount));
  settings.mergeGemEarning = object.Int("mergeGemEarning", Limits::NonNegative());
  settings.earningSliceRange = object.Floats("earningSliceRange", 2, 2, Limits::Between(0, 1));
  // Here the lower bound comes first: [0.2, 0.6] and an equal pair pass, [0.6, 0.2] fails.
  if (settings.earningSliceRange[0] > settings.earningSliceRange[1]) {
    object.Field("earningSliceRange")
        .Fail("expected the lower bound first, got " + object.Field("earningSliceRange").json().dump());
  }
  settings.earningSliceSize = object.Float("earningSliceSize", Limits{0, 1, true, false});
  // The three entries here and in medalRubyRates go with the upper limit of 3 on
  // leagueFinishRanking below, so a change to the number of medal places must touch all of them.
  settings.medalMultipliers = object.Floats("medalMultipliers", 3, 3, Limits::AtLeast(1));
  settings.medalRubyRates = object.Ints("medalRubyRates", 3, 3, Limits::NonNegative());
  settings.gemEarningMultipliers = object.Ints("gemEarningMultipliers", 2, 2, Limits::Positive());
  settings.cardRewardRate = object.Float("cardRewardRate", Limits::Positive());
  // Medals exist for the first three places only.
  settings.leagueFinishRanking = object.Int("leagueFinishRanking", Limits::Between(1, 3));
  settings.unlockSlotsWithRV = object.Bool("unlockSlotsWithRV");
  settings.autoMergeRVAward = object.Int("autoMergeRVAward", Limits::NonNegative());
  // A gift of no credits would never land its parcels: each gift is at least one.
  settings.autoMergeInitialGift = object.Int("autoMergeInitialGift", Limits::Positive());
  settings.autoMergePlayerLevelGift = object.Int("autoMergePlayerLevelGift", Limits::Positive());
  settings.interstitialFreq = object.Float("interstitialFreq", Limits::Positive());
  settings.interstitialStartMatchCount = object.Float("interstitialStartMatchCount", Limits::NonNegative());
  settings.ratingShowFreq = object.Int("ratingShowFreq", Limits::Between(0, 9));
  settings.specialOfferTimeLimit = object.Int("specialOfferTimeLimit", Limits::Positive());
  settings.specialOfferMatchLimit = object.Int("specialOfferMatchLimit", Limits::Positive());
  settings.specialOfferGoldMultiplier = object.Int("specialOfferGoldMultiplier", Limits::Positive());
  object.WarnAboutUnknownFields();
  // Called on the record after all its fields are read, so whatever it builds can draw on complete
  // progressions. Moving it above those reads would have it work on an unfinished record.
  settings.BuildCollectibleLib();
  return settings;
}

// A sound needs at least one clip, so code that picks from clips never meets an empty list from
// this reader.
Sound ReadSound(const JsonNode& node) {
  const JsonObject object = node.AsObject();
  Sound sound;
  sound.soundType = object.Enum("soundType", TuningEnums::kSoundEventType);
  for (const JsonNode& clip : object.Field("clips").AsArray(1, kMaxListEntries)) {
    sound.clips.push_back(clip.AsString());
    // The clip is already in the list when it is tested. That does no harm, because Fail does not
    // return and the unfinished local record is never handed out.
    if (!IsClipName(sound.clips.back())) {
      clip.Fail("expected a clip name of lower-case letters, digits and \"-\", got " + clip.json().dump());
    }
  }
  object.WarnAboutUnknownFields();
  return sound;
}

}  // namespace Quillon::TuningReaders
