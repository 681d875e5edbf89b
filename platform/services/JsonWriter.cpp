/*
 * Writes JSON straight into one growing text, placing commas and escapes itself, so callers need
 * not build a JSON value first. Each value passes through BeforeValue, which decides on the comma,
 * and nested objects and arrays are tracked by a depth and one flag per level. Key may mark the
 * next value as secret, which String then masks when masking is on. Calls must be balanced and
 * each Key followed by one value, since the writer does not check this.
 */
#include "platform/services/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/services/MaskedText.h"

namespace platform::services {

namespace {
constexpr std::size_t kShownSecretChars = 4;

// Only text is folded to lower case, and only in ASCII, so the suffix must be given in lower case.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != suffix[i]) return false;
  }
  return true;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  // Each window is as long as part, so the suffix test compares the whole window.
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (EndsWithNoCase(text.substr(at, part.size()), part)) return true;
  return false;
}

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t point = 0;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only begin overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      point = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      point = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      point = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // The decoded value catches what the lead byte cannot: E0 80 80 gives 0, an overlong form, and
    // ED A0 80 gives 0xD800, a surrogate.
    if ((length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
        (length == 4 && (point < 0x10000 || point > 0x10FFFF)))
      return false;
    i += length;
  }
  return true;
}
}  // namespace

bool JsonWriter::IsSecretName(std::string_view name) {
  // "key" counts only at the end, so "apiKey" matches and "keyboard" does not; the other parts
  // match anywhere in the name.
  return EndsWithNoCase(name, "key") || ContainsNoCase(name, "token") || ContainsNoCase(name, "userid") ||
         ContainsNoCase(name, "user_id") || ContainsNoCase(name, "adunit");
}

void JsonWriter::Clear() {
  text_.clear();
  depth_ = 0;
  afterKey_ = false;
  secretValue_ = false;
}

// For {"a":1,"b":2}, the first key sets the level's flag, the second finds it set and adds the
// comma, and each number after a key only clears afterKey_.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ > 0 && depth_ <= kMaxDepth) {
    if (hasMembers_[depth_ - 1]) text_ += ',';
    hasMembers_[depth_ - 1] = true;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  secretValue_ = false;
  text_ += '{';
  Open();
  return *this;
}

void JsonWriter::Open() {
  // Value() hands what nests past the limit to dump(); the writer's own calls stay far above it.
  if (depth_ < kMaxDepth) hasMembers_[depth_] = false;
  // The depth grows even past the flags' limit, so that the matching End call brings it back
  // correctly.
  ++depth_;
}

JsonWriter& JsonWriter::EndObject() {
  text_ += '}';
  if (depth_ > 0) --depth_;
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  secretValue_ = false;
  text_ += '[';
  Open();
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  text_ += ']';
  if (depth_ > 0) --depth_;
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendString(name);
  text_ += ':';
  afterKey_ = true;
  // The mark lasts for the next value only; whichever kind of value comes clears it.
  secretValue_ = masking_ && IsSecretName(name);
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
  BeforeValue();
  if (secretValue_) {
    secretValue_ = false;
    // Ten bytes hide six and show the last four: "abcdefghij" becomes "******ghij". A value of
    // four bytes or fewer is hidden whole, as its tail would be all of it.
    const std::size_t hidden = value.size() > kShownSecretChars ? value.size() - kShownSecretChars : value.size();
    const std::string_view tail = value.substr(hidden);
    if (!IsValidUtf8(tail)) {
      AppendString(MaskedText(value));  // rare: dump() replaces what the cut broke
      return *this;
    }
    text_ += '"';
    text_.append(hidden, '*');
    AppendEscaped(tail);
    text_ += '"';
    return *this;
  }
  AppendString(value);
  return *this;
}

JsonWriter& JsonWriter::Number(double value) {
  BeforeValue();
  secretValue_ = false;
  AppendNumber(text_, value);
  return *this;
}

JsonWriter& JsonWriter::Integer(std::int64_t value) {
  BeforeValue();
  secretValue_ = false;
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  text_.append(digits, written.ptr);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  secretValue_ = false;
  text_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  secretValue_ = false;
  text_ += "null";
  return *this;
}

