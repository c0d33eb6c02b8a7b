/*
 * Builds the list of UI pictures, each a name, a pixel size, layered shapes with colours, and a
 * border width. Small functions join, cut and move basic shapes into one Shape; wrappers such as
 * glyph, mapIcon and roundedButton turn that into an Icon, while the product pictures list their
 * own layers. Nothing is painted here: shapes are only tests of whether a point is inside, run
 * later by paint. iconSet gathers the results once and hands out the same list on every call, and
 * main saves each entry under its name, so names must be distinct.
 */
#include "tools/icons/IconSet.h"

#include <cmath>

namespace icons {
namespace {

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// Because y points down, angles run clockwise from the right: 90 degrees is below the centre and
// -90 above it.
glm::vec2 polar(glm::vec2 centre, float radius, float degrees) {
  const float a = degrees * 0.017453292f;
  return centre + radius * glm::vec2(std::cos(a), std::sin(a));
}

Icon glyph(std::string name, Shape shape) { return {std::move(name), 128, 128, {{std::move(shape), kWhite}}, 0}; }

Shape padlock() {
  // From 180 to 360 degrees is the upper half of the ring. Its band is centred at radius 0.19 and
  // is 0.08 wide, so the legs stand at x = 0.5 -/+ 0.19 with radius 0.04 and continue it without a
  // step. They end at y = 0.5, inside the body, whose top is at 0.46.
  const Shape shackle = either({arc({0.5f, 0.42f}, 0.15f, 0.23f, 180, 360), capsule({0.31f, 0.42f}, {0.31f, 0.5f}, 0.04f),
                                capsule({0.69f, 0.42f}, {0.69f, 0.5f}, 0.04f)});
  const Shape body = roundedBox({0.5f, 0.67f}, {0.3f, 0.21f}, 0.06f);
  const Shape keyhole = either({disc({0.5f, 0.63f}, 0.06f), capsule({0.5f, 0.63f}, {0.5f, 0.76f}, 0.028f)});
  // The keyhole is cut from the body alone and stays clear, so whatever lies behind the picture
  // shows through it.
  return either({shackle, without(body, keyhole)});
}

Shape note() {
  return either({disc({0.33f, 0.72f}, 0.11f), disc({0.7f, 0.64f}, 0.11f), capsule({0.42f, 0.72f}, {0.42f, 0.24f}, 0.032f),
                 capsule({0.79f, 0.64f}, {0.79f, 0.16f}, 0.032f), capsule({0.42f, 0.22f}, {0.79f, 0.14f}, 0.055f)});
}

Shape speaker() {
  // There is no four-sided shape, so the cone is two triangles sharing the diagonal from (0.3,
  // 0.37) to (0.52, 0.85). Both must keep that edge or a gap opens.
  return either({roundedBox({0.24f, 0.5f}, {0.1f, 0.13f}, 0.02f), triangle({0.3f, 0.37f}, {0.52f, 0.15f}, {0.52f, 0.85f}),
                 triangle({0.3f, 0.37f}, {0.52f, 0.85f}, {0.3f, 0.63f})});
}

// Cuts a band of radius 0.08 out of the shape before laying a bar of radius 0.04 in it, which
// leaves a clear gap of 0.04 on both sides. Without the gap a white bar would vanish into a white
// shape.
Shape slashed(Shape shape) {
  const glm::vec2 a{0.14f, 0.14f}, b{0.86f, 0.86f};
  return either({without(std::move(shape), capsule(a, b, 0.08f)), capsule(a, b, 0.04f)});
}

Shape chevron() { return either({capsule({0.62f, 0.2f}, {0.34f, 0.5f}, 0.075f), capsule({0.34f, 0.5f}, {0.62f, 0.8f}, 0.075f)}); }

// `reach` is measured along each axis from the middle to a stroke's end, and `thickness` is a
// radius, so strokes are twice that wide and their round ends go beyond `reach`.
Shape cross(float reach, float thickness) {
  const float lo = 0.5f - reach, hi = 0.5f + reach;
  return either({capsule({lo, lo}, {hi, hi}, thickness), capsule({lo, hi}, {hi, lo}, thickness)});
}

Shape tick() { return either({capsule({0.2f, 0.52f}, {0.42f, 0.74f}, 0.075f), capsule({0.42f, 0.74f}, {0.82f, 0.3f}, 0.075f)}); }

Shape sun() {
  std::vector<Shape> parts{disc(kCentre, 0.2f)};
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * 45;
    // A ray's round inner end comes to 0.29 - 0.036 = 0.254 from the centre, clear of the disc's
    // 0.2, so the rays stand apart from it.
    parts.push_back(capsule(polar(kCentre, 0.29f, a), polar(kCentre, 0.4f, a), 0.036f));
  }
  return either(std::move(parts));
}

Shape rainCloud() {
  const Shape cloud = either({disc({0.36f, 0.44f}, 0.15f), disc({0.56f, 0.36f}, 0.2f), disc({0.72f, 0.48f}, 0.13f),
                              roundedBox({0.53f, 0.52f}, {0.3f, 0.1f}, 0.1f)});
  std::vector<Shape> parts{cloud};
  for (float x : {0.35f, 0.52f, 0.69f}) parts.push_back(capsule({x, 0.72f}, {x - 0.05f, 0.86f}, 0.036f));
  return either(std::move(parts));
}

Shape snowflake() {
  std::vector<Shape> parts;
  for (int k = 0; k < 6; ++k) {
    // Starting at -90 puts the first arm straight up.
    const float a = static_cast<float>(k) * 60 - 90;
    parts.push_back(capsule(kCentre, polar(kCentre, 0.4f, a), 0.035f));
    const glm::vec2 fork = polar(kCentre, 0.25f, a);
    // The side twigs are measured from the fork, not the centre, and turn 45 degrees either way
    // from the arm's own direction, so they lean outwards.
    parts.push_back(capsule(fork, polar(fork, 0.11f, a - 45), 0.03f));
    parts.push_back(capsule(fork, polar(fork, 0.11f, a + 45), 0.03f));
  }
  return either(std::move(parts));
}

// The cut disc sits 0.2 up and to the right of the centre. Towards the lower left it reaches only
// 0.3 - 0.2 = 0.1, leaving a crescent 0.26 thick there; on the opposite side it reaches 0.5 and
// removes everything.
Shape moon() { return without(disc(kCentre, 0.36f), disc({0.66f, 0.38f}, 0.3f)); }

Shape gear() {
  std::vector<Shape> parts{disc(kCentre, 0.29f)};
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * 45;
    // Teeth start at 0.26, inside the disc's 0.29, so they join it.
    parts.push_back(capsule(polar(kCentre, 0.26f, a), polar(kCentre, 0.36f, a), 0.075f));
  }
  return without(either(std::move(parts)), disc(kCentre, 0.12f));
}

