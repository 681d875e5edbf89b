/*
 * Keeps the process's surfaces in one list where position decides the kind: Register appends, Find
 * turns a kind back into an index, so entries must not be removed or reordered.
 */
#include "platform/render/SurfaceShaders.h"

#include <deque>
#include <utility>

namespace platform {

namespace {
// A deque, so what Find returned stays valid while later surfaces are added.
std::deque<SurfaceShader>& Registered() {
  static std::deque<SurfaceShader> surfaces;
  return surfaces;
}
}  // namespace

ShaderKind SurfaceShaders::Register(SurfaceShader shader) {
  std::deque<SurfaceShader>& surfaces = Registered();
  for (std::size_t i = 0; i < surfaces.size(); ++i)
    if (surfaces[i].name == shader.name) return static_cast<ShaderKind>(kFirstKind + static_cast<int>(i));
  surfaces.push_back(std::move(shader));
  // The push has already raised the size, hence the minus one: the first surface, at size 1, gets
  // kFirstKind itself.
  return static_cast<ShaderKind>(kFirstKind + static_cast<int>(surfaces.size()) - 1);
}

const SurfaceShader* SurfaceShaders::Find(ShaderKind kind) {
  const int index = static_cast<int>(kind) - kFirstKind;
  const std::deque<SurfaceShader>& surfaces = Registered();
  if (index < 0 || index >= static_cast<int>(surfaces.size())) return nullptr;
  return &surfaces[static_cast<std::size_t>(index)];
}

int SurfaceShaders::count() { return static_cast<int>(Registered().size()); }

}  // namespace platform