JsonWriter& JsonWriter::Value(const nlohmann::ordered_json& value) {
  // Near the depth limit the whole subtree is dumped in one piece, which also ends the recursion
  // here.
  if (value.is_structured() && depth_ + 1 >= kMaxDepth) {
    BeforeValue();
    secretValue_ = false;
    text_ += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return *this;
  }
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::object:
      BeginObject();
      for (auto it = value.begin(); it != value.end(); ++it) {
        Key(it.key());
        Value(it.value());
      }
      return EndObject();
    case nlohmann::ordered_json::value_t::array:
      BeginArray();
      for (const auto& element : value) Value(element);
      return EndArray();
    case nlohmann::ordered_json::value_t::string:
      return String(value.get_ref<const std::string&>());
    case nlohmann::ordered_json::value_t::boolean:
      return Bool(value.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
      return Integer(value.get<std::int64_t>());
    // Unsigned values have their own path because those above the int64 maximum would not fit
    // Integer.
    case nlohmann::ordered_json::value_t::number_unsigned: {
      BeforeValue();
      secretValue_ = false;
      char digits[24];
      const auto written = std::to_chars(digits, digits + sizeof digits, value.get<std::uint64_t>());
      text_.append(digits, written.ptr);
      return *this;
    }
    case nlohmann::ordered_json::value_t::number_float:
      return Number(value.get<double>());
    case nlohmann::ordered_json::value_t::binary:
    case nlohmann::ordered_json::value_t::discarded:
    case nlohmann::ordered_json::value_t::null:
      break;
  }
  // Binary and discarded values have no JSON text of their own here and become null, which keeps
  // the surrounding object or array well formed.
  return Null();
}

void JsonWriter::AppendString(std::string_view value) {
  if (!IsValidUtf8(value)) {
    // Rare (text from outside the game): dump() knows how it replaces broken sequences.
    text_ += nlohmann::ordered_json(std::string(value)).dump(-1, ' ', false,
                                                                nlohmann::ordered_json::error_handler_t::replace);
    return;
  }
  text_ += '"';
  AppendEscaped(value);
  text_ += '"';
}

void JsonWriter::AppendEscaped(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char ch : value) {
    switch (ch) {
      case '"': text_ += "\\\""; break;
      case '\\': text_ += "\\\\"; break;
      case '\b': text_ += "\\b"; break;
      case '\f': text_ += "\\f"; break;
      case '\n': text_ += "\\n"; break;
      case '\r': text_ += "\\r"; break;
      case '\t': text_ += "\\t"; break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20) {
          text_ += "\\u00";
          text_ += kHex[(ch >> 4) & 0xF];
          text_ += kHex[ch & 0xF];
        } else {
          text_ += ch;
        }
    }
  }
}

void JsonWriter::AppendNumber(std::string& out, double value) {
  // JSON has no infinity or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // signbit also catches negative zero, which a comparison with 0 would miss; it comes out as
  // -0.0.
  if (std::signbit(value)) {
    out += '-';
    value = -value;
  }
  if (value == 0) {
    out += "0.0";
    return;
  }
  // The shortest digits that read back the same, and where the decimal point goes.
  char scientific[32];
  // 1234.5 gives "1.2345e+03": the digits are 12345, k is 5, the exponent is 3 and n is 4, so the
  // point goes after the fourth digit.
  const auto written = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
  char digits[24];
  int k = 0;
  const char* p = scientific;
  for (; p < written.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[k++] = *p;
  int exponent = 0;
  // from_chars accepts a minus but no plus, so a plus is stepped over.
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, exponent);
  const int n = exponent + 1;  // digits before the decimal point
  constexpr int kMinExp = -4;
  constexpr int kMaxExp = 15;
  // Whole numbers are padded with zeros: 1200 has digits 12 and n = 4, giving "1200.0". The ".0"
  // makes a JSON reader take it as a floating-point number again.
  if (k <= n && n <= kMaxExp) {
    out.append(digits, static_cast<std::size_t>(k)).append(static_cast<std::size_t>(n - k), '0').append(".0");
  } else if (0 < n && n <= kMaxExp) {
    out.append(digits, static_cast<std::size_t>(n)).append(1, '.').append(digits + n, static_cast<std::size_t>(k - n));
  } else if (kMinExp < n && n <= 0) {
    // Small fractions get leading zeros: 0.00012 has digits 12 and n = -3, giving "0.", "000" and
    // "12".
    out.append("0.").append(static_cast<std::size_t>(-n), '0').append(digits, static_cast<std::size_t>(k));
  } else {
    // The rest take an exponent of at least two digits: 1e20 has n = 21 and gives "1e+20", while
    // 1.5e-7 gives "1.5e-07".
    out += digits[0];
    if (k > 1) out.append(1, '.').append(digits + 1, static_cast<std::size_t>(k - 1));
    out += 'e';
    int e = n - 1;
    out += e < 0 ? '-' : '+';
    if (e < 0) e = -e;
    if (e < 10) out += '0';
    char exp[8];
    const auto expWritten = std::to_chars(exp, exp + sizeof exp, e);
    out.append(exp, expWritten.ptr);
  }
}

}  // namespace platform::services
