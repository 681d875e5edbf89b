/*
 * Turns tagged text into styled runs in one pass, and UTF-8 into code points. ParseRichText
 * collects characters in a buffer and flushes it as a run just before the style changes, so the
 * text gets the style that was in force when it was read. Sizes and colours are kept on separate
 * stacks and bold as a depth count, so tags of different kinds may close in any order.
 * StripRichText joins the runs' text, so both agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace platform {

namespace {

std::optional<Color> NamedColor(std::string_view name) {
  struct Named {
    const char* name;
    std::uint32_t rgb;
  };
  static constexpr Named names[] = {{"white", 0xffffff}, {"black", 0x000000}, {"red", 0xff0000},
                                    {"green", 0x008000}, {"blue", 0x0000ff},  {"yellow", 0xffff00},
                                    {"orange", 0xffa500}, {"purple", 0x800080}, {"grey", 0x808080},
                                    {"gray", 0x808080},   {"cyan", 0x00ffff},   {"magenta", 0xff00ff}};
  for (const Named& n : names)
    if (name == n.name) return Color::Hex(n.rgb);
  return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text) {
  std::vector<RichTextRun> runs;
  std::vector<float> sizes;
  std::vector<Color> colors;
  int bold = 0, italic = 0;
  std::string current;

  // Ends the current run with the innermost size and colour. Empty text makes no run, and a run
  // styled like the last one is joined to it, so "a<b></b>b" gives the single run "ab".
  auto flush = [&] {
    if (current.empty()) return;
    RichTextRun run;
    run.text = std::move(current);
    current.clear();
    if (!sizes.empty()) run.size = sizes.back();
    if (!colors.empty()) run.color = colors.back();
    run.bold = bold > 0;
    if (!runs.empty()) {
      RichTextRun& last = runs.back();
      if (last.size == run.size && last.color == run.color && last.bold == run.bold) {
        last.text += run.text;
        return;
      }
    }
    runs.push_back(std::move(run));
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      current += text[i++];
      continue;
    }
    const std::size_t close = text.find('>', i);
    if (close == std::string_view::npos) {
      current += text[i++];
      continue;
    }
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    bool handled = true;
    if (tag == "b") {
      flush();
      ++bold;
    } else if (tag == "/b" && bold > 0) {
      flush();
      --bold;
    } else if (tag == "i") {
      // No flush here: runs carry no italic style, so the tag is dropped without splitting the
      // text. The count only tells whether a closing tag has a partner.
      ++italic;
    } else if (tag == "/i" && italic > 0) {
      --italic;
    } else if (tag.starts_with("size=")) {
      const std::string_view value = Unquote(tag.substr(5));
      float size = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
      // The number must fill the whole value and be above 0; "20px" or "0" leaves the tag as text.
      if (ec == std::errc() && end == value.data() + value.size() && size > 0) {
        flush();
        sizes.push_back(size);
      } else {
        handled = false;
      }
    } else if (tag == "/size" && !sizes.empty()) {
      flush();
      sizes.pop_back();
    } else if (tag.starts_with("color=")) {
      const std::string_view value = Unquote(tag.substr(6));
      std::optional<Color> color = value.starts_with("#") ? Color::ParseHtml(value) : NamedColor(value);
      if (color) {
        flush();
        colors.push_back(*color);
      } else {
        handled = false;
      }
    } else if (tag == "/color" && !colors.empty()) {
      flush();
      colors.pop_back();
    } else {
      handled = false;
    }
    if (handled) {
      i = close + 1;
    } else {
      // Only the '<' is kept and the scan goes on right after it, so a real tag further in still
      // counts: "<<b>" gives a '<' and then turns bold on.
      current += text[i++];
    }
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const RichTextRun& run : ParseRichText(text)) out += run.text;
  return out;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits tell how many bytes follow; -1 marks a byte that cannot start a
    // character. For C3 A9, one byte follows, and 03 shifted by 6 bits plus 29 gives U+00E9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
      if (extra != 0) {
        out.push_back(0xfffd);
        ++i;
        continue;
      }
    }
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<std::size_t>(k) >= text.size()) {
        ok = false;
        break;
      }
      const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (!ok) {
      out.push_back(0xfffd);
      // Steps over the lead byte alone, so the byte that broke the sequence is decoded in its own
      // right.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace platform
