/*
 * Checks a key-value store kept in an SQLite file against the values written to it, through the
 * typed getters, the sorted entry list and the warnings and errors it logs. The tests write
 * through the store, or straight into its `prefs` table, then read back and compare bit for bit
 * where floats matter. A `LogCapture` is created after the setup writes, so its counts cover just
 * the calls under test. Where a test looks at persistence, the store is closed and opened again on
 * the same path, so the answers have to come from the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "FileSizeLimit.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace platform {
namespace {

using testing_support::TempDir;

// NaN equals NaN here, and 0.0f differs from -0.0f: a store must give back the bits.
bool SameValue(const StoreValue& a, const StoreValue& b) {
  // The index check must come first: `std::get<float>(b)` below throws if `b` holds another type.
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    const float y = std::get<float>(b);
    // Two NaNs match whatever their payload bits are. Other floats match by bit pattern, so 0.0f
    // (0x00000000) and -0.0f (0x80000000) differ although `==` calls them equal.
    return (std::isnan(*x) && std::isnan(y)) || std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(y);
  }
  return a == b;
}

// Picks the typed setter from the type the variant holds, so a table of mixed values can be
// written in one loop. `TypeOf` has to agree with the variant's alternative, since `std::get`
// throws on a mismatch.
void Set(KeyValueStore& store, const std::string& key, const StoreValue& value) {
  switch (TypeOf(value)) {
    case StoreValueType::Int: store.SetInt(key, std::get<int>(value)); break;
    case StoreValueType::Float: store.SetFloat(key, std::get<float>(value)); break;
    case StoreValueType::String: store.SetString(key, std::get<std::string>(value)); break;
  }
}

TEST(StoreValues, EachTypeRoundTripsAndReadsAsAnotherTypeGiveTheDefault) {
  struct Case {
    std::string key;
    StoreValue value;
  };
  // The values sit at the edges of each type: both int limits, the smallest denormal, infinity and
  // NaN, the empty string and the empty key. The binary string is given its length of 10 bytes
  // explicitly, because a plain literal would be cut at the embedded zero after five bytes.
  const std::vector<Case> cases = {
      {"int.zero", 0},
      {"int.max", INT_MAX},
      {"int.min", INT_MIN},
      {"float.fraction", 0.1f},
      {"float.negativeZero", -0.0f},
      {"float.tiny", std::numeric_limits<float>::denorm_min()},
      {"float.infinity", std::numeric_limits<float>::infinity()},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"string.plain", std::string("Stomper")},
      {"string.empty", std::string()},
      // Text that looks like a number must stay text.
      {"string.digits", std::string("42")},
      {"string.decimal", std::string("1.50")},
      {"string.binary", std::string("caf\xC3\xA9\0tail", 10)},
      {"", std::string("an empty key is a key")},
  };
  TempDir dir;
  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir.File("profile.db")).ok());
  for (const Case& c : cases) Set(store, c.key, c.value);

  LogCapture capture;
  // The defaults equal none of the stored values, so a default coming back cannot be mistaken for
  // a stored value.
  constexpr int kIntDefault = -7;
  constexpr float kFloatDefault = 9.5f;
  const std::string kStringDefault = "default";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const StoreValueType type = TypeOf(c.value);
    EXPECT_TRUE(store.HasKey(c.key));
    // All three getters run on every key, so two of them always ask for the wrong type. For
    // "string.digits" the int read must give -7, not 42.
    const int asInt = store.GetInt(c.key, kIntDefault);
    const float asFloat = store.GetFloat(c.key, kFloatDefault);
    const std::string asString = store.GetString(c.key, kStringDefault);
    EXPECT_TRUE(SameValue(type == StoreValueType::Int ? c.value : StoreValue(kIntDefault), asInt));
    EXPECT_TRUE(SameValue(type == StoreValueType::Float ? c.value : StoreValue(kFloatDefault), asFloat));
    EXPECT_TRUE(SameValue(type == StoreValueType::String ? c.value : StoreValue(kStringDefault), asString));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"" + c.key + "\" holds " + (type == StoreValueType::Int ? "an int" : type == StoreValueType::Float ? "a float" : "a string")));
  }
  // Once per key, however often it is read.
  EXPECT_EQ(capture.Count(LogLevel::Warning), static_cast<int>(cases.size()));

  // `Entries` is expected in ascending byte order of the keys, whatever order they were set in, so
  // the cases are sorted the same way before comparing by position. The empty key comes first.
  std::vector<Case> sorted = cases;
  std::sort(sorted.begin(), sorted.end(), [](const Case& a, const Case& b) { return a.key < b.key; });
  const std::vector<StoreEntry> entries = store.Entries();
  ASSERT_EQ(entries.size(), sorted.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(sorted[i].key);
    EXPECT_EQ(entries[i].key, sorted[i].key);
    EXPECT_TRUE(SameValue(entries[i].value, sorted[i].value));
  }

  // A set of another type replaces the value and its type.
  store.SetString("int.max", "now text");
  // The old INT_MAX must not linger under the int type once the key holds text.
  EXPECT_EQ(store.GetInt("int.max", kIntDefault), kIntDefault);
  EXPECT_EQ(store.GetString("int.max"), "now text");
}

// Rows another program wrote: a value that does not fit the type it is read as reads
// as the default, with one warning naming the key for each open of the store.
TEST(StoreValues, AStoredValueThatDoesNotFitReadsAsTheDefaultWithAWarningNamingTheKey) {
  struct Case {
    const char* key;
    // Pasted into the INSERT right after the quoted key, so the first case becomes `VALUES
    // ('MatchCount', 'string', '12')`. The tag and the value's real SQL type can therefore
    // disagree, as with 'int' next to the text '12'.
    const char* row;  // type tag, value as SQL
    StoreValueType readAs;
    const char* warning;
  };
  // Three kinds of misfit are covered: a tag other than the type asked for, a value whose SQL type
  // contradicts its tag, and a number too large for its type. 1099511627776 is 2^40, past a 32-bit
  // int, and 1e300 is past the largest float, about 3.4e38.
  const std::vector<Case> cases = {
      {"MatchCount", "'string', '12'", StoreValueType::Int, "\"MatchCount\" holds a string, not an int"},
      {"Ruby", "'int', '12'", StoreValueType::Int, "\"Ruby\" holds text tagged int"},
      {"Ticket", "'int', 1099511627776", StoreValueType::Int, "\"Ticket\" holds 1099511627776, out of range for an int"},
      {"Gold", "'int', 5000", StoreValueType::String, "\"Gold\" holds an int, not a string"},
      {"Volume", "'int', 1", StoreValueType::Float, "\"Volume\" holds an int, not a float"},
      {"Speed", "'float', 1e300", StoreValueType::Float, "\"Speed\" holds 1e+300, out of range for a float"},
      {"Nickname", "'string', x'00ff'", StoreValueType::String, "\"Nickname\" holds a blob tagged string"},
  };
  TempDir dir;
  const std::string path = dir.File("profile.db");
  {
    // Opening the store first creates the `prefs` table the raw inserts need. The scope ends
    // before SQLite opens the file directly, so the two connections do not overlap.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path).ok());
    store.SetInt("Fine", 3);
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const Case& c : cases) {
      const std::string sql = std::string("INSERT INTO prefs VALUES ('") + c.key + "', " + c.row + ")";
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
  }

  KeyValueStore store;
  // Each pass opens the store afresh with a new capture and reads the seven keys twice. Those 14
  // reads must give seven warnings in both passes, so the record of keys already warned about
  // lasts through one open and starts over with the next.
  for (int open = 0; open < 2; ++open) {
    ASSERT_TRUE(store.Open(path).ok());
    LogCapture capture;
    for (int read = 0; read < 2; ++read) {
      for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        switch (c.readAs) {
          case StoreValueType::Int: EXPECT_EQ(store.GetInt(c.key, -1), -1); break;
          case StoreValueType::Float: EXPECT_EQ(store.GetFloat(c.key, -1.5f), -1.5f); break;
          case StoreValueType::String: EXPECT_EQ(store.GetString(c.key, "default"), "default"); break;
        }
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.warning)) << c.warning;
      }
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning), static_cast<int>(cases.size()));
    store.Close();
  }

  ASSERT_TRUE(store.Open(path).ok());
  LogCapture capture;
  // Listing has no requested type, so a row is judged against its own tag alone. "Gold" is a sound
  // int and is listed although reading it as a string failed above, while "Ruby", "Ticket",
  // "Speed" and "Nickname" are left out.
  const std::vector<StoreEntry> entries = store.Entries();
  std::vector<std::string> listed;
  for (const StoreEntry& entry : entries) listed.push_back(entry.key);
  // Only the rows that fit their own tag.
  EXPECT_EQ(listed, (std::vector<std::string>{"Fine", "Gold", "MatchCount", "Volume"}));
  // `Entries` warns about a row it skips even though no getter has touched the key since this
  // open.
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Ticket\" holds 1099511627776"));
}

TEST(StoreValues, HasDeleteAndDeleteAll) {
  KeyValueStore store;
  ASSERT_TRUE(store.OpenInMemory().ok());
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(store.GetInt("coins", 5), 5);

  store.SetInt("coins", 120);
  store.SetFloat("volume", 0.5f);
  store.SetString("nickname", "Bo");
  store.DeleteKey("volume");
  // Deleting a key that was never set must do nothing and leave the other keys alone.
  store.DeleteKey("never.set");
  EXPECT_TRUE(store.HasKey("coins"));
  EXPECT_FALSE(store.HasKey("volume"));
  EXPECT_EQ(store.GetFloat("volume", 1.0f), 1.0f);
  EXPECT_EQ(store.GetString("nickname"), "Bo");

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_FALSE(store.HasKey("nickname"));
  EXPECT_TRUE(store.Entries().empty());
  // The store must stay usable after `DeleteAll`, without being opened again.
  store.SetInt("coins", 1);
  EXPECT_EQ(store.GetInt("coins"), 1);
}

TEST(StoreValues, ValuesSurviveCloseAndReopenInANewFolder) {
  TempDir dir;
  // Neither folder exists in the fresh temporary directory, so `Open` has to create both levels,
  // one of them with a space in its name.
  const std::string path = dir.File("profiles/player one/profile.db");
  KeyValueStore store;
  const StoreOpenResult first = store.Open(path);
  ASSERT_TRUE(first.ok()) << first.message;
  EXPECT_EQ(store.path(), path);
  store.SetInt("level", 12);
  store.SetFloat("sensitivity", 1.25f);
  store.SetString("nickname", "Stomper");
  // Set, delete and set again on one key: after reopening, the last write, 13, has to win over
  // both the 12 and the delete.
  store.DeleteKey("level");
  store.SetInt("level", 13);
  store.Close();
  EXPECT_FALSE(store.IsOpen());
  // A closed store answers reads with the default instead of the value it held before.
  EXPECT_EQ(store.GetInt("level", -1), -1);

  const StoreOpenResult again = store.Open(path);
  ASSERT_TRUE(again.ok()) << again.message;
  // An empty `movedAsideTo` shows that the existing file was opened in place.
  EXPECT_TRUE(again.movedAsideTo.empty());
  EXPECT_EQ(store.GetInt("level"), 13);
  EXPECT_EQ(store.GetFloat("sensitivity"), 1.25f);
  EXPECT_EQ(store.GetString("nickname"), "Stomper");
}

TEST(StoreValues, AFullDiskIsLoggedOnceAndTheStoreKeepsWorking) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  KeyValueStore store;
  ASSERT_TRUE(store.Open(path).ok());
  store.SetInt("kept", 7);

  LogCapture capture;
  {
    // The limit holds until this scope ends. A string of 2 MiB cannot fit under 256 KiB, so both
    // writes fail, and only the first may log an error.
    FileSizeLimit limit(256 * 1024);
    const std::string huge(2 * 1024 * 1024, 'x');
    store.SetString("huge", huge);
    store.SetString("huge.again", huge);
  }
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not save \"huge\""));
  // A failed write must not leave its value readable in the open store, or reads would differ from
  // what a reopen finds.
  EXPECT_FALSE(store.HasKey("huge"));
  EXPECT_EQ(store.GetInt("kept"), 7);
  // With the limit lifted, the same open store has to accept writes again. The reopen below shows
  // that this value and the earlier one both reached the file.
  store.SetInt("after", 1);
  EXPECT_EQ(store.GetInt("after"), 1);

  store.Close();
  ASSERT_TRUE(store.Open(path).ok());
  EXPECT_EQ(store.GetInt("kept"), 7);
  EXPECT_EQ(store.GetInt("after"), 1);
  EXPECT_FALSE(store.HasKey("huge.again"));
}

}  // namespace
}  // namespace platform
