// stompfest-dev profile: look into a profile, pick the first version and cohorts a
// run starts with, and keep test profiles to come back to.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dev/DevCommands.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreTransaction.h"

namespace stompfest::dev {

namespace {
namespace fs = std::filesystem;
using platform::KeyValueStore;

// Implements the actions that read, change, copy and list profile stores. The command line fills
// one shared options struct, and the chosen action's callback turns it into an exit code: 0 when
// done, 1 after a message on stderr. Actions that take a version, cohort, name or number of days
// check it before opening a store, so a refused argument changes nothing. Saving, loading and
// copying a test profile are the same store copy with different source and destination paths.
// Copies and date shifts each run in a transaction and report success after the commit.
struct ProfileOptions {
  std::string profile;
  std::string version;
  std::string key;
  std::string value;
  std::string name;
  std::string newName;
  int days = 0;
};

std::string ProfilePath(const ProfileOptions& options) {
  return options.profile.empty() ? platform::Paths::DefaultProfilePath() : options.profile;
}

std::string TestProfilesDir() { return platform::Paths::UserDataDir() + "/test-profiles"; }

bool ValidName(const std::string& name) {
  // A name, never a path: it becomes a file name in the test-profile folder.
  return !name.empty() && name.size() <= 64 &&
         std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

std::string TestProfilePath(const std::string& name) { return TestProfilesDir() + "/" + name + ".db"; }

// Opens a profile, telling the developer why when it cannot be.
bool OpenStore(KeyValueStore& store, const std::string& path) {
  const platform::StoreOpenResult result = store.Open(path);
  if (!result.ok()) {
    std::cerr << "stompfest-dev profile: " << result.message << "\n";
    return false;
  }
  return true;
}

// Reading never needs the profile to itself: a game may be playing it meanwhile.
bool OpenStoreToRead(KeyValueStore& store, const std::string& path) {
  const platform::StoreOpenResult result = store.OpenReadOnly(path);
  if (!result.ok()) {
    std::cerr << "stompfest-dev profile: " << result.message << "\n";
    return false;
  }
  return true;
}

// Replaces every value of `to` with those of `from`, in one transaction: a copy cut
// short leaves `to` as it was, never half of each.
int CopyStore(const std::string& fromPath, const std::string& toPath) {
  std::vector<platform::StoreEntry> entries;
  {
    // This scope ends the source store's life before the destination opens, which matters when
    // both paths name the same file. The values live on in the vector.
    KeyValueStore from;
    // Returning here, before the destination is opened, leaves the destination untouched when the
    // source cannot be read.
    if (!OpenStoreToRead(from, fromPath)) return 1;
    entries = from.Entries();
  }
  KeyValueStore to;
  if (!OpenStore(to, toPath)) return 1;
  // The transaction has to begin before DeleteAll, so that the deletion and the new values are
  // committed together.
  platform::StoreTransaction copy(to);
  to.DeleteAll();
  for (const platform::StoreEntry& entry : entries) {
    // The type held by the variant picks the setter, so a stored integer stays an integer in the
    // copy and does not turn into text.
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, int>) to.SetInt(entry.key, value);
          if constexpr (std::is_same_v<T, float>) to.SetFloat(entry.key, value);
          if constexpr (std::is_same_v<T, std::string>) to.SetString(entry.key, value);
        },
        entry.value);
  }
  if (!copy.Commit()) {
    std::cerr << "stompfest-dev profile: could not store the copy in " << toPath << "; it is unchanged\n";
    return 1;
  }
  std::cout << "copied " << entries.size() << " values from " << fromPath << " to " << toPath << "\n";
  return 0;
}

int Dump(const ProfileOptions& options) {
  KeyValueStore store;
  if (!OpenStoreToRead(store, ProfilePath(options))) return 1;
  // Starting from an explicit object makes an empty profile print {} instead of null. The ordered
  // type keeps the keys in the order Entries gives them.
  nlohmann::ordered_json dump = nlohmann::ordered_json::object();
  for (const platform::StoreEntry& entry : store.Entries())
    std::visit([&](const auto& value) { dump[entry.key] = value; }, entry.value);
  std::cout << dump.dump() << "\n";
  return 0;
}

