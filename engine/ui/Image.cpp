/*
 * Cuts an image into textured quads in the element's own units and sends them to the painter in
 * screen pixels. `paint` looks up the shown picture and hands its texture size to `quads`, which
 * first fits the rectangle to the picture's aspect if asked, then takes one path: slices, a single
 * box, a linear cut or a radial sweep. Both fills cut the rectangle and its uv by the same
 * fractions, so the picture is uncovered, not squeezed. The quads are rebuilt at each paint.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiPainter.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Image::Quad box(const Rect& r, const Rect& uv) {
  return {{glm::vec2{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
          {glm::vec2{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}}};
}

// Keeps the part of a rectangle that a linear fill of `amount` from `origin` covers.
Rect cut(Rect r, Image::FillMethod method, Image::FillOrigin origin, float amount) {
  // Filling 0.25 of a 200-wide rectangle from the Right moves x by 150 and leaves a width of 50,
  // so the right edge stays put.
  if (method == Image::FillMethod::Horizontal) {
    if (origin == Image::FillOrigin::Right) r.x += r.width * (1 - amount);
    r.width *= amount;
  } else {
    if (origin != Image::FillOrigin::Top) r.y += r.height * (1 - amount);
    r.height *= amount;
  }
  return r;
}

// With y downwards, clockwise takes the top (0, -1) to the right (1, 0).
glm::vec2 turn(glm::vec2 d, bool clockwise) { return clockwise ? glm::vec2{-d.y, d.x} : glm::vec2{d.y, -d.x}; }

glm::vec2 originDirection(Image::FillOrigin origin) {
  switch (origin) {
    case Image::FillOrigin::Top: return {0, -1};
    case Image::FillOrigin::Right: return {1, 0};
    case Image::FillOrigin::Bottom: return {0, 1};
    case Image::FillOrigin::Left: break;
  }
  return {-1, 0};
}

}  // namespace

std::vector<Image::Quad> Image::quads(const Rect& rect, glm::vec2 pictureSize) const {
  std::vector<Quad> out;
  // The negated test rejects NaN sizes along with empty ones.
  if (!(rect.width > 0 && rect.height > 0)) return out;
  const Picture& shown = shownPicture();
  Rect r = rect;
  const Rect& uv = shown.uv;
  if (preserveAspect && pictureSize.x > 0 && pictureSize.y > 0 && uv.width != 0 && uv.height != 0) {
    // abs keeps the ratio positive for a mirrored uv. A 200x100 picture in a 100x100 rectangle
    // gives 2, so the height becomes 50 and y moves down by 25.
    const float aspect = std::abs((pictureSize.x * uv.width) / (pictureSize.y * uv.height));
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  if (type == Type::Sliced && pictureSize.x > 0 && pictureSize.y > 0) {
    sliced(r, uv, pictureSize, out);
    return out;
  }
  // Sliced without a picture size also ends here, as one box.
  if (type != Type::Filled) {
    out.push_back(box(r, uv));
    return out;
  }
  // clamp would pass NaN on, and the test below would not stop it.
  const float amount = std::isnan(fillAmount) ? 0.f : std::clamp(fillAmount, 0.f, 1.f);
  if (amount <= 0) return out;
  if (fillMethod == FillMethod::Radial360) {
    radial(r, uv, amount, out);
    return out;
  }
  out.push_back(box(cut(r, fillMethod, fillOrigin, amount), cut(uv, fillMethod, fillOrigin, amount)));
  return out;
}

void Image::radial(const Rect& rect, const Rect& uv, float amount, std::vector<Quad>& out) const {
  // Work in a square from -1 to 1 about the centre, then stretch to the rectangle: the sweep
  // visits the four quarters between edge middles, each one polygon of up to four corners.
  const glm::vec2 centre = rect.centre(), half = rect.size() * 0.5f;
  const glm::vec2 uvCentre = uv.centre(), uvHalf = uv.size() * 0.5f;
  auto place = [&](glm::vec2 n, Quad& q, int i) {
    q.position[i] = centre + n * half;
    q.uv[i] = uvCentre + n * uvHalf;
  };
  glm::vec2 d0 = originDirection(fillOrigin);
  const float quarters = amount * 4;
  // The strict test leaves out an empty last quarter: an amount of 0.25 gives one quad, 0.3 a full
  // one and a part of 0.2.
  for (int k = 0; k < 4 && quarters > k; ++k) {
    const glm::vec2 d1 = turn(d0, fillClockwise);
    const float part = std::min(quarters - k, 1.f);
    Quad q;
    place({0, 0}, q, 0);
    place(d0, q, 1);
    if (part >= 1) {
      place(d0 + d1, q, 2);
      place(d1, q, 3);
    } else {
      // The sweep's edge meets d0's side of the square up to 45 degrees (t <= 1), then d1's side,
      // which brings in the corner between them. A part of 0.8 is 72 degrees with t about 3.08, so
      // the last point lies about 0.32 from d1 towards that corner.
      const float t = std::tan(glm::radians(part * 90));
      if (t <= 1) {
        place(d0 + t * d1, q, 2);
        place(d0 + t * d1, q, 3);
      } else {
        place(d0 + d1, q, 2);
        place(d1 + d0 / t, q, 3);
      }
    }
    out.push_back(q);
    d0 = d1;
  }
}

void Image::sliced(const Rect& rect, const Rect& uv, glm::vec2 pictureSize, std::vector<Quad>& out) const {
  const glm::vec4 edge = glm::max(border, glm::vec4(0));
  const float scale = std::isfinite(borderScale) ? std::max(borderScale, 0.f) : 1.f;
  // Where the cuts fall, along one axis: on screen and in the picture.
  auto cuts = [&](float start, float length, float uvStart, float uvLength, float low, float high, float pixels) {
    float a = low * scale, b = high * scale;
    // Borders of 20 and 20 on a length of 30 get a share of 0.75, so 15 each, and the middle
    // vanishes.
    if (a + b > length && a + b > 0) {
      const float share = length / (a + b);
      a *= share;
      b *= share;
    }
    const float ua = low / pixels * uvLength, ub = high / pixels * uvLength;
    return std::pair<std::array<float, 4>, std::array<float, 4>>{
        {start, start + a, start + length - b, start + length}, {uvStart, uvStart + ua, uvStart + uvLength - ub, uvStart + uvLength}};
  };
  const auto [xs, us] = cuts(rect.x, rect.width, uv.x, uv.width, edge.x, edge.z, pictureSize.x);
  const auto [ys, vs] = cuts(rect.y, rect.height, uv.y, uv.height, edge.y, edge.w, pictureSize.y);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      // Zero borders and a squeezed-out middle give pieces without area, which are dropped.
      if (!(piece.width > 0 && piece.height > 0)) continue;
      out.push_back(box(piece, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}));
    }
  }
}

void Image::paint(UiPainter& painter, const RectGeometry& geometry) {
  const Texture* tex = painter.texture(shownPicture());
  // Without a texture the zero size makes `quads` skip aspect fitting and slicing.
  const glm::vec2 size = tex ? glm::vec2(tex->width(), tex->height()) : glm::vec2(0);
  const glm::vec4 c = drawColour();
  for (const Quad& q : quads(geometry.rect, size)) {
    std::array<glm::vec2, 4> corners;
    for (int i = 0; i < 4; ++i) corners[i] = geometry.toScreenPoint(q.position[i]);
    painter.quad(corners, q.uv, c, tex);
  }
}

void Image::describe(Fields& f) {
  Graphic::describe(f);
  f("picture", picture);
  f("preserveAspect", preserveAspect);
  f("type", type);
  f("fillMethod", fillMethod);
  f("fillOrigin", fillOrigin);
  f("fillAmount", fillAmount);
  f("fillClockwise", fillClockwise);
  f("border", border);
  f("borderScale", borderScale);
}

}  // namespace engine
