#include "platform/render/Material.h"

namespace platform {

void Material::SetFloat(std::string_view name, float value) {
  for (auto& [key, v] : floats_)
    if (key == name) {
      v = value;
      return;
    }
  floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  for (const auto& [key, v] : floats_)
    if (key == name) return v;
  return fallback;
}

bool Material::HasProperty(std::string_view name) const {
  for (const auto& [key, v] : floats_)
    if (key == name) return true;
  return false;
}

}  // namespace platform