// Three dot-separated runs of one to three digits.
bool IsVersion(const std::string& text) {
  // parts counts the dots passed and digits the length of the current run. "1.0.22" ends with
  // parts 2 and digits 2 and is accepted. "1..2" fails at the second dot because its run is empty,
  // and "1.0.2222" fails at the fourth digit.
  int parts = 0, digits = 0;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (++digits > 3) return false;
    } else if (c == '.' && digits > 0) {
      ++parts;
      digits = 0;
    } else {
      return false;
    }
  }
  // The last run has no dot after it, so two dots plus a non-empty run make three numbers; "1.0."
  // stops here with digits 0.
  return parts == 2 && digits > 0;
}

int SetVersion(const ProfileOptions& options) {
  if (!IsVersion(options.version)) {
    std::cerr << "stompfest-dev profile: \"" << options.version << "\" is not a version like 1.0.22\n";
    return 1;
  }
  KeyValueStore store;
  if (!OpenStore(store, ProfilePath(options))) return 1;
  store.SetString("InitialVersion", options.version);
  std::cout << "InitialVersion = " << options.version << "\n";
  return 0;
}

// The moments a profile stores, as whole local seconds since 1970: plain numbers, and
// those held inside a stored record.
constexpr const char* kStoredMoments[] = {"InstallTime", "InstallDay", "SpecialOfferLastTime"};
constexpr std::int64_t kSecondsPerDay = 86400;

// `field` of the JSON object `text` (or of each object of the array `text`) moved by
// `seconds`; none when the text holds no such number.
std::optional<std::string> ShiftJsonMoment(const std::string& text, const char* field, std::int64_t seconds) {
  // The false argument turns parse exceptions off: malformed text comes back as a discarded value,
  // which the next line tests.
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  bool moved = false;
  auto shift = [&](nlohmann::ordered_json& object) {
    // The contains test comes before the indexing because operator[] on a mutable object would
    // insert a null member for a missing field.
    if (!object.is_object() || !object.contains(field) || !object[field].is_number_integer()) return;
    // With one day, 86400 seconds, a field holding 1000000 becomes 913600.
    object[field] = object[field].get<std::int64_t>() - seconds;
    moved = true;
  };
  if (json.is_array())
    for (auto& item : json) shift(item);
  else
    shift(json);
  // An empty result tells ShiftDays to leave the stored text exactly as it is and to leave the key
  // out of its report.
  if (!moved) return std::nullopt;
  return json.dump();
}

// Moves the profile `days` into the past: every stored moment, as if the player had
// installed and played that many days earlier. The whole shift is one transaction.
int ShiftDays(const ProfileOptions& options) {
  if (options.days < 1 || options.days > 3650) {
    std::cerr << "stompfest-dev profile: shift-days takes 1 to 3650 days, not " << options.days << "\n";
    return 1;
  }
  KeyValueStore store;
  if (!OpenStore(store, ProfilePath(options))) return 1;
  // The install time is the one moment that must exist. The other moments and records are skipped
  // when the profile lacks them.
  if (!store.HasKey("InstallTime")) {
    std::cerr << "stompfest-dev profile: the profile has no install time yet; launch the game on it once\n";
    return 1;
  }
  // The upper limit of 3650 days gives 315360000 seconds, which still fits a 32-bit int.
  const std::int64_t seconds = options.days * kSecondsPerDay;
  // Collects the report lines during the shift; they are printed only after the commit, so a
  // failed shift does not claim any move.
  std::vector<std::string> moved;
  platform::StoreTransaction shift(store);
  for (const char* key : kStoredMoments) {
    if (!store.HasKey(key)) continue;
    const std::int64_t value = store.GetInt(key, 0);
    store.SetInt(key, static_cast<int>(value - seconds));
    moved.push_back(std::string(key) + " " + std::to_string(value) + " -> " + std::to_string(value - seconds));
  }
  const std::pair<const char*, const char*> records[] = {{"ActiveDailyReward", "expireTime"},
                                                         {"LocalNotifications", "fireTime"}};
  // These two keys hold JSON text, so the moment inside is moved by rewriting the text.
  // LocalNotifications and ActiveDailyReward may each be a single object or an array of them.
  for (const auto& [key, field] : records) {
    if (!store.HasKey(key)) continue;
    if (auto shifted = ShiftJsonMoment(store.GetString(key, ""), field, seconds)) {
      store.SetString(key, *shifted);
      moved.push_back(std::string(key) + " " + field);
    }
  }
  if (!shift.Commit()) {
    std::cerr << "stompfest-dev profile: could not store the shift; the profile is unchanged\n";
    return 1;
  }
  std::cout << "moved " << options.days << " days into the past:";
  for (const std::string& line : moved) std::cout << "\n  " << line;
  std::cout << "\n";
  return 0;
}

