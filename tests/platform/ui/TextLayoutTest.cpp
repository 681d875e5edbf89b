/*
 * Lays text out in a 300 × 400 box and checks the glyph rectangles and line count that come back.
 * Each part sets text or alignment first and then calls Layout, whose results reflect those
 * settings.
 */
#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestScene.h"

namespace platform {
namespace {

TEST(TextLayout, WrapsAtSpacesAlignsAndSizesRunsByTheirTags) {
  ui_test::UiScene ui;
  ASSERT_TRUE(Font::Default().loaded()) << "DejaVu Sans Bold is not installed (fonts-dejavu-core; run scripts/setup)";
  RectTransform& r = ui.Box("Label", {0, 0}, {300, 400});
  Text& text = r.gameObject().AddComponent<Text>();
  text.setFontSize(40);
  text.setText("one two three four five six");
  text.setAlignment(TextAnchor::UpperLeft);
  const auto& glyphs = text.Layout({300, 400});
  EXPECT_GT(text.lineCount(), 1);
  for (const auto& g : glyphs) EXPECT_LE(g.max.x, 300 + 12.0f);  // the field's margin may pass the edge

  text.setText("<size=80>A</size>b\nc");
  text.Layout({300, 400});
  EXPECT_EQ(text.lineCount(), 2);
  const auto& laid = text.Layout({300, 400});
  // The line break makes no glyph, so A, b and c are the three.
  ASSERT_EQ(laid.size(), 3u);
  // Size 80 against the font size of 40 gives the ratio of 2.
  EXPECT_NEAR((laid[0].max.y - laid[0].min.y) / (laid[1].max.y - laid[1].min.y), 2.0f, 0.01f);
  EXPECT_GT(laid[0].min.y, laid[2].min.y);  // the second line lies below

  text.setText("Hi");
  text.setAlignment(TextAnchor::MiddleRight);
  const auto& right = text.Layout({300, 400});
  EXPECT_NEAR(right.back().max.x, 300, 14.0f);
  // Beyond 150, half the width, the whole word sits in the right half.
  EXPECT_GT(right.front().min.x, 150);
}

}  // namespace
}  // namespace platform
