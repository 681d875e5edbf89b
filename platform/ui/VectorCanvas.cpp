/*
 * Rasterises polygons into a float image and converts it to bytes. Fill turns paths into per-pixel
 * coverage with Rasterize and blends a paint through it with Composite; Stroke builds polygons for
 * Fill, and Shadow blurs the coverage before blending. When Pictures::drawn() is false no pixels
 * are allocated, drawing does nothing and ToBytes returns an empty vector. Its answer must not
 * change during a canvas's life, because Composite indexes the buffer that the constructor
 * allocates.
 */
#include "platform/ui/VectorCanvas.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/ui/Pictures.h"

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kSubScanlines = 4;
}  // namespace

VectorCanvas::VectorCanvas(int width, int height) : width_(width), height_(height) {
  if (Pictures::drawn()) rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f);
}

// Adds up, for each pixel, the share of its area inside the paths under the nonzero rule. Paths
// are closed implicitly, their last point joining the first.
void VectorCanvas::Rasterize(const std::vector<Path>& paths, std::vector<float>& coverage) const {
  coverage.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0.0f);
  struct Crossing {
    float x;
    int winding;
  };
  std::vector<Crossing> crossings;
  for (int y = 0; y < height_; ++y) {
    float* row = coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int s = 0; s < kSubScanlines; ++s) {
      // Samples at 0.125, 0.375, 0.625 and 0.875 of the pixel's height.
      const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSubScanlines;
      crossings.clear();
      for (const Path& path : paths) {
        const std::size_t n = path.size();
        for (std::size_t i = 0; i < n; ++i) {
          const glm::vec2 a = path[i], b = path[(i + 1) % n];
          // The half-open test counts a vertex lying on the scanline once and skips horizontal
          // edges, so the division below never has a zero divisor.
          if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
            const float t = (sy - a.y) / (b.y - a.y);
            crossings.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
          }
        }
      }
      std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].winding;
        // Zero winding means the gap up to the next crossing is outside every shape.
        if (winding == 0) continue;
        const float x0 = std::clamp(crossings[i].x, 0.0f, static_cast<float>(width_));
        const float x1 = std::clamp(crossings[i + 1].x, 0.0f, static_cast<float>(width_));
        if (x1 <= x0) continue;
        // A span clamped to the right border has x1 equal to the width, one past the last pixel,
        // hence the min.
        const int p0 = static_cast<int>(x0), p1 = std::min(width_ - 1, static_cast<int>(x1));
        for (int p = p0; p <= p1; ++p) {
          // A span from 2.25 to 4.5 gives pixels 2, 3 and 4 overlaps of 0.75, 1 and 0.5, each then
          // divided by the four sub-scanlines.
          const float overlap = std::min(x1, static_cast<float>(p + 1)) - std::max(x0, static_cast<float>(p));
          if (overlap > 0) row[p] += overlap / kSubScanlines;
        }
      }
    }
  }
}

void VectorCanvas::Composite(const std::vector<float>& coverage, const Paint& paint) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
      // Sums of float fractions can land slightly above 1, which would make 1 - a negative for an
      // opaque colour.
      const float cov = std::min(1.0f, coverage[i]);
      if (cov <= 0.0f) continue;
      const Color c = paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      // Paints return straight alpha, and the premultiplying happens here. White at half coverage
      // over opaque black gives 0.5 in each colour and an alpha of 1.
      const float a = c.a * cov;
      float* d = &rgba_[i * 4];
      d[0] = c.r * a + d[0] * (1 - a);
      d[1] = c.g * a + d[1] * (1 - a);
      d[2] = c.b * a + d[2] * (1 - a);
      d[3] = a + d[3] * (1 - a);
    }
}

void VectorCanvas::Fill(const Path& path, const Color& color) {
  if (!Pictures::drawn()) return;
  Fill(std::vector<Path>{path}, color);
}

void VectorCanvas::Fill(const std::vector<Path>& paths, const Color& color) {
  if (!Pictures::drawn()) return;
  std::vector<float> coverage;
  Rasterize(paths, coverage);
  Composite(coverage, [&color](glm::vec2) { return color; });
}

void VectorCanvas::Fill(const Path& path, const Paint& paint) {
  if (!Pictures::drawn()) return;
  std::vector<float> coverage;
  Rasterize({path}, coverage);
  Composite(coverage, paint);
}

