#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/render/Color.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
}

// The pieces the arena's primitive models are put together from.
namespace Quillon::ModelParts {

inline constexpr float kTau = 6.2831853f;

// A child object drawing `mesh` in a shared flat colour, on its parent's layer.
platform::Transform& Part(platform::Transform& parent, const char* name, const platform::MeshPtr& mesh,
                          const platform::Color& color, glm::vec3 position, glm::vec3 scale,
                          glm::vec3 euler = glm::vec3(0), float gloss = 0.35f);
// An empty child object that moves the parts under it together.
platform::Transform& Group(platform::Transform& parent, const char* name, glm::vec3 position = glm::vec3(0));
// A stable value in [0, 1] for a seed: per-model offsets so a crowd does not move in lockstep.
float Hash01(int seed);
// With an animator on the model's object, its current state and time set the pose;
// false when there is none to follow.
bool PoseFromAnimator(const platform::Component& model, std::string& state, float& time);

}  // namespace Quillon::ModelParts