Shape video() {
  return without(roundedBox(kCentre, {0.38f, 0.28f}, 0.08f), triangle({0.42f, 0.35f}, {0.42f, 0.65f}, {0.66f, 0.5f}));
}

Shape cart() {
  return either({capsule({0.08f, 0.22f}, {0.2f, 0.22f}, 0.04f), capsule({0.2f, 0.22f}, {0.3f, 0.64f}, 0.04f),
                 triangle({0.24f, 0.3f}, {0.88f, 0.3f}, {0.78f, 0.62f}), triangle({0.24f, 0.3f}, {0.78f, 0.62f}, {0.3f, 0.62f}),
                 capsule({0.3f, 0.64f}, {0.8f, 0.64f}, 0.035f), disc({0.36f, 0.8f}, 0.075f), disc({0.72f, 0.8f}, 0.075f)});
}

// Three bars rising left to right: the price board.
Shape bars() {
  // Centre y plus half height is 0.8 for each bar, which keeps them on one base line; change the
  // two together.
  return either({roundedBox({0.28f, 0.66f}, {0.08f, 0.14f}, 0.03f), roundedBox({0.5f, 0.56f}, {0.08f, 0.24f}, 0.03f),
                 roundedBox({0.72f, 0.44f}, {0.08f, 0.36f}, 0.03f)});
}

// The lower half of a disc, as a bowl.
Shape halfBelow(glm::vec2 centre, float radius) {
  // The box covers y from centre.y - 2 * radius to centre.y, the whole upper half. Its corner
  // radius must stay 0, as rounded corners would leave slivers at the two ends of the rim.
  return without(disc(centre, radius), roundedBox({centre.x, centre.y - radius}, {radius, radius}, 0));
}

