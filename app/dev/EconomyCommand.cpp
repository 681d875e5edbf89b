// stompfest-dev economy: step the card price curve, print the developer console's
// report of one purchase count, and simulate matches against the curve so a designer
// can see how prices, the earning cap and the start level move. Nothing here touches
// the player's profile: the store is an in-memory one.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dev/DevCommands.h"
#include "game/config/TuningData.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/merge/FloatText.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/PlayerPrefs.h"

namespace stompfest::dev {

namespace {
using Quillon::Economy;
using Quillon::EconomyModel;
using Quillon::EconomySettings;
using Quillon::Gamification;

// The keys are the spellings accepted by --model. Both commands look them up with at(), which
// throws on an unknown name, so the option check in AddEconomyCommand must list the same names.
const std::map<std::string, EconomyModel> kModels = {
    {"Default", EconomyModel::Default}, {"Constant", EconomyModel::Constant}, {"Minified", EconomyModel::Minified}};

// Finds the name by value. The returned pointer refers to a key of kModels, which lives as long as
// the program; a value not in the map reads as Default.
const char* ModelName(EconomyModel model) {
  for (const auto& [name, value] : kModels)
    if (value == model) return name.c_str();
  return "Default";
}

// How often a player of each kind places where: rank = 1 + floor(P * u^k), u uniform.
// A larger k pulls the finishes towards the podium.
const std::map<std::string, double> kRankingSkew = {{"weak", 0.6}, {"average", 1.0}, {"good", 1.8}, {"winner", 4.0}};

// Settings of the table command. The range from..to includes both ends.
struct EconomyOptions {
  std::string model = "Default";
  int startLevel = 1;
  int from = 1;
  int to = 20;
  bool json = false;
  // 0 means no report was asked for; the option itself accepts positive counts only.
  int debugger = 0;
};

struct SimulateOptions {
  std::string model = "Default";
  int matches = 100;
  std::string ranking = "average";
  int participants = 12;
  // The same seed repeats the same series of finishes, so two runs can be compared with just one
  // setting changed.
  unsigned seed = 1;
  // Empty means a name built from the model, such as economy-Default.
  std::string out;
};

// Floats as the authored text reads them (1.1, not 1.100000023841858).
double Plain(float value) { return std::stod(Quillon::ShortestFloatText(value)); }

// An ordered object keeps the keys in the order written here, where plain json would sort them.
// Float fields go through Plain; the others are written as they are.
nlohmann::ordered_json SettingsJson(const EconomySettings& s) {
  nlohmann::ordered_json range = nlohmann::ordered_json::array();
  for (const float bound : s.constantEarningRatioRange) range.push_back(Plain(bound));
  return {{"baseCost", s.baseCost},
          {"incFactor", Plain(s.incFactor)},
          {"cardFactor", s.cardFactor},
          {"priceMultiplierConstant", Plain(s.priceMultiplierConstant)},
          {"purchaseCountIncreaseLimit", s.purchaseCountIncreaseLimit},
          {"repeatingLevel", s.repeatingLevel},
          {"constantPriceStartLevel", s.constantPriceStartLevel},
          {"constantPricestartClickCount", s.constantPricestartClickCount},
          {"constantEarningRatioRange", range},
          {"constantEarningRatioDecrement", Plain(s.constantEarningRatioDecrement)},
          {"maxEliminateGemEarning", s.maxEliminateGemEarning},
          {"prevLeagueMaxEliminateGemEarning", s.prevLeagueMaxEliminateGemEarning},
          {"environmentBasePrice", s.environmentBasePrice},
          {"model", ModelName(s.model)},
          {"tutorialStepGoldAward", s.tutorialStepGoldAward}};
}

// The authored data, or a message on stderr when it does not load.
bool LoadData(Quillon::TuningData& data) {
  // Loading reports trouble by throwing. The exception ends here, so both commands can turn it
  // into exit code 1.
  try {
    data = Quillon::TuningData::Load(platform::Paths::DataDir());
    return true;
  } catch (const std::exception& error) {
    std::cerr << "stompfest-dev economy: " << error.what() << "\n";
    return false;
  }
}

// Returns the first record that uses the model, or null after printing a message. The pointer
// leads into data, so data must outlive it and its list must not change meanwhile.
const Quillon::GameSettings* SettingsFor(const Quillon::TuningData& data, EconomyModel model) {
  for (const Quillon::GameSettings& settings : data.gameSettingsLib)
    if (settings.economy.model == model) return &settings;
  std::cerr << "stompfest-dev economy: no authored settings use the " << ModelName(model) << " model\n";
  return nullptr;
}

// Drops everything from '<' through the next '>': "<b>10</b> gold" becomes "10 gold". A '>'
// outside a tag is kept, while a '<' that is never closed swallows the rest of the text.
std::string WithoutTags(const std::string& text) {
  std::string plain;
  bool inTag = false;
  for (const char c : text) {
    if (c == '<') inTag = true;
    if (!inTag) plain += c;
    if (c == '>') inTag = false;
  }
  return plain;
}

int RunStep(const EconomyOptions& options) {
  Quillon::TuningData data;
  if (!LoadData(data)) return 1;
  const Quillon::GameSettings* settings = SettingsFor(data, kModels.at(options.model));
  if (!settings) return 1;
  // The in-memory store goes in before Economy is first touched, so nothing from this run is kept
  // in a saved profile. The overrides come after the reset and before any price is read.
  platform::PlayerPrefs::OpenInMemory();
  Economy::Reset();
  Economy::OverrideSettings(settings->economy);
  Economy::OverrideStartLevel(options.startLevel);

  // The report replaces the table, so --from, --to and --json play no part when it is asked for.
  if (options.debugger > 0) {
    std::cout << WithoutTags(Economy::DebuggerLog(options.debugger));
    return 0;
  }
  // Equal bounds are valid and print a single row.
  if (options.from > options.to) {
    std::cerr << "stompfest-dev economy: --from " << options.from << " is past --to " << options.to << "\n";
    return 1;
  }
  if (options.json) {
    // The settings go out first on a line of their own. dump() without an indent adds no line
    // breaks, so a reader can parse the output line by line.
    const nlohmann::ordered_json head = {
        {"settings", SettingsJson(settings->economy)}, {"model", options.model}, {"startLevel", options.startLevel}};
    std::cout << head.dump() << "\n";
  } else {
    // The column widths 14, 22, 22 and 13 are repeated in the row output below; change both
    // together or the headings drift off their columns.
    std::cout << "model " << options.model << ", start level " << options.startLevel << "\n"
              << std::setw(14) << "purchaseCount" << std::setw(22) << "purchaseCost" << std::setw(22)
              << "maxMatchEarning" << std::setw(13) << "coefficient" << "\n";
  }
  for (int n = options.from; n <= options.to; ++n) {
    // Must come before the reads below: purchaseCost and maxMatchEarning are plain values, and the
    // row depends on the count having been set first.
    Economy::setPurchaseCount(n);
    if (options.json) {
      const nlohmann::ordered_json row = {{"purchaseCount", n},
                                          {"purchaseCost", Economy::purchaseCost},
                                          {"maxMatchEarning", Economy::maxMatchEarning},
                                          {"coefficient", Economy::coefficient()}};
      std::cout << row.dump() << "\n";
    } else {
      std::cout << std::setw(14) << n << std::setw(22) << Economy::purchaseCost << std::setw(22)
                << Economy::maxMatchEarning << std::setw(13) << Economy::coefficient() << "\n";
    }
  }
  Economy::Reset();
  return 0;
}

// ---- simulation ----

struct MatchRow {
  int match = 0;
  int ranking = 0;
  std::int64_t earning = 0;
  // Gold left after the match's purchases, not the amount held when it began.
  std::int64_t gold = 0;
  int cardsBought = 0;
  int purchaseCount = 0;
  int startLevel = 0;
  // This price and the cap below are read at the start of the match, while gold, purchase count,
  // start level and coefficient are read after buying. A row therefore shows the price the player
  // faced before its own purchases raised the count.
  std::int64_t purchaseCost = 0;     // raw, before the coefficient's scale
  std::int64_t maxMatchEarning = 0;  // raw
  int coefficient = 0;
};

// Merges equal cards, highest first, until no two are equal.
void MergeGreedily(Gamification& game) {
  // One merge can make the next possible, so the board is read afresh on each pass. From {1, 1, 2}
  // the two 1s become a 2, that pairs with the other 2, and the result is a single 3. Each merge
  // leaves one card fewer, so the loop ends.
  for (;;) {
    std::vector<int> slots = game.formation();
    int first = -1;
    int second = -1;
    for (int i = 0; i < static_cast<int>(slots.size()) && second < 0; ++i) {
      // Zero marks an empty slot; without this check two empty slots would count as a pair.
      if (slots[static_cast<std::size_t>(i)] <= 0) continue;
      for (int j = i + 1; j < static_cast<int>(slots.size()); ++j) {
        if (slots[static_cast<std::size_t>(j)] != slots[static_cast<std::size_t>(i)]) continue;
        if (first < 0 || slots[static_cast<std::size_t>(i)] > slots[static_cast<std::size_t>(first)]) {
          first = i;
          second = j;
        }
        break;
      }
    }
    if (first < 0) return;
    const int level = slots[static_cast<std::size_t>(first)];
    // The second card is removed and the board stored before the first is raised, so the pair does
    // not remain beside its merged card.
    slots[static_cast<std::size_t>(second)] = 0;
    game.setFormation(std::move(slots));
    game.UpdateFormation(first, level + 1);
  }
}

// Shortens by thousands: 999 stays 999, 1500 gives 1.5K, 2000 gives 2K and 12345 gives 12K. One
// decimal appears only for shortened, non-whole values below 10. The suffix list ends at step 6,
// so larger values just get longer: 1e21 reads 1000AA.
std::string Number(double value) {
  const char* suffix[] = {"", "K", "M", "B", "T", "Q", "AA"};
  int step = 0;
  while (std::fabs(value) >= 1000 && step < 6) {
    value /= 1000;
    ++step;
  }
  char text[32];
  const bool whole = value == std::floor(value);
  std::snprintf(text, sizeof text, value < 10 && step > 0 && !whole ? "%.1f%s" : "%.0f%s", value, suffix[step]);
  return text;
}

// The header and the fields below are two separate lists in the same order; a new column has to go
// into both at the same place.
void WriteCsv(const std::string& path, const std::vector<MatchRow>& rows) {
  std::ofstream out(path);
  out << "match,ranking,earning,gold,cardsBought,purchaseCount,startLevel,purchaseCost,maxMatchEarning,coefficient\n";
  for (const MatchRow& r : rows) {
    out << r.match << ',' << r.ranking << ',' << r.earning << ',' << r.gold << ',' << r.cardsBought << ','
        << r.purchaseCount << ',' << r.startLevel << ',' << r.purchaseCost << ',' << r.maxMatchEarning << ','
        << r.coefficient << '\n';
  }
}

// Price and cap grow geometrically, so they share a logarithmic left axis; the start
// level has a linear right axis.
void WriteSvg(const std::string& path, const std::vector<MatchRow>& rows, const SimulateOptions& options) {
  // The margins leave a plot of 840 x 420 inside the 1000 x 560 picture: axis labels go left and
  // right, the title above, match numbers below.
  constexpr double width = 1000, height = 560, left = 90, right = 70, top = 70, bottom = 70;
  const double plotW = width - left - right, plotH = height - top - bottom;
  double lo = 1e300, hi = 1;
  int maxLevel = 1;
  for (const MatchRow& r : rows) {
    for (const std::int64_t v : {r.purchaseCost, r.maxMatchEarning}) {
      // Zero has no logarithm, so it does not take part in the lower bound.
      if (v > 0) lo = std::min(lo, static_cast<double>(v));
      hi = std::max(hi, static_cast<double>(v));
    }
    maxLevel = std::max(maxLevel, r.startLevel);
  }
  // True when no positive value was found and lo still holds its huge start value.
  if (lo > hi) lo = 1;
  // Widens the axis to whole powers of ten: values from 250 to 48000 give 2 to 5. When both bounds
  // fall on the same power, as with 1000 alone, the top moves up one so the scale does not divide
  // by zero.
  const double logLo = std::floor(std::log10(lo)), logHi = std::max(logLo + 1, std::ceil(std::log10(hi)));
  // One level of headroom keeps the highest point below the frame.
  const int levelTop = maxLevel + 1;
  // The number of gaps between points, not of points. At least 1, so a run of a single match does
  // not divide by zero.
  const int count = std::max<int>(1, static_cast<int>(rows.size()) - 1);
  const auto x = [&](int i) { return left + plotW * i / count; };
  const auto yLog = [&](std::int64_t v) {
    // Values below 1 are drawn as 1, since the logarithm of 0 is minus infinity. On an axis from 2
    // to 5, 1000 has logarithm 3 and lands a third of the way up, at y = 70 + 420 * 2/3 = 350.
    const double value = std::log10(std::max<double>(1, static_cast<double>(v)));
    return top + plotH * (1 - (value - logLo) / (logHi - logLo));
  };
  const auto yLevel = [&](int level) { return top + plotH * (1 - static_cast<double>(level) / levelTop); };

  std::ostringstream svg;
  svg << std::fixed << std::setprecision(1);
  svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << width << R"(" height=")" << height
      << R"(" font-family="DejaVu Sans, sans-serif" font-size="13">)" << "\n";
  svg << R"(<rect width="100%" height="100%" fill="#ffffff"/>)" << "\n";
  svg << R"(<text x=")" << width / 2 << R"(" y="30" text-anchor="middle" font-size="18" font-weight="bold">)"
      << options.model << " economy: " << rows.size() << " matches, " << options.ranking << " player, "
      << options.participants << " participants</text>\n";
  // One grid line per power of ten. logLo is whole, so the labels are round numbers such as 100,
  // 1K and 10K.
  for (double p = logLo; p <= logHi; ++p) {
    const double y = top + plotH * (1 - (p - logLo) / (logHi - logLo));
    svg << R"(<line x1=")" << left << R"(" y1=")" << y << R"(" x2=")" << left + plotW << R"(" y2=")" << y
        << R"(" stroke="#e3e3e3"/>)" << "\n";
    svg << R"(<text x=")" << left - 8 << R"(" y=")" << y + 4 << R"(" text-anchor="end" fill="#333">)"
        << Number(std::pow(10.0, p)) << "</text>\n";
  }
  // Integer division thins the labels: a top of 15 still steps by 1, a top of 30 steps by 3. The
  // floor of 1 keeps the loop moving when the top is below 8.
  const int levelStep = std::max(1, levelTop / 8);
  for (int level = 0; level <= levelTop; level += levelStep) {
    svg << R"(<text x=")" << left + plotW + 8 << R"(" y=")" << yLevel(level) + 4 << R"(" fill="#2e7d32">)" << level
        << "</text>\n";
  }
  // About ten ticks: 100 matches step by 10 and label matches 1, 11, 21 up to 91. Below 20 matches
  // every one is labelled.
  const int matchStep = std::max(1, static_cast<int>(rows.size()) / 10);
  for (std::size_t i = 0; i < rows.size(); i += static_cast<std::size_t>(matchStep)) {
    const double px = x(static_cast<int>(i));
    svg << R"(<line x1=")" << px << R"(" y1=")" << top + plotH << R"(" x2=")" << px << R"(" y2=")" << top + plotH + 5
        << R"(" stroke="#333"/>)" << "\n";
    svg << R"(<text x=")" << px << R"(" y=")" << top + plotH + 20 << R"(" text-anchor="middle" fill="#333">)"
        << rows[i].match << "</text>\n";
  }
  svg << R"(<rect x=")" << left << R"(" y=")" << top << R"(" width=")" << plotW << R"(" height=")" << plotH
      << R"(" fill="none" stroke="#333"/>)" << "\n";
  // The three series differ in colour, dash and the function that turns a row into a height, so
  // they share this code. Points are placed by row index, which matches the ticks above.
  const auto polyline = [&](const char* colour, const char* dash, auto&& y) {
    svg << R"(<polyline fill="none" stroke-width="2.2" stroke=")" << colour << R"(" stroke-dasharray=")" << dash
        << R"(" points=")";
    for (std::size_t i = 0; i < rows.size(); ++i) svg << x(static_cast<int>(i)) << ',' << y(rows[i]) << ' ';
    svg << "\"/>\n";
  };
  polyline("#1565c0", "none", [&](const MatchRow& r) { return yLog(r.purchaseCost); });
  polyline("#ef6c00", "6 3", [&](const MatchRow& r) { return yLog(r.maxMatchEarning); });
  polyline("#2e7d32", "none", [&](const MatchRow& r) { return yLevel(r.startLevel); });
  svg << R"(<text x=")" << left + plotW / 2 << R"(" y=")" << height - 22 << R"(" text-anchor="middle">match</text>)"
      << "\n";
  svg << "<text transform=\"translate(22 " << top + plotH / 2
      << ") rotate(-90)\" text-anchor=\"middle\">gold, raw units (log scale)</text>\n";
  svg << "<text transform=\"translate(" << width - 18 << ' ' << top + plotH / 2
      << ") rotate(90)\" text-anchor=\"middle\" fill=\"#2e7d32\">start level</text>\n";
  // The colours repeat those passed to polyline and must change together with them, or the legend
  // names the wrong line.
  const std::pair<const char*, const char*> legend[] = {
      {"#1565c0", "card price"}, {"#ef6c00", "match earning cap"}, {"#2e7d32", "start level"}};
  double lx = left + 12;
  for (const auto& [colour, label] : legend) {
    svg << R"(<rect x=")" << lx << R"(" y=")" << top + 10 << R"(" width="18" height="4" fill=")" << colour << "\"/>\n";
    svg << R"(<text x=")" << lx + 24 << R"(" y=")" << top + 16 << "\">" << label << "</text>\n";
    lx += 170;
  }
  svg << "</svg>\n";
  std::ofstream(path) << svg.str();
}

