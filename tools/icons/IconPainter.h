#pragma once
// Paints the UI's pictures from simple shapes, so they can be made again exactly and replaced
// by drawn art later without touching a scene: a picture is a list of layers, each a shape in
// the unit square (x right, y down) and the colour it lays over the layers before it. Edges are
// smoothed by sampling every pixel on a 4 x 4 grid.

#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace icons {

using Shape = std::function<bool(glm::vec2)>;

struct Layer {
  Shape shape;
  glm::vec4 colour{1, 1, 1, 1};
};

/// A picture of `width` x `height` pixels; the unit square spans the width, and y runs on past 1
/// when the picture is wider than tall (the shapes of wide pictures use 0..height/width).
engine::Texture paint(int width, int height, const std::vector<Layer>& layers);

// Shapes, in unit-square coordinates.
Shape disc(glm::vec2 centre, float radius);
Shape ring(glm::vec2 centre, float inner, float outer);
/// A ring between two angles, in degrees clockwise from the right (y is down).
Shape arc(glm::vec2 centre, float inner, float outer, float fromDegrees, float toDegrees);
/// All points within `radius` of the segment from a to b.
Shape capsule(glm::vec2 a, glm::vec2 b, float radius);
Shape roundedBox(glm::vec2 centre, glm::vec2 half, float radius);
Shape triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c);

/// `shape` drawn with its unit square at `topLeft`, `size` wide.
Shape placed(Shape shape, glm::vec2 topLeft, float size);
/// `shape` mirrored left to right about x = 0.5.
Shape mirrored(Shape shape);

Shape either(std::vector<Shape> shapes);
/// The points of `shape` that are not in `hole`.
Shape without(Shape shape, Shape hole);

}  // namespace icons