struct CohortKey {
  std::vector<std::string> values;  // empty: a non-negative integer
  bool needsAssignedFlag;           // read only once cohorts count as assigned
};

// The table is built on the first call and returned by reference, so the find and end iterators
// compared in SetCohort belong to the same map. Being a sorted map, it lists the keys
// alphabetically in the error message.
const std::map<std::string, CohortKey>& CohortKeys() {
  static const std::map<std::string, CohortKey> keys = {
      {"ABCohort", {{"DD", "MD"}, false}},
      {"CohortSlot", {{"SL", "SU"}, false}},
      {"CohortEnemyChase", {{"DC", "EC"}, true}},
      {"CohortGoldBar", {{"BE", "BD"}, true}},
      {"CohortInterstitialFreq", {{"HF", "LF"}, true}},
      {"CohortProg", {{}, true}},
  };
  return keys;
}

// Looks the key up in the table, checks the value by that key's rule, and opens the store only
// once the value has passed.
int SetCohort(const ProfileOptions& options) {
  const auto it = CohortKeys().find(options.key);
  if (it == CohortKeys().end()) {
    std::cerr << "stompfest-dev profile: unknown cohort key \"" << options.key << "\"; one of:";
    for (const auto& [key, spec] : CohortKeys()) std::cerr << " " << key;
    std::cerr << "\n";
    return 1;
  }
  const CohortKey& spec = it->second;
  KeyValueStore store;
  if (spec.values.empty()) {
    // -1 marks a value that did not parse. std::stoi stops at the first character it cannot use,
    // so "3x" yields 3 with used 1 against a length of 2 and is set back to -1. Text without a
    // number, or one too large for an int, throws and leaves -1 in place.
    int number = -1;
    try {
      std::size_t used = 0;
      number = std::stoi(options.value, &used);
      if (used != options.value.size()) number = -1;
    } catch (const std::exception&) {
    }
    if (number < 0) {
      std::cerr << "stompfest-dev profile: " << options.key << " takes a non-negative integer\n";
      return 1;
    }
    if (!OpenStore(store, ProfilePath(options))) return 1;
    store.SetInt(options.key, number);
  } else {
    // The message below reads values[0] and values[1], so a non-empty list in the table needs at
    // least two codes.
    if (std::find(spec.values.begin(), spec.values.end(), options.value) == spec.values.end()) {
      std::cerr << "stompfest-dev profile: " << options.key << " is one of " << spec.values[0] << " or "
                << spec.values[1] << "\n";
      return 1;
    }
    if (!OpenStore(store, ProfilePath(options))) return 1;
    store.SetString(options.key, options.value);
  }
  // Setting CohortProg to 3 stores 3 and also sets DidSetCohorts to 1. Setting ABCohort leaves
  // that flag as it was.
  if (spec.needsAssignedFlag) store.SetInt("DidSetCohorts", 1);
  std::cout << options.key << " = " << options.value << (spec.needsAssignedFlag ? " (cohorts marked assigned)" : "")
            << "\n";
  return 0;
}

