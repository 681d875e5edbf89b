#pragma once

namespace platform {
class Scene;
}

namespace Quillon {

// A living picture of what the front end draws, shown by the main scene until the
// real screens exist: the arena with its ring, creatures of several levels on the
// move, chickens, bonuses, bursts, and a panel with text, icons, a button and a list.
void BuildShowcase(platform::Scene& scene);

}  // namespace Quillon
