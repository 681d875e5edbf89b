#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::services {

// Writes JSON text into a buffer it keeps, so a call that logs or queues an event during
// play allocates nothing once the buffer has held a line as long. The text is the one
// nlohmann's dump() gives for the same value (compact, UTF-8 left as it is, invalid UTF-8
// replaced), so lines written either way read alike.
//
// With masking on, a string under a secret field name (tokens, keys, ad units, user
// identifiers: see IsSecretName) is written with all but its last four characters hidden.
class JsonWriter {
 public:
  // Nesting the writer tracks itself; a value nested deeper is written by dump().
  static constexpr std::size_t kMaxDepth = 32;

  JsonWriter() = default;
  explicit JsonWriter(std::size_t room) { text_.reserve(room); }

  void Clear();
  const std::string& text() const { return text_; }
  void setMasking(bool on) { masking_ = on; }

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // Ends a line of text (JSON lines): after the outermost value only.
  void EndLine() { text_ += '\n'; }
  // The name of the next member; inside an object only.
  JsonWriter& Key(std::string_view name);

  JsonWriter& String(std::string_view value);
  JsonWriter& Number(double value);
  JsonWriter& Integer(std::int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  // Any value, written as dump() writes it (objects in their order).
  JsonWriter& Value(const nlohmann::ordered_json& value);

  // Key then value.
  template <class T>
  JsonWriter& Member(std::string_view name, const T& value) {
    Key(name);
    if constexpr (std::is_same_v<T, bool>) {
      return Bool(value);
    } else if constexpr (std::is_integral_v<T>) {
      return Integer(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      return Number(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return String(std::string_view(value));
    } else {
      return Value(value);
    }
  }

  // Field names whose string values are secrets: ending in "key", or holding "token",
  // "userid", "user_id" or "adunit", in any case.
  static bool IsSecretName(std::string_view name);
  // A double as dump() writes it: the shortest text that reads back the same, "1.0" for
  // whole numbers, exponents beyond 1e15 and below 1e-4, "null" when not finite.
  static void AppendNumber(std::string& out, double value);

 private:
  void BeforeValue();
  void Open();
  void AppendString(std::string_view value);
  void AppendEscaped(std::string_view value);

  std::string text_;
  // Per open object or array: whether a member was written yet.
  std::array<bool, kMaxDepth> hasMembers_{};
  std::size_t depth_ = 0;
  bool afterKey_ = false;
  bool masking_ = false;
  bool secretValue_ = false;  // the key just written names a secret
};

}  // namespace platform::services
