#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::services {

// The key-value pairs an attribution SDK sends back to the studio's callback with an
// event, in the order they were added. Adding a key again replaces its value, as the
// SDKs do (with a warning in their own log).
class CallbackParameters {
 public:
  void Add(std::string_view key, std::string_view value) {
    for (auto& [existing, old] : entries_)
      if (existing == key) {
        old.assign(value);
        return;
      }
    if (spare_.empty()) {
      entries_.emplace_back(key, value);
      return;
    }
    // A pair of an earlier use keeps its strings' room: filled again, it allocates nothing.
    std::pair<std::string, std::string> entry = std::move(spare_.back());
    spare_.pop_back();
    entry.first.assign(key);
    entry.second.assign(value);
    entries_.push_back(std::move(entry));
  }
  // Empty again, the pairs' room kept for the next adds: a record reused for every event
  // of its kind.
  void Clear() {
    for (auto& entry : entries_) spare_.push_back(std::move(entry));
    entries_.clear();
  }
  // The value under key, or null when absent.
  const std::string* Find(std::string_view key) const {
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
  std::vector<std::pair<std::string, std::string>> spare_;
};

}  // namespace platform::services
