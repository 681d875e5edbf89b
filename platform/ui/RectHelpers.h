#pragma once

#include <string_view>

#include <glm/vec2.hpp>

namespace platform {

class RectTransform;

// Layout shorthands the game's screens use on rectangles.
// Reset: "" puts the anchored position at 0, 0; "x" zeroes x only; "y" zeroes y
// only; any other text leaves the rectangle where it is.
void Reset(RectTransform& rect, std::string_view value);
// Sets the rectangle's size; a width or height of 0 or less keeps the current one.
void SetSize(RectTransform& rect, float width, float height);
void SetWidth(RectTransform& rect, float width);
void SetHeight(RectTransform& rect, float height);

// A screen point (pixels, origin bottom left) in the rectangle's own space.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen, glm::vec2& local);

}  // namespace platform
