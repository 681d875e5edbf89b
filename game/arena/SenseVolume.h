#pragma once

namespace platform {
class GameObject;
class SphereCollider;
}  // namespace platform

namespace Quillon {

// The trigger volume with which a character notices chickens, pieces and rivals: a
// child of the character on the "Sense" layer, so it joins the character's body
// without blocking spawn places the way the body's own layer does.
platform::SphereCollider& AddSenseVolume(platform::GameObject& character, float radius);

}  // namespace Quillon
