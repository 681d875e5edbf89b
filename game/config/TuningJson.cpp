/*
 * Wraps parsed JSON so that each read is checked and each fault names its place. A JsonNode pairs
 * a value with its file and path; Element and Member extend the path as they go down, and the As
 * methods convert the value or throw TuningDataError through Fail. JsonObject adds a record of the
 * fields asked for, which WarnAboutUnknownFields compares with those present. NumberLimits both
 * tests a number and words the expectation shown when it is refused.
 */
#include "game/config/TuningJson.h"

#include <cmath>
#include <sstream>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace Quillon {

namespace {

// Stream output drops needless zeros, so a limit of 50.0 reads "50". It keeps six significant
// digits, which is why it is used for messages and not for values.
std::string NumberText(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// A short rendering of the offending value, so the author sees what was found.
std::string Shown(const nlohmann::ordered_json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array of " + std::to_string(value.size());
  std::string text = value.dump();
  // Cuts long text to 37 bytes plus three dots, 40 in all; text of exactly 40 is shown whole.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string Where(const std::string& file, const std::string& path) {
  // The root of a document has an empty path, so its messages carry the file name alone.
  return path.empty() ? file + ": " : file + ": " + path + ": ";
}

}  // namespace

bool NumberLimits::Accepts(double value) const {
  // NaN and infinities are refused even when both limits are open. NaN has to be caught here, as
  // it would pass both comparisons below.
  if (!std::isfinite(value)) return false;
  if (lowExclusive ? value <= low : value < low) return false;
  if (highExclusive ? value >= high : value > high) return false;
  return true;
}

std::string NumberLimits::Describe(bool integer) const {
  const std::string noun = integer ? "integer" : "number";
  // An infinite bound stands for no limit on that side and is left out of the wording.
  const bool hasLow = std::isfinite(low);
  const bool hasHigh = std::isfinite(high);
  if (hasLow && !hasHigh && low == 0) {
    return std::string(lowExclusive ? "a positive " : "a non-negative ") + noun;
  }
  const std::string article = integer ? "an " : "a ";
  // A range above 0 up to 50 reads "a positive number of at most 50", which tells the author that
  // 0 itself is not allowed.
  if (hasLow && hasHigh && low == 0 && lowExclusive && !highExclusive)
    return "a positive " + noun + " of at most " + NumberText(high);
  if (hasLow && hasHigh) return article + noun + " from " + NumberText(low) + " to " + NumberText(high);
  if (hasLow) return article + noun + (lowExclusive ? " above " : " of at least ") + NumberText(low);
  if (hasHigh) return article + noun + (highExclusive ? " below " : " of at most ") + NumberText(high);
  return article + noun;
}

// The node keeps a plain pointer to the value, so the parsed document must outlive it and stay
// unchanged. The file name is shared between nodes, not copied for each.
JsonNode::JsonNode(const nlohmann::ordered_json& value, std::shared_ptr<const std::string> file,
                   std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

// Never returns. The callers count on that: the code after a failed check goes on as if the value
// had the right kind.
void JsonNode::Fail(std::string_view problem) const {
  throw TuningDataError(Where(file(), path_) + std::string(problem));
}

void JsonNode::FailExpected(std::string_view expectation) const {
  Fail(std::string(expectation) + ", got " + Shown(json()));
}

void JsonNode::Warn(std::string_view problem) const { platform::Log::Warning(Where(file(), path_), problem); }

JsonNode JsonNode::Element(std::size_t index) const {
  if (!json().is_array() || index >= json().size()) {
    // Index 4 in an array of two reports "expected an array of at least 5 entries, got an array of
    // 2".
    FailExpected("expected an array of at least " + std::to_string(index + 1) + " entries");
  }
  return JsonNode((*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

JsonNode JsonNode::Member(std::string_view key) const {
  // A value that is not an object is treated as one without the key, since find is only meaningful
  // on objects; both cases end in the missing-field message.
  const auto found = json().is_object() ? value_->find(std::string(key)) : value_->end();
  if (found == value_->end()) Fail("missing field \"" + std::string(key) + "\"");
  // Paths grow with dots and brackets, as in sounds[3].soundType; at the root there is no leading
  // dot.
  return JsonNode(*found, file_, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

JsonObject JsonNode::AsObject() const {
  if (!json().is_object()) FailExpected("expected an object");
  return JsonObject(*this);
}

std::vector<JsonNode> JsonNode::AsArray(std::size_t minCount, std::size_t maxCount) const {
  // Kind and size are checked together, so a caller that gets the list back can rely on its
  // length. The branches below only word the message: equal bounds give one number, an open upper
  // bound gives "at least".
  if (!json().is_array() || json().size() < minCount || json().size() > maxCount) {
    std::string expected = "expected an array of ";
    if (minCount == maxCount) {
      expected += std::to_string(minCount);
    } else if (maxCount == std::numeric_limits<std::size_t>::max()) {
      expected += "at least " + std::to_string(minCount);
    } else {
      expected += std::to_string(minCount) + " to " + std::to_string(maxCount);
    }
    FailExpected(expected + (minCount == 1 && maxCount == 1 ? " entry" : " entries"));
  }
  std::vector<JsonNode> elements;
  elements.reserve(json().size());
  for (std::size_t i = 0; i < json().size(); ++i) elements.push_back(Element(i));
  return elements;
}

std::int64_t JsonNode::AsInt64(NumberLimits limits) const {
  // A number written with a decimal point is refused even when whole: 3.0 is not an integer to the
  // parser.
  if (!json().is_number_integer()) FailExpected("expected " + limits.Describe(true));
  const double value = json().is_number_unsigned() ? static_cast<double>(json().get<std::uint64_t>())
                                                   : static_cast<double>(json().get<std::int64_t>());
  // Above INT64_MAX the conversion below would wrap to a negative number. That test compares
  // integers because 9223372036854775807 and 9223372036854775808 round to the same double.
  if (!limits.Accepts(value) ||
      (json().is_number_unsigned() && json().get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
    FailExpected("expected " + limits.Describe(true));
  }
  return json().get<std::int64_t>();
}

int JsonNode::AsInt(NumberLimits limits) const {
  // Whatever the caller allows is cut down to what an int can hold, so 3000000000 is refused even
  // without limits. Every int is exact as a double, so the comparison loses nothing.
  const NumberLimits inRange{std::max(limits.low, static_cast<double>(INT32_MIN)),
                             std::min(limits.high, static_cast<double>(INT32_MAX)), limits.lowExclusive,
                             limits.highExclusive};
  if (!json().is_number_integer()) FailExpected("expected " + limits.Describe(true));
  const double value = json().is_number_unsigned() ? static_cast<double>(json().get<std::uint64_t>())
                                                   : static_cast<double>(json().get<std::int64_t>());
  if (!inRange.Accepts(value)) FailExpected("expected " + limits.Describe(true));
  return static_cast<int>(json().get<std::int64_t>());
}

float JsonNode::AsFloat(NumberLimits limits) const {
  if (!json().is_number()) FailExpected("expected " + limits.Describe(false));
  const double value = json().get<double>();
  const float narrowed = static_cast<float>(value);
  // The limits are tested on the value as written, before rounding to float. 1e39 is finite as a
  // double but becomes infinite as a float, which the second test catches.
  if (!limits.Accepts(value) || !std::isfinite(narrowed)) FailExpected("expected " + limits.Describe(false));
  return narrowed;
}

bool JsonNode::AsBool() const {
  if (!json().is_boolean()) FailExpected("expected true or false");
  return json().get<bool>();
}

std::string JsonNode::AsString(bool allowEmpty) const {
  // The kind is tested first because get_ref throws the library's own error on a value that is not
  // a string, without file or path.
  if (!json().is_string() || (!allowEmpty && json().get_ref<const std::string&>().empty())) {
    FailExpected(allowEmpty ? "expected a string" : "expected a non-empty string");
  }
  return json().get<std::string>();
}

glm::vec3 JsonNode::AsVec3() const {
  const JsonObject vector = AsObject();
  // All three components are required; a missing one fails with its own path. Reading through
  // JsonObject also lets an extra component be reported below.
  const glm::vec3 value{vector.Float("x"), vector.Float("y"), vector.Float("z")};
  vector.WarnAboutUnknownFields();
  return value;
}

// Asking does not count as reading: a field that is only tested with Has is still reported as
// unknown.
bool JsonObject::Has(std::string_view key) const { return node_.json().contains(std::string(key)); }

JsonNode JsonObject::Field(std::string_view key) const {
  if (!Has(key)) node_.Fail("missing field \"" + std::string(key) + "\"");
  // Recorded as soon as it is asked for. Going to node_.Member directly would skip this and bring
  // a false warning later.
  read_.emplace(key);
  return node_.Member(key);
}

std::optional<JsonNode> JsonObject::OptionalField(std::string_view key) const {
  // Only absence gives nullopt. A field present with the value null is returned and then fails in
  // whichever As method reads it.
  if (!Has(key)) return std::nullopt;
  return Field(key);
}

std::vector<float> JsonObject::Floats(std::string_view key, std::size_t minCount, std::size_t maxCount,
                                      NumberLimits limits) const {
  std::vector<float> values;
  // The count applies to the list and the limits to each entry, so a bad entry is reported with
  // its own index.
  for (const JsonNode& element : Field(key).AsArray(minCount, maxCount))
    values.push_back(element.AsFloat(limits));
  return values;
}

std::vector<int> JsonObject::Ints(std::string_view key, std::size_t minCount, std::size_t maxCount,
                                  NumberLimits limits) const {
  std::vector<int> values;
  for (const JsonNode& element : Field(key).AsArray(minCount, maxCount))
    values.push_back(element.AsInt(limits));
  return values;
}

void JsonObject::WarnAboutUnknownFields() const {
  // Call this after the last read, or known fields not yet asked for are reported too. It covers
  // direct members only; a nested object needs its own call.
  for (const auto& [key, value] : node_.json().items()) {
    if (!read_.contains(key)) node_.Warn("unknown field \"" + key + "\" ignored");
  }
}

nlohmann::ordered_json ParseJsonFile(const std::string& path) {
  platform::JsonDocument<nlohmann::ordered_json> document = platform::ReadJsonFile<nlohmann::ordered_json>(path);
  if (!document.ok()) throw TuningDataError(document.error);
  // The value is a member of document, not a local of its own, so without std::move the whole tree
  // would be copied.
  return std::move(document.value);
}

}  // namespace Quillon