// The product pictures carry their own colours: the stock panel and the price board show them
// as they are.
Icon wheat() {
  std::vector<Shape> grains{capsule({0.5f, 0.14f}, {0.5f, 0.26f}, 0.055f)};
  for (float y : {0.32f, 0.46f, 0.6f}) {
    // The outer end is 0.09 higher than the inner one, so each pair of grains leans up and away
    // from the stalk.
    grains.push_back(capsule({0.49f, y}, {0.36f, y - 0.09f}, 0.055f));
    grains.push_back(capsule({0.51f, y}, {0.64f, y - 0.09f}, 0.055f));
  }
  return {"ui/wheat",
          128,
          128,
          {{capsule({0.5f, 0.3f}, {0.5f, 0.9f}, 0.025f), {0.72f, 0.56f, 0.2f, 1}},
           {either(std::move(grains)), {0.95f, 0.76f, 0.3f, 1}}},
          0};
}

Icon corn() {
  const Shape husk = either({triangle({0.5f, 0.92f}, {0.26f, 0.42f}, {0.47f, 0.62f}),
                             triangle({0.5f, 0.92f}, {0.74f, 0.42f}, {0.53f, 0.62f})});
  return {"ui/corn",
          128,
          128,
          {{capsule({0.5f, 0.22f}, {0.5f, 0.7f}, 0.15f), {1, 0.82f, 0.2f, 1}}, {husk, {0.35f, 0.65f, 0.22f, 1}}},
          0};
}

Icon rice() {
  std::vector<Shape> grains;
  for (glm::vec2 at : {glm::vec2{0.36f, 0.4f}, glm::vec2{0.5f, 0.32f}, glm::vec2{0.64f, 0.4f}, glm::vec2{0.44f, 0.48f},
                       glm::vec2{0.58f, 0.48f}}) {
    grains.push_back(capsule(at, at + glm::vec2{0.04f, -0.03f}, 0.025f));
  }
  // Layer order matters: the bowl comes last and hides the lower half of the rice disc, leaving a
  // mound above the rim at y = 0.54.
  return {"ui/rice",
          128,
          128,
          {{disc({0.5f, 0.54f}, 0.28f), {0.98f, 0.97f, 0.92f, 1}},
           {either(std::move(grains)), {0.86f, 0.84f, 0.76f, 1}},
           {halfBelow({0.5f, 0.54f}, 0.38f), {0.28f, 0.5f, 0.78f, 1}}},
          0};
}

Icon milk() {
  // The square-cornered band is as wide as the bottle. It spans y 0.55 to 0.69, where the bottle's
  // sides are straight (0.39 to 0.81), so its corners do not stick out.
  return {"ui/milk",
          128,
          128,
          {{roundedBox({0.5f, 0.26f}, {0.1f, 0.07f}, 0.02f), {0.8f, 0.84f, 0.9f, 1}},
           {roundedBox({0.5f, 0.6f}, {0.22f, 0.28f}, 0.07f), {0.94f, 0.96f, 0.98f, 1}},
           {roundedBox({0.5f, 0.62f}, {0.22f, 0.07f}, 0), {0.25f, 0.5f, 0.85f, 1}}},
          0};
}

Icon meat() {
  const Shape bone = either({capsule({0.56f, 0.56f}, {0.76f, 0.76f}, 0.05f), disc({0.82f, 0.74f}, 0.065f),
                             disc({0.74f, 0.82f}, 0.065f)});
  // The bone is laid first so that the meat covers its inner end.
  return {"ui/meat",
          128,
          128,
          {{bone, {0.96f, 0.93f, 0.86f, 1}}, {disc({0.42f, 0.42f}, 0.25f), {0.74f, 0.3f, 0.22f, 1}},
           {disc({0.36f, 0.36f}, 0.08f), {0.86f, 0.48f, 0.38f, 1}}},
          0};
}

// No product: a crossed-out ring in grey.
Icon none() {
  return {"ui/none", 128, 128, {{slashed(ring(kCentre, 0.26f, 0.33f)), {0.62f, 0.62f, 0.62f, 1}}}, 0};
}

// The map's icons are small and lie over a busy picture of the farm: a white glyph the scene
// tints, inside a dark rim that keeps it readable on fields, roads and roofs alike.
Icon mapIcon(std::string name, const Shape& shape) {
  constexpr float kRim = 0.06f;
  std::vector<Shape> rim{shape};
  // Size 1 makes placed a pure shift. The shape and its eight copies, each moved 0.06 (about 4 of
  // the 64 pixels), together come close to the shape grown by that much. Holes get a dark edge
  // too, since the copies reach into them.
  for (int k = 0; k < 8; ++k) rim.push_back(placed(shape, polar({0, 0}, kRim, static_cast<float>(k) * 45), 1));
  return {std::move(name), 64, 64, {{either(std::move(rim)), {0.08f, 0.08f, 0.08f, 0.9f}}, {shape, kWhite}}, 0};
}

