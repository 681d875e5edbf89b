#pragma once

#include <glm/vec4.hpp>

#include "platform/render/Color.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/VectorCanvas.h"

namespace platform {

// The procedural pictures of the UI's primitives, drawn once on first use and kept
// in the shared atlas. They are white so an image's colour tints them. A program
// draws its own pictures (icons) on a VectorCanvas and adds them with FromCanvas.
namespace Sprites {
// Adds a canvas's picture to the shared atlas; border is the 9-slice border in pixels
// (left, bottom, right, top).
SpritePtr FromCanvas(const char* name, const VectorCanvas& canvas, glm::vec4 border = glm::vec4(0.0f));
// A paint that runs from top at y0 to bottom at y1, held beyond them.
VectorCanvas::Paint VerticalPaint(Color top, Color bottom, float y0, float y1);

SpritePtr White();
// A rounded panel with a soft drop shadow, for 9-slice drawing.
SpritePtr RoundedPanel();
// A rounded button face with a darker lip below and a soft shadow.
SpritePtr Button();
// A rounded outline (frames, selection rings).
SpritePtr RoundedFrame();
SpritePtr Circle();
// A round glow that fades to nothing at its edge.
SpritePtr SoftCircle();
// White at the top to light grey at the bottom, for stretched backdrops.
SpritePtr VerticalGradient();
}  // namespace Sprites

}  // namespace platform
