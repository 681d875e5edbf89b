/*
 * Attaches a spherical trigger to a character through a child object, which can have a layer of
 * its own.
 */
#include "game/arena/SenseVolume.h"

#include "game/arena/FieldLayers.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

namespace Quillon {

platform::SphereCollider& AddSenseVolume(platform::GameObject& character, float radius) {
  platform::GameObject& sense = platform::GameObject::Create("Sense", &character.transform());
  sense.setLayer(FieldLayers::Sense());
  auto& volume = sense.AddComponent<platform::SphereCollider>();
  volume.setRadius(radius);
  // A trigger reports overlaps without pushing bodies apart.
  volume.setIsTrigger(true);
  return volume;
}

}  // namespace Quillon
