#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Operator settings (service endpoints, ad units, keys): a JSON document shipped in
// data/settings.json, overlaid by an optional settings.json in the profile folder.
// Values are looked up by dotted path ("ntp.host"); a missing, mistyped or out-of-range
// value gives the caller's default and a log line, never an exception. The shipped file
// is read through links; the overlay beside the profile is not (see JsonFile.h).
class Settings {
 public:
  // Replaces the settings with the document at path; false (and a log line) when it
  // cannot be read. A missing overlay file is not an error.
  static bool Load(const std::string& path);
  static bool Overlay(const std::string& path, bool mustExist = false);
  static void Clear();
  static void Set(std::string_view dottedKey, nlohmann::json value);

  static std::string GetString(std::string_view dottedKey, const std::string& fallback);
  // An integer outside int's range is a wrong value, not one to wrap.
  static int GetInt(std::string_view dottedKey, int fallback);
  // Outside [low, high] the default, with a warning naming the key: for values such as a
  // port, where the nearest bound means nothing.
  static int GetInt(std::string_view dottedKey, int fallback, int low, int high);
  // Outside [low, high] the nearest bound, with a warning naming the key: for values such
  // as a timeout, where a bound is still a sensible setting.
  static int GetClampedInt(std::string_view dottedKey, int fallback, int low, int high);
  static double GetDouble(std::string_view dottedKey, double fallback);
  static bool GetBool(std::string_view dottedKey, bool fallback);
  static const nlohmann::json* Find(std::string_view dottedKey);

  static const nlohmann::json& document() { return document_; }

 private:
  static inline nlohmann::json document_ = nlohmann::json::object();
};

}  // namespace platform