// The name check keeps slashes and dots out of the file name. Saving under a name already in use
// replaces that test profile's values.
int Save(const ProfileOptions& options) {
  if (!ValidName(options.name)) {
    std::cerr << "stompfest-dev profile: a test profile name is letters, digits, '-' and '_'\n";
    return 1;
  }
  // The folder has to exist before CopyStore opens a new file in it.
  platform::Paths::EnsureFolder(TestProfilesDir());
  return CopyStore(ProfilePath(options), TestProfilePath(options.name));
}

// The reverse of Save: the profile's values are replaced as a whole, not merged, so keys missing
// from the test profile disappear.
int Load(const ProfileOptions& options) {
  if (!ValidName(options.name)) {
    std::cerr << "stompfest-dev profile: a test profile name is letters, digits, '-' and '_'\n";
    return 1;
  }
  return CopyStore(TestProfilePath(options.name), ProfilePath(options));
}

// Works between two test profiles, so the --profile option has no effect here.
int Copy(const ProfileOptions& options) {
  if (!ValidName(options.name) || !ValidName(options.newName)) {
    std::cerr << "stompfest-dev profile: a test profile name is letters, digits, '-' and '_'\n";
    return 1;
  }
  return CopyStore(TestProfilePath(options.name), TestProfilePath(options.newName));
}

int List() {
  // With the error code overload, a folder that does not exist yet gives an empty range instead of
  // an exception, and the list is simply empty.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(TestProfilesDir(), ec))
    if (entry.path().extension() == ".db") std::cout << entry.path().stem().string() << "\n";
  return 0;
}
}  // namespace

void AddProfileCommand(CLI::App& app, DevContext& context) {
  // Every subcommand callback holds a share of this struct, because parsing happens after this
  // function has returned.
  auto options = std::make_shared<ProfileOptions>();
  CLI::App* profile = app.add_subcommand("profile", "Inspect a profile, pick version and cohorts, keep test profiles");
  profile->require_subcommand(1);
  profile->add_option("--profile", options->profile, "The profile file (default: the player's profile)");

  // Registers one action and hands back its subcommand so that the caller can add positional
  // arguments. The option is declared on both the parent and the action, bound to the same field,
  // so it may stand before or after the action's name.
  auto addSub = [&](const char* name, const char* help, auto run) {
    CLI::App* sub = profile->add_subcommand(name, help);
    sub->add_option("--profile", options->profile, "The profile file (default: the player's profile)");
    sub->callback([&context, options, run] { context.exitCode = run(*options); });
    return sub;
  };
  addSub("dump", "Print every stored key and value as one JSON object", Dump);
  addSub("set-version", "Store the first installed version the next run starts with", SetVersion)
      ->add_option("version", options->version, "a.b.c")
      ->required();
  CLI::App* cohort = addSub("set-cohort", "Store a cohort the next run starts with", SetCohort);
  // Positional arguments are filled in the order they are added, so key must be added before
  // value.
  cohort->add_option("key", options->key, "ABCohort, CohortSlot, CohortEnemyChase, CohortGoldBar, ...")->required();
  cohort->add_option("value", options->value, "the cohort code or index")->required();
  addSub("save", "Keep a copy of the profile as a named test profile", Save)
      ->add_option("name", options->name)
      ->required();
  addSub("load", "Replace the profile with a named test profile", Load)->add_option("name", options->name)->required();
  CLI::App* copy = addSub("copy", "Copy a test profile under a new name", Copy);
  copy->add_option("name", options->name)->required();
  copy->add_option("new-name", options->newName)->required();
  addSub("shift-days", "Move the profile N days into the past (install day and every stored moment)", ShiftDays)
      ->add_option("days", options->days, "N, whole days")
      ->required();
  // The lambda only adapts List, which takes no options, to the call made by addSub's callback.
  addSub("list", "List the test profiles", [](const ProfileOptions&) { return List(); });
}

}  // namespace stompfest::dev