void VectorCanvas::Stroke(const Path& path, float width, const Color& color, bool closed) {
  if (!Pictures::drawn()) return;
  std::vector<Path> pieces;
  const float h = width * 0.5f;
  const std::size_t n = path.size();
  // An open path has one segment fewer than points; the closed one also joins last to first.
  const std::size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
  for (std::size_t i = 0; i < segments; ++i) {
    const glm::vec2 a = path[i], b = path[(i + 1) % n];
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    // Avoids dividing by a zero length. The discs below still cover such points, so a path of one
    // point draws a dot.
    if (len < 1e-4f) continue;
    const glm::vec2 nrm = glm::vec2(-d.y, d.x) / len * h;
    // Each quad wound the same way so the union fills once.
    Path quad = {a + nrm, b + nrm, b - nrm, a - nrm};
    if ((d.x * nrm.y - d.y * nrm.x) < 0) std::reverse(quad.begin(), quad.end());
    pieces.push_back(quad);
  }
  // A disc of half the stroke's width on each point forms the round joins and caps.
  for (const glm::vec2& p : path) pieces.push_back(Circle(p, h, 20));
  // Nonzero winding needs every piece in one orientation.
  for (Path& piece : pieces) {
    float area = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const glm::vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
      // The shoelace sum is twice the signed area. Pieces wound in opposite ways would cancel to
      // zero where a segment overlaps its disc and leave a hole.
      area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(piece.begin(), piece.end());
  }
  Fill(pieces, color);
}

void VectorCanvas::Shadow(const Path& path, glm::vec2 offset, float radius, const Color& color) {
  if (!Pictures::drawn()) return;
  std::vector<float> coverage;
  Rasterize({Transformed(path, offset)}, coverage);
  // Two box blurs each way approximate a gaussian well enough for a drop shadow.
  const int r = std::max(1, static_cast<int>(radius * 0.5f));
  // The blur reads neighbours that an in-place pass would have overwritten, so rows go from
  // coverage to tmp and columns back again.
  std::vector<float> tmp(coverage.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        float sum = 0;
        for (int k = -r; k <= r; ++k) {
          // Beyond the border the edge pixel is repeated, so a shape touching it does not fade
          // there.
          const int xx = std::clamp(x + k, 0, width_ - 1);
          sum += coverage[static_cast<std::size_t>(y * width_ + xx)];
        }
        tmp[static_cast<std::size_t>(y * width_ + x)] = sum / static_cast<float>(2 * r + 1);
      }
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        float sum = 0;
        for (int k = -r; k <= r; ++k) {
          const int yy = std::clamp(y + k, 0, height_ - 1);
          sum += tmp[static_cast<std::size_t>(yy * width_ + x)];
        }
        coverage[static_cast<std::size_t>(y * width_ + x)] = sum / static_cast<float>(2 * r + 1);
      }
  }
  Composite(coverage, [&color](glm::vec2) { return color; });
}

std::vector<std::uint8_t> VectorCanvas::ToBytes() const {
  if (!Pictures::drawn()) return {};
  std::vector<std::uint8_t> out(rgba_.size());
  // Rounds to the nearest step, so 0.5 becomes 128.
  for (std::size_t i = 0; i < rgba_.size(); ++i)
    out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(rgba_[i], 0.0f, 1.0f) * 255.0f));
  return out;
}

Path VectorCanvas::Circle(glm::vec2 center, float radius, int segments) { return Ellipse(center, {radius, radius}, segments); }

Path VectorCanvas::Ellipse(glm::vec2 center, glm::vec2 radii, int segments) {
  Path p;
  p.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    p.push_back(center + glm::vec2(std::cos(a) * radii.x, std::sin(a) * radii.y));
  }
  return p;
}

Path VectorCanvas::RoundedRect(float x, float y, float w, float h, float r, int cornerSegments) {
  // Limits the radius to half the shorter side, where the corners meet and the ends become
  // semicircles.
  r = std::min({r, w * 0.5f, h * 0.5f});
  Path p;
  // Corners run top right, bottom right, bottom left, top left, as y points down. Each arc
  // includes both its ends, so the straight sides are simply the edges between arcs.
  const glm::vec2 centers[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  const float starts[4] = {-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= cornerSegments; ++i) {
      const float a = starts[c] + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(cornerSegments);
      p.push_back(centers[c] + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
  return p;
}

Path VectorCanvas::Star(glm::vec2 center, float outer, float inner, int points, float rotation) {
  Path p;
  for (int i = 0; i < points * 2; ++i) {
    // The quarter turn back puts the first tip at the top. Outer and inner points alternate, 36
    // degrees apart for a star of five.
    const float a = rotation - kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
    const float r = (i % 2 == 0) ? outer : inner;
    p.push_back(center + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  return p;
}

Path VectorCanvas::RegularPolygon(glm::vec2 center, float radius, int sides, float rotation) {
  Path p;
  for (int i = 0; i < sides; ++i) {
    const float a = rotation - kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    p.push_back(center + glm::vec2(std::cos(a), std::sin(a)) * radius);
  }
  return p;
}

// Rotates and scales about the origin, then moves, so a shape built around (0, 0) turns about its
// own centre. With y down, a positive rotation looks clockwise.
Path VectorCanvas::Transformed(const Path& path, glm::vec2 offset, float scale, float rotation) {
  Path out;
  out.reserve(path.size());
  const float cs = std::cos(rotation), sn = std::sin(rotation);
  for (const glm::vec2& p : path) out.push_back(glm::vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs) * scale + offset);
  return out;
}

}  // namespace platform
