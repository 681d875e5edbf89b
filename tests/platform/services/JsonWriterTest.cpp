/*
 * Holds the JSON writer to the JSON library's own output: each sample goes through a fresh
 * JsonWriter and must give the same text as dump() on the same ordered value. Random doubles are
 * the exception, since they only have to read back as equal and be no longer than the library's
 * text. Masked output is compared with a copy of the value masked by hand. The last test covers
 * the ring of recent collector events, which is static state and so is reset before and after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/services/CollectorEvent.h"
#include "platform/services/JsonWriter.h"
#include "platform/services/MaskedText.h"

namespace platform::services {
namespace {

using OrderedJson = nlohmann::ordered_json;

// An indent of -1 gives one compact line. The replace handler puts U+FFFD where the UTF-8 is
// broken; the library's default handler would throw on those samples instead.
std::string DumpedText(const OrderedJson& value) { return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

std::string WrittenText(const OrderedJson& value, bool masking = false) {
  JsonWriter writer;
  writer.setMasking(masking);
  writer.Value(value);
  return writer.text();
}

TEST(JsonWriter, WritesWhatDumpWritesForEveryKindOfValue) {
  const OrderedJson cases[] = {
      OrderedJson::object(),
      OrderedJson::array(),
      nullptr,
      true,
      -42,
      std::uint64_t{18446744073709551615u},
      "plain",
      "quote \" backslash \\ slash / tab \t newline \n return \r",
      std::string("controls \x01\x1f\b\f and delete \x7f"),
      "UTF-8 kept: é ü 漢 😀",
      std::string("broken UTF-8 \xff\xfe and a cut sequence \xe6\x97"),
      {{"nested", {{"deeper", OrderedJson::array({1, 2.5, "x", nullptr, OrderedJson::object()})}}}, {"after", false}},
      {{"z", 1}, {"a", 2}},  // members in their own order
      OrderedJson::array({0.0, -0.0, 1.0, 0.5, 100.0, 1e15, 1e16, 1e-4, 1e-5, 123.456, 0.001, 5e-324, 1e300, -2.5e-7}),
      static_cast<double>(0.1f),
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
  };
  for (const OrderedJson& value : cases) EXPECT_EQ(WrittenText(value), DumpedText(value)) << DumpedText(value);

  // Each turn copies the old value into "inner" before the assignment replaces it, so the result
  // is 2 * kMaxDepth + 1 objects deep. The list that follows "inner" checks that the writer still
  // places commas and brackets correctly on its way back out.
  OrderedJson deep = {{"leaf", 1}, {"other", 2}};
  for (int level = 0; level < 2 * static_cast<int>(JsonWriter::kMaxDepth); ++level)
    deep = {{"level", level}, {"inner", deep}, {"list", OrderedJson::array({deep.size(), "x"})}};
  EXPECT_EQ(WrittenText(deep), DumpedText(deep)) << "nesting past the writer's own depth";
}

TEST(JsonWriter, NumbersReadBackAsTheSameDouble) {
  // dump() sometimes spends a seventeenth digit where sixteen do; the writer takes the
  // shortest, so the texts may differ by that digit but never in the value.
  std::mt19937_64 random(7);
  // The fixed seed makes a failure repeat with the same values.
  for (int i = 0; i < 20000; ++i) {
    double value = 0;
    const std::uint64_t bits = random();
    // Random bits copied into a double reach subnormals and extreme exponents, which evenly spread
    // random values would hardly ever hit.
    std::memcpy(&value, &bits, sizeof value);
    // JSON has no number for NaN or infinity, so there is nothing to read back.
    if (!std::isfinite(value)) continue;
    std::string text;
    JsonWriter::AppendNumber(text, value);
    ASSERT_EQ(OrderedJson::parse(text).get<double>(), value) << text;
    ASSERT_LE(text.size(), OrderedJson(value).dump().size()) << text;
  }
}

TEST(JsonWriter, MasksTheValuesOfSecretNamesWhenAsked) {
  // The sample marks the edges of the rule. "monkey" is masked merely for ending in "key", and
  // names inside a nested object count too, but the array under "user_id" and the number under
  // "key" are written as they are.
  const OrderedJson line = {{"appToken", "k2mwfxrs6cet"}, {"event_token", "abc"}, {"monkey", "banana-split"},
                     {"details", {{"adUnit", "0123456789abcdef"}, {"customerUserId", "ab\xc3\xa9z"}}},
                     {"user_id", OrderedJson::array({"kept", "as it is"})}, {"note", "not secret"}, {"key", 7}};
  // MaskedText builds the expected values, so this test settles which members are masked, not what
  // a mask looks like.
  OrderedJson masked = line;
  masked["appToken"] = MaskedText("k2mwfxrs6cet");
  masked["event_token"] = MaskedText("abc");
  masked["monkey"] = MaskedText("banana-split");
  masked["details"]["adUnit"] = MaskedText("0123456789abcdef");
  masked["details"]["customerUserId"] = MaskedText("ab\xc3\xa9z");
  EXPECT_EQ(WrittenText(line, true), DumpedText(masked));
  EXPECT_EQ(WrittenText(line, false), DumpedText(line));
}

TEST(JsonWriter, MembersWrittenOneByOneMatchTheValueBuiltWhole) {
  JsonWriter writer(64);
  writer.BeginObject();
  writer.Member("name", "adRevenue").Member("revenue", 0.001).Member("count", 3).Member("shown", true);
  // Key() writes only the name; the container opened right after it is that member's value.
  writer.Key("params").BeginObject().Member("user_id", std::string("u1")).EndObject();
  writer.Key("list").BeginArray().Integer(1).String("two").Null().EndArray();
  writer.EndObject();
  const OrderedJson whole = {{"name", "adRevenue"}, {"revenue", 0.001}, {"count", 3}, {"shown", true},
                      {"params", {{"user_id", "u1"}}}, {"list", OrderedJson::array({1, "two", nullptr})}};
  EXPECT_EQ(writer.text(), DumpedText(whole));
  // A comma or older text left behind by the finished object would show up in front of the
  // brackets.
  writer.Clear();
  writer.BeginArray().EndArray();
  EXPECT_EQ(writer.text(), "[]") << "a cleared writer starts afresh";
}

TEST(CollectorEventRecord, KeepsTheLatestEventsInOrderOnceItsRingWraps) {
  CollectorEvent::Reset();
  // The events are numbered from 0, so the 37 beyond the ring's size push out 0 to 36 and the
  // oldest one left is 37.
  const std::size_t total = CollectorEvent::kRecentKept + 37;
  for (std::size_t n = 0; n < total; ++n)
    CollectorEvent::QueueWith("test", "tick", [n](JsonWriter& out) { out.Member("n", n); });
  const auto& recent = CollectorEvent::recent();
  ASSERT_EQ(recent.size(), CollectorEvent::kRecentKept);
  EXPECT_EQ(recent.front()["n"], 37u);
  EXPECT_EQ(recent.back()["n"], total - 1);
  EXPECT_EQ(recent.back()["service"], "test");
  // Queue takes a finished value where QueueWith takes a function that fills a writer; both must
  // end up in the same record.
  CollectorEvent::Queue("test", "made", {{"n", -1}});
  EXPECT_EQ(CollectorEvent::recent().back()["name"], "made") << "a value queued later shows";
  CollectorEvent::Reset();
}

}  // namespace
}  // namespace platform::services