int RunSimulate(const SimulateOptions& options) {
  Quillon::TuningData data;
  if (!LoadData(data)) return 1;
  const Quillon::GameSettings* chosen = SettingsFor(data, kModels.at(options.model));
  if (!chosen) return 1;
  // The game state plays exactly the chosen record, whatever version and cohort say.
  Quillon::TuningData only = data;
  // chosen points into data, not into this copy, so replacing the copy's list does not disturb it.
  only.gameSettingsLib = {*chosen};
  // Done before the engine and the game component exist, so that they find the chosen settings as
  // the current ones from their first read.
  Quillon::TuningData::SetCurrent(only);

  platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
  platform::PlayerPrefs::OpenInMemory();
  Economy::Reset();
  // Held by pointer so the engine can be destroyed at a set point below, before the final reset.
  auto engine = std::make_unique<platform::FrameLoop>();
  // The scene owns the component, so this reference is valid until engine.reset().
  Gamification& game = engine->scene().CreateObject("Gamification").AddComponent<Gamification>();
  // Every slot of the board is open: the simulation prices cards, not slot unlocks.
  std::vector<int> board(static_cast<std::size_t>(std::max(3, game.gameSettings().maxSlotCount)), 0);
  // The player starts with one level 1 card; the other slots are empty. The board has at least 3
  // slots even if the settings say fewer.
  board[0] = 1;
  game.setFormation(std::move(board));
  game.SaveFormation();

  std::mt19937 random(options.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double skew = kRankingSkew.at(options.ranking);
  std::vector<MatchRow> rows;
  rows.reserve(static_cast<std::size_t>(options.matches));
  for (int match = 1; match <= options.matches; ++match) {
    MatchRow row;
    row.match = match;
    // Taken before anything in this match changes the economy, as the row's fields expect.
    row.purchaseCost = Economy::purchaseCost;
    row.maxMatchEarning = game.maxMatchEarning();
    game.setMatchCount(match);
    game.setStartParticipantsCount(options.participants);
    // With 12 participants and a draw of 0.9, an average player gets floor(10.8) + 1 = 11 and a
    // good one floor(9.93) + 1 = 10. The draw stays below 1, and min covers rounding that would
    // push the rank past the last place.
    row.ranking = std::min(options.participants,
                           1 + static_cast<int>(std::floor(options.participants * std::pow(unit(random), skew))));
    // Empty stats keep an earlier match from adding to this one's earning. They and the ranking
    // are set before the earning is asked for.
    game.setMatchStats(Quillon::MatchStat{});
    game.setMatchRanking(row.ranking);
    row.earning = game.totalMatchGoldEarning();
    game.AddGold(row.earning);
    MergeGreedily(game);
    // Buying stops when the board has no empty slot or the gold runs out. Merging after each
    // purchase can free a slot, so a nearly full board may still take many cards.
    while (game.hasEmptySlot() && game.canAffordCard()) {
      game.PurchaseCard(Quillon::Currency::Gold);
      ++row.cardsBought;
      MergeGreedily(game);
    }
    row.gold = Economy::gold();
    row.purchaseCount = Economy::purchaseCount();
    row.startLevel = game.playerStartLevel();
    row.coefficient = Economy::coefficient();
    rows.push_back(row);
  }
  // The engine goes before Economy is reset, so the component is gone by the time the values it
  // worked with are cleared.
  engine.reset();
  Economy::Reset();

  const std::string prefix = options.out.empty() ? "economy-" + options.model : options.out;
  WriteCsv(prefix + ".csv", rows);
  WriteSvg(prefix + ".svg", rows, options);
  // Needs at least one row, which the lower limit of 1 on --matches provides.
  const MatchRow& last = rows.back();
  std::cout << "wrote " << prefix << ".csv and " << prefix << ".svg: " << rows.size() << " matches, start level "
            << last.startLevel << ", " << last.purchaseCount << " purchases\n";
  return 0;
}
}  // namespace

