/*
 * Paints icons from layers, each a colour and a shape, where a shape is a function that tells
 * whether a point lies inside it. The builders below make basic shapes and wrap them into placed,
 * mirrored or combined ones; paint then asks each layer's shape about 16 points per pixel and
 * averages the answers into smooth edges. Coordinates are in units of the picture's width, and
 * later layers lie on top.
 */
#include "tools/icons/IconPainter.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace icons {

engine::Texture paint(int width, int height, const std::vector<Layer>& layers) {
  constexpr int kGrid = 4;
  engine::Texture out(width, height, glm::vec4(0));
  const float unit = static_cast<float>(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      glm::vec4 sum(0);
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          // Both axes are divided by the width, so discs stay round in a picture that is not
          // square: at 64 x 32, y runs from 0 to 0.5.
          const glm::vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kGrid) / unit,
                            (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kGrid) / unit};
          // Premultiplied "over", so a translucent layer tints what lies below it.
          glm::vec4 c(0);
          for (const Layer& layer : layers) {
            if (!layer.shape(p)) continue;
            const float a = layer.colour.w;
            c = glm::vec4(glm::vec3(layer.colour) * a + glm::vec3(c) * (1 - a), a + c.w * (1 - a));
          }
          sum += c;
        }
      }
      sum /= static_cast<float>(kGrid * kGrid);
      // Dividing by alpha undoes the premultiplying: a pixel half covered by opaque red sums to
      // 0.5 red and 0.5 alpha, and is stored as full red at half alpha, not as dark red. Where
      // nothing was hit there is no alpha to divide by.
      const glm::vec3 rgb = sum.w > 0 ? glm::vec3(sum) / sum.w : glm::vec3(0);
      out.setPixel(x, y, glm::vec4(rgb, sum.w));
    }
  }
  return out;
}

Shape disc(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::distance(p, centre) <= radius; };
}

Shape ring(glm::vec2 centre, float inner, float outer) {
  return [=](glm::vec2 p) {
    const float d = glm::distance(p, centre);
    return d >= inner && d <= outer;
  };
}

Shape arc(glm::vec2 centre, float inner, float outer, float fromDegrees, float toDegrees) {
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    const float r = glm::length(d);
    if (r < inner || r > outer) return false;
    float a = std::atan2(d.y, d.x) * 57.29578f;
    // atan2 gives -180 to 180, so an arc past 180 needs a turn added: from 135 to 225, a point at
    // -170 becomes 190 and is inside.
    if (a < fromDegrees) a += 360;
    return a >= fromDegrees && a <= toDegrees;
  };
}

Shape capsule(glm::vec2 a, glm::vec2 b, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::distance(p, a + ab * t) <= radius;
  };
}

Shape roundedBox(glm::vec2 centre, glm::vec2 half, float radius) {
  return [=](glm::vec2 p) {
    // half includes the rounding: with half 0.3 and radius 0.1, a point 0.3 right of the centre
    // gives q.x = 0.1, just on the edge.
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.f) <= radius;
  };
}

Shape triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return [=](glm::vec2 p) {
    auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    const float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
    // Accepting all signs alike lets the corners be given in either turning order; points on an
    // edge are inside.
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  };
}

Shape placed(Shape shape, glm::vec2 topLeft, float size) {
  // The point is moved into the shape's own unit square, not the shape onto the picture: with
  // topLeft 0.5, 0.5 and size 0.5, the point 0.75, 0.75 asks about 0.5, 0.5. size must not be
  // zero.
  return [shape = std::move(shape), topLeft, size](glm::vec2 p) { return shape((p - topLeft) / size); };
}

Shape mirrored(Shape shape) {
  // Flips about x = 0.5, the middle of the unit square, so mirror a shape before placing it to
  // flip it in its own square.
  return [shape = std::move(shape)](glm::vec2 p) { return shape({1 - p.x, p.y}); };
}

Shape either(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](glm::vec2 p) {
    return std::any_of(shapes.begin(), shapes.end(), [p](const Shape& s) { return s(p); });
  };
}

Shape without(Shape shape, Shape hole) {
  return [shape = std::move(shape), hole = std::move(hole)](glm::vec2 p) { return shape(p) && !hole(p); };
}

}  // namespace icons
