/*
 * Samples the two arcs into tables once, in the constructor, so that Evaluate only has to pick the
 * arc by slip and search its table. The search needs slips that grow along each table, so the
 * extremum and asymptote slips must be chosen to give that.
 */
#include "game/vehicles/FrictionCurve.h"

#include <cmath>

FrictionCurve::FrictionCurve(float extremumSlip, float extremumValue, float asymptoteSlip, float asymptoteValue,
                             float stiffness)
    : extremumSlip_(extremumSlip),
      extremumValue_(extremumValue),
      asymptoteSlip_(asymptoteSlip),
      asymptoteValue_(asymptoteValue),
      stiffness_(stiffness),
      rising_(hermite({0, 0}, {0, 0}, {extremumSlip, extremumValue}, {extremumSlip * 0.5f + 1, 0})),
      falling_(hermite({extremumSlip, extremumValue}, {(asymptoteSlip - extremumSlip) * 0.5f + 1, 0},
                       {asymptoteSlip, asymptoteValue}, {(asymptoteSlip - extremumSlip) * 0.5f + 1, 0})) {}

FrictionCurve::Table FrictionCurve::hermite(Point p0, Point m0, Point p1, Point m1) {
  Table table;
  for (int i = 0; i < kTableSize; ++i) {
    const float t = static_cast<float>(i) / kTableSize;
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // With the default rising arc, i = 25 gives t = 0.5, h01 = 0.5 and h11 = -0.125, so the slip
    // is 0.5 * 3 - 0.125 * 2.5 = 1.1875 and the force 0.5 * 6000 = 3000.
    table[static_cast<std::size_t>(i)] = {h00 * p0.slip + h10 * m0.slip + h01 * p1.slip + h11 * m1.slip,
                                          h00 * p0.force + h10 * m0.force + h01 * p1.force + h11 * m1.force};
  }
  return table;
}

// Narrows the range until bottom and top are neighbours, then blends their forces. For a slip past
// the last sample they end as 48 and 49 and k exceeds 1, which continues that last line.
float FrictionCurve::lookUp(const Table& table, float slip) {
  int bottom = 0, top = kTableSize - 1;
  int index = (bottom + top) / 2;
  while (top - bottom > 1) {
    if (table[static_cast<std::size_t>(index)].slip <= slip) bottom = index;
    else top = index;
    index = (bottom + top) / 2;
  }
  const Point& low = table[static_cast<std::size_t>(bottom)];
  const Point& high = table[static_cast<std::size_t>(top)];
  const float k = (slip - low.slip) / (high.slip - low.slip);
  return low.force * (1 - k) + high.force * k;
}

float FrictionCurve::Evaluate(float slip) const {
  const float a = std::abs(slip);
  float force;
  if (a < extremumSlip_) force = lookUp(rising_, a);
  else if (a < asymptoteSlip_) force = lookUp(falling_, a);
  else force = asymptoteValue_;
  return force * stiffness_;
}
