#pragma once
// A coloured rectangle, optionally showing a picture; a panel is an Image too (usually without a
// picture). In filled mode only a part of it shows, growing with `fillAmount` from 0 (nothing)
// to 1 (all): a progress bar (horizontal or vertical) or a clock-face sweep (radial).
//
// Fill origins: horizontal fills grow from the Left or Right edge, vertical ones from the Bottom
// or Top edge (an origin of the wrong axis falls back to Left or Bottom). A radial sweep starts
// at the middle of the origin's edge (Top is twelve o'clock) and turns clockwise on screen, or
// anticlockwise when `fillClockwise` is off; it runs in the rectangle's own proportions, so a
// quarter of a wide rectangle reaches exactly its corner.
//
// Sliced mode keeps a picture's edges unstretched, so one rounded-corner picture serves buttons
// and panels of any size: `border` (left, top, right, bottom, in the picture's pixels) marks the
// edges, drawn `borderScale` reference units per pixel; only the middle stretches. A rectangle
// too small for both borders shares its size between them. Without a picture it draws as Simple.

#include "engine/ui/Graphic.h"
#include "engine/ui/Picture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <vector>

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class FillOrigin { Left, Right, Bottom, Top };

  Picture picture;
  /// Shrinks the drawn area to the picture's proportions, centred in the rectangle.
  bool preserveAspect = false;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  /// 0..1; values outside are clamped, anything not a number shows nothing.
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Sliced edges in picture pixels: x left, y top, z right, w bottom.
  glm::vec4 border{0, 0, 0, 0};
  float borderScale = 1;

  /// One drawn piece in the element's own units: corners top-left, top-right, bottom-right,
  /// bottom-left (a triangle repeats its last corner).
  struct Quad {
    std::array<glm::vec2, 4> position;
    std::array<glm::vec2, 4> uv;
  };
  /// The pieces for a rectangle; `pictureSize` is the texture's size in pixels (zero: none).
  std::vector<Quad> quads(const Rect& rect, glm::vec2 pictureSize) const;
  /// Set while a control (Selectable) shows a state with its own picture; empty otherwise.
  void setStatePicture(const Picture* picture) { statePicture_ = picture ? *picture : Picture{}; }
  /// The picture drawn now: the state picture when there is one, else `picture`.
  const Picture& shownPicture() const { return statePicture_.empty() ? picture : statePicture_; }

  void paint(UiPainter& painter, const RectGeometry& geometry) override;
  void describe(Fields& f) override;

 private:
  void radial(const Rect& rect, const Rect& uv, float amount, std::vector<Quad>& out) const;
  void sliced(const Rect& rect, const Rect& uv, glm::vec2 pictureSize, std::vector<Quad>& out) const;

  Picture statePicture_;
};

}  // namespace engine
