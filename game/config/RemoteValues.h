#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Quillon {

// The remote-configuration service's last fetched values, kept on disk beside the
// profile so a launch can read them before (or without) a new fetch. A missing key,
// or one of another type, gives the caller's default.
class RemoteValues {
 public:
  static RemoteValues& Cached();

  // Reads the cache file; a missing or unreadable file leaves no values.
  void Load(const std::string& path);
  // Takes a fresh fetch and keeps it on disk for the next launch.
  void Store(const nlohmann::json& values);
  void Clear();

  bool Has(std::string_view key) const;
  bool GetBool(std::string_view key, bool fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  int GetInt(std::string_view key, int fallback) const;
  std::string GetString(std::string_view key, const std::string& fallback) const;
  const nlohmann::json& values() const { return values_; }

 private:
  nlohmann::json values_ = nlohmann::json::object();
  std::string path_;
};

}  // namespace Quillon