// Pointing up the map: the player's vehicle, turned as it heads.
Shape mapArrow() {
  // Two triangles share the middle line from the tip to the notch at y = 0.68, as one triangle
  // could not have the notched tail.
  return either({triangle({0.5f, 0.1f}, {0.84f, 0.88f}, {0.5f, 0.68f}), triangle({0.5f, 0.1f}, {0.5f, 0.68f}, {0.16f, 0.88f})});
}

// A ring whose tip points the way to the destination.
Shape mapPointer() {
  return without(either({disc({0.5f, 0.6f}, 0.26f), triangle({0.28f, 0.48f}, {0.5f, 0.1f}, {0.72f, 0.48f})}),
                 disc({0.5f, 0.6f}, 0.1f));
}

// A vehicle seen from above: a body on four wheels.
Shape mapVehicle() {
  std::vector<Shape> parts{roundedBox({0.5f, 0.55f}, {0.17f, 0.3f}, 0.06f)};
  for (glm::vec2 at : {glm::vec2{0.29f, 0.36f}, glm::vec2{0.71f, 0.36f}, glm::vec2{0.29f, 0.74f}, glm::vec2{0.71f, 0.74f}}) {
    parts.push_back(roundedBox(at, {0.07f, 0.1f}, 0.03f));
  }
  return either(std::move(parts));
}

Shape mapTrailer() {
  return either({roundedBox({0.5f, 0.6f}, {0.24f, 0.22f}, 0.05f), capsule({0.5f, 0.14f}, {0.5f, 0.38f}, 0.045f)});
}

Shape house() {
  // The doorway's bottom, 0.76 + 0.1, equals the wall's, 0.66 + 0.2, so the door is open down to
  // the ground.
  return without(either({roundedBox({0.5f, 0.66f}, {0.27f, 0.2f}, 0.03f), triangle({0.14f, 0.5f}, {0.5f, 0.16f}, {0.86f, 0.5f})}),
                 roundedBox({0.5f, 0.76f}, {0.07f, 0.1f}, 0.02f));
}

Shape fuelPump() {
  return either({without(roundedBox({0.42f, 0.56f}, {0.18f, 0.3f}, 0.05f), roundedBox({0.42f, 0.42f}, {0.1f, 0.08f}, 0.02f)),
                 capsule({0.6f, 0.34f}, {0.78f, 0.44f}, 0.035f), capsule({0.78f, 0.44f}, {0.78f, 0.72f}, 0.035f)});
}

// A magnifier with a plus: the small map opens the large one.
Shape magnifier() {
  return either({ring({0.42f, 0.42f}, 0.19f, 0.26f), capsule({0.61f, 0.61f}, {0.82f, 0.82f}, 0.065f),
                 capsule({0.32f, 0.42f}, {0.52f, 0.42f}, 0.035f), capsule({0.42f, 0.32f}, {0.42f, 0.52f}, 0.035f)});
}

// The disc's radius matches the box's half width, so the roof dome meets the walls flush.
Shape silo() { return either({roundedBox({0.5f, 0.6f}, {0.17f, 0.3f}, 0.03f), disc({0.5f, 0.32f}, 0.17f)}); }

// A rounded shape with a darker lip along its bottom, so a tinted button looks pressable.
Icon roundedButton(std::string name, glm::vec4 face, glm::vec4 lip, int width, int height, Shape mark) {
  // The picture's height in unit-square coordinates, where the width is 1: 256 x 128 gives 0.5,
  // 128 x 160 gives 1.25. Marks must be placed within 0..h.
  const float h = static_cast<float>(height) / static_cast<float>(width);
  const float r = 0.3f * h;
  // Both boxes begin at 0.02h, but the lip ends at 0.98h and the face at 0.90h. The face covers
  // all but a strip 0.08h high, about 10 pixels when the height is 128. The lip must come first.
  std::vector<Layer> layers{{roundedBox({0.5f, h * 0.5f}, {0.48f, h * 0.48f}, r), lip},
                            {roundedBox({0.5f, h * 0.46f}, {0.48f, h * 0.44f}, r), face}};
  // An empty Shape, as made from nullptr, means no mark; it must not become a layer, since calling
  // an empty std::function throws.
  if (mark) layers.push_back({std::move(mark), kWhite});
  return {std::move(name), width, height, std::move(layers), 0};
}

}  // namespace