// The callbacks run during parsing, after this function has returned, so they share ownership of
// the options. The context is captured by reference and must outlive the parse.
void AddEconomyCommand(CLI::App& app, DevContext& context) {
  auto options = std::make_shared<EconomyOptions>();
  auto simulate = std::make_shared<SimulateOptions>();
  const auto models = CLI::IsMember({"Default", "Constant", "Minified"});

  CLI::App* economy = app.add_subcommand("economy", "Step the card price curve and print costs and caps");
  economy->add_option("--model", options->model, "Pricing model")->check(models)->capture_default_str();
  economy->add_option("--start-level", options->startLevel, "The player's start level")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  economy->add_option("--from", options->from, "First purchase count")->capture_default_str();
  economy->add_option("--to", options->to, "Last purchase count")->capture_default_str();
  economy->add_flag("--json", options->json, "One JSON line for the settings, then one per purchase count");
  economy->add_option("--debugger", options->debugger, "Print the developer console's report for this count")
      ->check(CLI::PositiveNumber);
  economy->callback([options, &context, economy] {
    // CLI11 runs a parent's callback as well when a subcommand was given; without this check
    // "economy simulate" would print the price table too.
    if (!economy->got_subcommand("simulate")) context.exitCode = RunStep(*options);
  });

  CLI::App* sim = economy->add_subcommand(
      "simulate", "Play matches against the curve, buying and merging greedily; writes a CSV and an SVG chart");
  sim->add_option("--model", simulate->model, "Pricing model")->check(models)->capture_default_str();
  sim->add_option("--matches", simulate->matches, "Matches to play")->check(CLI::Range(1, 100000))->capture_default_str();
  // The kinds listed in the check must be the keys of kRankingSkew, since RunSimulate looks them
  // up with at().
  sim->add_option("--ranking", simulate->ranking, "Player kind: weak, average, good or winner")
      ->check(CLI::IsMember({"weak", "average", "good", "winner"}))
      ->capture_default_str();
  sim->add_option("--participants", simulate->participants, "Participants per match")
      ->check(CLI::Range(2, 100))
      ->capture_default_str();
  sim->add_option("--seed", simulate->seed, "Seed of the ranking draws")->capture_default_str();
  sim->add_option("--out", simulate->out, "Output path without extension (default economy-<model>)");
  sim->callback([simulate, &context] { context.exitCode = RunSimulate(*simulate); });
}

}  // namespace stompfest::dev
