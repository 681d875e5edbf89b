#include "platform/core/Settings.h"

#include <fstream>

#include "platform/core/Log.h"

namespace platform {

namespace {
nlohmann::json ReadDocument(const std::string& path, bool& ok) {
  ok = false;
  std::ifstream in(path);
  if (!in) return nlohmann::json::object();
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Warning("settings: ", path, " is not a JSON object; ignored");
    return nlohmann::json::object();
  }
  ok = true;
  return doc;
}

template <class T, class Check>
T Lookup(std::string_view key, T fallback, Check isType) {
  const nlohmann::json* value = Settings::Find(key);
  if (!value) return fallback;
  if (!isType(*value)) {
    Log::Warning("settings: ", key, " has the wrong type; using the default");
    return fallback;
  }
  return value->get<T>();
}
}  // namespace

bool Settings::Load(const std::string& path) {
  bool ok = false;
  document_ = ReadDocument(path, ok);
  if (!ok) Log::Warning("settings: could not read ", path, "; every setting takes its default");
  return ok;
}

bool Settings::Overlay(const std::string& path, bool mustExist) {
  std::ifstream probe(path);
  if (!probe) {
    if (mustExist) Log::Warning("settings: ", path, " not found");
    return !mustExist;
  }
  bool ok = false;
  nlohmann::json overlay = ReadDocument(path, ok);
  if (ok) document_.merge_patch(overlay);
  return ok;
}

void Settings::Clear() { document_ = nlohmann::json::object(); }

void Settings::Set(std::string_view dottedKey, nlohmann::json value) {
  nlohmann::json* node = &document_;
  std::string_view rest = dottedKey;
  while (true) {
    const auto dot = rest.find('.');
    const std::string part(rest.substr(0, dot));
    if (!node->is_object()) *node = nlohmann::json::object();
    if (dot == std::string_view::npos) {
      (*node)[part] = std::move(value);
      return;
    }
    node = &(*node)[part];
    rest = rest.substr(dot + 1);
  }
}

const nlohmann::json* Settings::Find(std::string_view dottedKey) {
  const nlohmann::json* node = &document_;
  std::string_view rest = dottedKey;
  while (true) {
    const auto dot = rest.find('.');
    const std::string part(rest.substr(0, dot));
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) return node;
    rest = rest.substr(dot + 1);
  }
}

std::string Settings::GetString(std::string_view key, const std::string& fallback) {
  return Lookup<std::string>(key, fallback, [](const nlohmann::json& v) { return v.is_string(); });
}

int Settings::GetInt(std::string_view key, int fallback) {
  return Lookup<int>(key, fallback, [](const nlohmann::json& v) { return v.is_number_integer(); });
}

double Settings::GetDouble(std::string_view key, double fallback) {
  return Lookup<double>(key, fallback, [](const nlohmann::json& v) { return v.is_number(); });
}

bool Settings::GetBool(std::string_view key, bool fallback) {
  return Lookup<bool>(key, fallback, [](const nlohmann::json& v) { return v.is_boolean(); });
}

}  // namespace platform
