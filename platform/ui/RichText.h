#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace platform {

// A stretch of text with one style. Unset size or colour means the text
// component's own.
struct RichTextRun {
  std::string text;
  std::optional<float> size;
  std::optional<Color> color;
  bool bold = false;
  bool operator==(const RichTextRun&) const = default;
};

// Splits text with the phone engine's rich-text tags into styled runs: <size=N>,
// <color=#RRGGBB> (or #RRGGBBAA, or a colour name), <b>, <i> (drawn upright), each
// closed by its </tag> and nestable. A tag that is malformed or unknown, or a
// closing tag with nothing open, stays in the text as written.
std::vector<RichTextRun> ParseRichText(std::string_view text);
// The text without its tags.
std::string StripRichText(std::string_view text);

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform
