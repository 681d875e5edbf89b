#include "game/config/RemoteValues.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace Quillon {

RemoteValues& RemoteValues::Cached() {
  static RemoteValues cache;
  return cache;
}

void RemoteValues::Load(const std::string& path) {
  path_ = path;
  values_ = nlohmann::json::object();
  std::ifstream in(path);
  if (!in) return;
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    platform::Log::Warning("remote configuration cache ", path, " is unreadable; ignored");
    return;
  }
  values_ = std::move(doc);
}

void RemoteValues::Store(const nlohmann::json& values) {
  if (!values.is_object()) return;
  values_ = values;
  if (path_.empty()) return;
  // Written beside and renamed over, so a crash never leaves half a file.
  const std::string temporary = path_ + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << values_.dump();
    if (!out) {
      platform::Log::Warning("cannot write the remote configuration cache ", temporary);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path_, ec);
  if (ec) platform::Log::Warning("cannot keep the remote configuration cache: ", ec.message());
}

void RemoteValues::Clear() { *this = RemoteValues{}; }

bool RemoteValues::Has(std::string_view key) const { return values_.contains(key); }

bool RemoteValues::GetBool(std::string_view key, bool fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

float RemoteValues::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_number() ? it->get<float>() : fallback;
}

int RemoteValues::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string RemoteValues::GetString(std::string_view key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  return it->dump();  // a JSON value read as its text
}

}  // namespace Quillon
