#pragma once

namespace platform {

// Whether this process draws pictures at all. A run without a screen turns it off before
// it builds anything: canvases then skip their drawing and the sprite atlas keeps every
// sprite's place and size but no pixels (its pages alone would hold 16.8 MB). Sprites are
// made once and kept, so the choice is made once, at start-up; it cannot be undone for
// the sprites already made.
namespace Pictures {
bool drawn();
void SetDrawn(bool value);
}  // namespace Pictures

}  // namespace platform
