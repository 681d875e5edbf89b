#pragma once

#include "game/arena/ArenaTypes.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/Prefab.h"

namespace platform {
class Camera;
class GameObject;
class Scene;
}  // namespace platform

namespace Quillon {

class Character;

// The arena's templates. With `look` false (no renderer: headless runs and tests) they
// carry only what plays: bodies, colliders, animators; with it, the meshes, shadows and
// effects a person sees.
namespace ArenaModels {

// Whether the engine draws: decides whether templates get their looks.
bool RendererPresent();

// The scene's main camera with the game's sky, and the sun.
platform::Camera& MainCameraAndSun(platform::Scene& scene, float fieldOfView);
// Yellow-to-pink paper bits, the burst of a stomp.
platform::ParticleBurstSettings Confetti();

platform::Prefab ChickenBody(bool look);
platform::Prefab BonusToken(BonusType type, bool look);
platform::Prefab CharacterPiece(bool look);
platform::Prefab EliminateFx(bool look);
platform::Prefab EnemyRig(bool look);
// How far a character notices chickens, pieces and rivals.
inline constexpr float kSenseRadius = 5.5f;
// A shield bubble and a level-up burst, hidden until needed.
void AddCharacterEffects(platform::GameObject& root, Character& character, bool look);
// A bright ring on the ground around the player's creature, sized to its current level's
// model, so the player finds their own creature at a glance among look-alikes.
void AddPlayerMarker(platform::GameObject& root, bool look);

}  // namespace ArenaModels

}  // namespace Quillon
