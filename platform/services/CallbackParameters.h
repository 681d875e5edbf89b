#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::services {

// The key-value pairs an attribution SDK sends back to the studio's callback with an
// event, in the order they were added. Adding a key again replaces its value, as the
// SDKs do (with a warning in their own log).
class CallbackParameters {
 public:
  void Add(const std::string& key, const std::string& value) {
    for (auto& [existing, old] : entries_)
      if (existing == key) {
        old = value;
        return;
      }
    entries_.emplace_back(key, value);
  }
  // The value under key, or null when absent.
  const std::string* Find(const std::string& key) const {
    for (const auto& [existing, value] : entries_)
      if (existing == key) return &value;
    return nullptr;
  }
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries_) object[key] = value;
    return object;
  }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace platform::services