const std::vector<Icon>& iconSet() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<Icon> set = [] {
    std::vector<Icon> out{
        glyph("ui/lock", padlock()),
        glyph("ui/music_on", note()),
        glyph("ui/music_off", slashed(note())),
        glyph("ui/sound_on", either({speaker(), arc({0.52f, 0.5f}, 0.12f, 0.17f, -50, 50), arc({0.52f, 0.5f}, 0.24f, 0.29f, -50, 50)})),
        glyph("ui/sound_off", either({speaker(), placed(cross(0.13f, 0.045f), {0.25f, 0}, 1)})),
        glyph("ui/arrow_left", chevron()),
        glyph("ui/arrow_right", mirrored(chevron())),
        glyph("ui/back", either({capsule({0.26f, 0.5f}, {0.78f, 0.5f}, 0.06f), capsule({0.48f, 0.26f}, {0.25f, 0.5f}, 0.06f),
                                 capsule({0.25f, 0.5f}, {0.48f, 0.74f}, 0.06f)})),
        glyph("ui/close", cross(0.25f, 0.07f)),
        glyph("ui/check", tick()),
        glyph("ui/sun", sun()),
        glyph("ui/rain", rainCloud()),
        glyph("ui/snow", snowflake()),
        glyph("ui/moon", moon()),
        glyph("ui/gear", gear()),
        glyph("ui/video", video()),
        glyph("ui/prices", bars()),
        mapIcon("ui/map_player", mapArrow()),
        mapIcon("ui/map_marker", mapPointer()),
        mapIcon("ui/map_vehicle", mapVehicle()),
        mapIcon("ui/map_trailer", mapTrailer()),
        mapIcon("ui/map_place", house()),
        mapIcon("ui/map_pump", fuelPump()),
        mapIcon("ui/map_home", silo()),
        mapIcon("ui/map_shop", cart()),
        mapIcon("ui/map_zoom", magnifier()),
        wheat(),
        corn(),
        rice(),
        milk(),
        meat(),
        none(),
        {"ui/coin",
         128,
         128,
         {{disc(kCentre, 0.42f), {0.78f, 0.5f, 0.08f, 1}},
          {disc(kCentre, 0.36f), {1, 0.8f, 0.2f, 1}},
          {ring(kCentre, 0.24f, 0.29f), {0.85f, 0.58f, 0.1f, 1}},
          {disc({0.4f, 0.38f}, 0.07f), {1, 0.95f, 0.7f, 1}}},
         0},
    };
    // The corner takes 0.02 of margin plus 0.3 of radius, 0.32 * 96 = 30.7 pixels, which fits
    // inside the 36-pixel border. Slicing then stretches only straight edges; a larger radius
    // needs a larger border.
    Icon panel{"ui/panel", 96, 96, {{roundedBox({0.5f, 0.5f}, {0.48f, 0.48f}, 0.3f), kWhite}}, 36};
    out.push_back(panel);
    Icon button = roundedButton("ui/button", kWhite, {0.62f, 0.62f, 0.62f, 1}, 96, 96, nullptr);
    // roundedButton returns border 0, so the one button meant for slicing sets its own here.
    button.border = 36;
    out.push_back(button);
    out.push_back(roundedButton("ui/level_locked", {0.36f, 0.4f, 0.45f, 1}, {0.22f, 0.25f, 0.29f, 1}, 128, 160,
                                placed(padlock(), {0.2f, 0.32f}, 0.6f)));
    // The cart's square spans y 0.08 to 0.38 and is centred at 0.23, the middle of the face (0.46
    // * 0.5) rather than of the whole picture.
    out.push_back(roundedButton("ui/store_buy", {0.2f, 0.62f, 0.24f, 1}, {0.1f, 0.36f, 0.12f, 1}, 256, 128,
                                placed(cart(), {0.35f, 0.08f}, 0.3f)));
    out.push_back(roundedButton("ui/store_select", {0.95f, 0.58f, 0.1f, 1}, {0.62f, 0.34f, 0.04f, 1}, 256, 128,
                                placed(tick(), {0.35f, 0.08f}, 0.3f)));
    return out;
  }();
  return set;
}

}  // namespace icons
