#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"

namespace platform {

using Path = std::vector<glm::vec2>;

// A small software rasteriser for the procedural sprites and icons: filled
// polygons with exact horizontal coverage over four sub-scanlines, composited
// source-over into premultiplied RGBA. Coordinates are pixels, y down.
class VectorCanvas {
 public:
  VectorCanvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  using Paint = std::function<Color(glm::vec2)>;
  void Fill(const Path& path, const Color& color);
  void Fill(const Path& path, const Paint& paint);
  void Fill(const std::vector<Path>& paths, const Color& color);  // nonzero over all of them
  // A polyline of the given width with round joins and caps.
  void Stroke(const Path& path, float width, const Color& color, bool closed = false);
  // Soft shadow of a path: the shape drawn with a blur of radius pixels.
  void Shadow(const Path& path, glm::vec2 offset, float radius, const Color& color);

  // Premultiplied RGBA bytes, top row first.
  std::vector<std::uint8_t> ToBytes() const;

  // Path builders.
  static Path Circle(glm::vec2 center, float radius, int segments = 72);
  static Path Ellipse(glm::vec2 center, glm::vec2 radii, int segments = 72);
  static Path RoundedRect(float x, float y, float w, float h, float r, int cornerSegments = 12);
  static Path Star(glm::vec2 center, float outer, float inner, int points, float rotation = 0);
  static Path RegularPolygon(glm::vec2 center, float radius, int sides, float rotation = 0);
  static Path Transformed(const Path& path, glm::vec2 offset, float scale = 1.0f, float rotation = 0);

 private:
  void Rasterize(const std::vector<Path>& paths, std::vector<float>& coverage) const;
  void Composite(const std::vector<float>& coverage, const Paint& paint);

  int width_, height_;
  std::vector<float> rgba_;  // premultiplied
};

}  // namespace platform
