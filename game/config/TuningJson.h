#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quillon {

// The tuning data could not be read: the game must not start on it. The message names
// the file and the place in it.
class TuningDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The accepted span of a number, and how to say it in an error.
struct NumberLimits {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool lowExclusive = false;
  bool highExclusive = false;

  bool Accepts(double value) const;
  std::string Describe(bool integer) const;  // "a positive integer", "a number from 0 to 1"

  static NumberLimits Any() { return {}; }
  static NumberLimits Positive() { return {0, std::numeric_limits<double>::infinity(), true, false}; }
  static NumberLimits NonNegative() { return {0, std::numeric_limits<double>::infinity(), false, false}; }
  static NumberLimits Between(double low, double high) { return {low, high, false, false}; }
  static NumberLimits PositiveUpTo(double high) { return {0, high, true, false}; }
  static NumberLimits AtLeast(double low) {
    return {low, std::numeric_limits<double>::infinity(), false, false};
  }
  static NumberLimits AtMost(double high) {
    return {-std::numeric_limits<double>::infinity(), high, false, false};
  }
  static NumberLimits Above(double low) {
    return {low, std::numeric_limits<double>::infinity(), true, false};
  }
};

template <class E>
struct EnumName {
  const char* name;
  E value;
};

class JsonObject;

// A value of a tuning file together with where it sits ("[1].progressions[0].data[4]"),
// so that every complaint about it can say so.
class JsonNode {
 public:
  JsonNode(const nlohmann::ordered_json& value, std::shared_ptr<const std::string> file, std::string path);

  const nlohmann::ordered_json& json() const { return *value_; }
  const std::string& path() const { return path_; }
  const std::string& file() const { return *file_; }

  [[noreturn]] void Fail(std::string_view problem) const;
  void Warn(std::string_view problem) const;

  JsonObject AsObject() const;
  // Fails unless the array has from minCount to maxCount entries.
  std::vector<JsonNode> AsArray(std::size_t minCount,
                                std::size_t maxCount = std::numeric_limits<std::size_t>::max()) const;
  int AsInt(NumberLimits limits = NumberLimits::Any()) const;
  std::int64_t AsInt64(NumberLimits limits = NumberLimits::Any()) const;
  float AsFloat(NumberLimits limits = NumberLimits::Any()) const;
  bool AsBool() const;
  std::string AsString(bool allowEmpty = false) const;
  glm::vec3 AsVec3() const;

  // A member name, or the member's number as the engine writes enumerations.
  template <class E, std::size_t N>
  E AsEnum(const std::array<EnumName<E>, N>& names) const {
    for (const EnumName<E>& entry : names) {
      if (json().is_string() && json().get_ref<const std::string&>() == entry.name) return entry.value;
      if (json().is_number_integer() && json().get<std::int64_t>() == static_cast<std::int64_t>(entry.value))
        return entry.value;
    }
    std::string expected = "expected one of";
    for (std::size_t i = 0; i < N; ++i) expected += (i == 0 ? " " : ", ") + std::string(names[i].name);
    FailExpected(expected);
  }

  // An entry or a member; fails naming this place when it is absent.
  JsonNode Element(std::size_t index) const;
  JsonNode Member(std::string_view key) const;

 private:
  [[noreturn]] void FailExpected(std::string_view expectation) const;

  const nlohmann::ordered_json* value_;
  std::shared_ptr<const std::string> file_;
  std::string path_;
};

// An object of a tuning file. Reading a field marks it known; fields never read are
// reported by WarnAboutUnknownFields, so a misspelt optional field does not pass silently.
class JsonObject {
 public:
  explicit JsonObject(JsonNode node) : node_(std::move(node)) {}

  const JsonNode& node() const { return node_; }
  bool Has(std::string_view key) const;
  JsonNode Field(std::string_view key) const;  // fails when missing
  std::optional<JsonNode> OptionalField(std::string_view key) const;

  int Int(std::string_view key, NumberLimits limits = NumberLimits::Any()) const {
    return Field(key).AsInt(limits);
  }
  std::int64_t Int64(std::string_view key, NumberLimits limits = NumberLimits::Any()) const {
    return Field(key).AsInt64(limits);
  }
  float Float(std::string_view key, NumberLimits limits = NumberLimits::Any()) const {
    return Field(key).AsFloat(limits);
  }
  bool Bool(std::string_view key) const { return Field(key).AsBool(); }
  std::string String(std::string_view key, bool allowEmpty = false) const {
    return Field(key).AsString(allowEmpty);
  }
  std::vector<float> Floats(std::string_view key, std::size_t minCount, std::size_t maxCount,
                            NumberLimits limits = NumberLimits::Any()) const;
  std::vector<int> Ints(std::string_view key, std::size_t minCount, std::size_t maxCount,
                        NumberLimits limits = NumberLimits::Any()) const;
  template <class E, std::size_t N>
  E Enum(std::string_view key, const std::array<EnumName<E>, N>& names) const {
    return Field(key).AsEnum(names);
  }

  void WarnAboutUnknownFields() const;

 private:
  JsonNode node_;
  mutable std::set<std::string, std::less<>> read_;
};

// Parses a whole file; a missing, unreadable, oversized, too deeply nested or malformed
// file, or something else in its place, fails naming it (platform/core/JsonFile.h).
nlohmann::ordered_json ParseJsonFile(const std::string& path);

}  // namespace Quillon
