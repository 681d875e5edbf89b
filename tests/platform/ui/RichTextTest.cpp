/*
 * Checks how marked-up text is split into styled runs, how it is stripped to what is shown, and
 * how UTF-8 becomes code points. A run carries its own text and the style in force there; size and
 * colour are optional, and unset means no tag gave one.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace platform {
namespace {

TEST(RichText, TagsOfTheGameBecomeStyledRuns) {
  // The start pop-up's counter, as the game writes it.
  const auto runs = ParseRichText("Connecting\n<size=60><color=#FFF100>12/30</color></size>\nPlayers");
  // No text lies between the two closing tags, so they add no empty run.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Connecting\n");
  EXPECT_FALSE(runs[0].size);
  EXPECT_EQ(runs[1].text, "12/30");
  EXPECT_EQ(runs[1].size, 60.0f);
  EXPECT_EQ(runs[1].color, Color::Hex(0xFFF100));
  EXPECT_EQ(runs[2].text, "\nPlayers");
  EXPECT_FALSE(runs[2].color);
}

TEST(RichText, NestedTagsRestoreTheOuterStyleWhenTheyClose) {
  const auto runs = ParseRichText("<color=#F9D848>League 3</color> <size=36>com<b>ple</b>ted.</size>");
  // Each change of style starts a run, even for the lone space between the two tagged parts.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].color, Color::Hex(0xF9D848));
  EXPECT_EQ(runs[1].text, " ");
  EXPECT_EQ(runs[2].text, "com");
  EXPECT_EQ(runs[3].text, "ple");
  EXPECT_TRUE(runs[3].bold);
  EXPECT_EQ(runs[3].size, 36.0f);
  EXPECT_EQ(runs[4].text, "ted.");
  EXPECT_FALSE(runs[4].bold);
  EXPECT_EQ(runs[4].size, 36.0f);
}

TEST(RichText, MalformedOrUnknownTagsStayAsText) {
  const struct {
    const char* input;
    const char* shown;
  } cases[] = {
      {"a < b", "a < b"},
      {"<size=big>x</size>", "<size=big>x</size>"},  // a size that is no number, and its stray close
      {"<color=#12345>x", "<color=#12345>x"},        // five hex digits
      {"</b>x", "</b>x"},                            // closing what was never opened
      {"<sprite=3>", "<sprite=3>"},
      {"<color=red>x</color>", "x"},
      {"<color=#FF000080>x</color>", "x"},
      {"<size=\"40\">x</size>", "x"},
      {"<i>x</i>", "x"},
      {"unclosed <b", "unclosed <b"},
  };
  // A tag that is understood vanishes from the result, while a rejected one comes back character
  // for character.
  for (const auto& c : cases) EXPECT_EQ(StripRichText(c.input), c.shown) << c.input;
}

TEST(RichText, ColourWithAlphaKeepsItsAlpha) {
  const auto runs = ParseRichText("<color=#FF000080>x</color>");
  ASSERT_EQ(runs.size(), 1u);
  // The last two of eight hex digits are the alpha: 0x80 is 128 of 255.
  EXPECT_NEAR(runs[0].color->a, 128.0f / 255.0f, 1e-6f);
}

TEST(RichText, Utf8DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(DecodeUtf8("A\xc3\xa9\xe2\x82\xac"), std::u32string(U"A\u00e9\u20ac"));
  // The literal is split because b is a hex digit and would otherwise join the \xff escape.
  EXPECT_EQ(DecodeUtf8("\xff" "b"), std::u32string(U"\ufffd" "b"));
  // A three-byte sequence cut short gives one replacement for each of its two bytes.
  EXPECT_EQ(DecodeUtf8("\xe2\x82"), std::u32string(U"\ufffd\ufffd"));
}

}  // namespace
}  // namespace platform
