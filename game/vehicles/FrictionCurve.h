#pragma once
// A tyre friction curve: the force a tyre gives for a slip (metres per second of tread speed
// against ground speed). It rises smoothly from 0 to its extremum, falls to its asymptote and
// stays there; the result is scaled by the stiffness and never negative, so callers give it the
// sign of the slip.
//
// Both arcs are cubic Hermite blends sampled into 50-point tables when the curve is made, so an
// evaluation is a bisection of at most six halvings and one linear interpolation. The tables are
// sampled at t = i / 50, so the rising table stops just short of the extremum and the last piece
// before it is extrapolated from the last two samples.

#include <array>

class FrictionCurve {
 public:
  static constexpr int kTableSize = 50;

  struct Point {
    float slip = 0;
    float force = 0;
  };

  explicit FrictionCurve(float extremumSlip = 3, float extremumValue = 6000, float asymptoteSlip = 4,
                         float asymptoteValue = 5500, float stiffness = 1);

  /// The force for `slip` (its size only), times the stiffness. A slip that is not a number
  /// gives the asymptote's force.
  float Evaluate(float slip) const;

  float extremumSlip() const { return extremumSlip_; }
  float extremumValue() const { return extremumValue_; }
  float asymptoteSlip() const { return asymptoteSlip_; }
  float asymptoteValue() const { return asymptoteValue_; }
  float stiffness() const { return stiffness_; }

 private:
  using Table = std::array<Point, kTableSize>;

  static Table hermite(Point p0, Point m0, Point p1, Point m1);
  static float lookUp(const Table& table, float slip);

  float extremumSlip_;
  float extremumValue_;
  float asymptoteSlip_;
  float asymptoteValue_;
  float stiffness_;
  Table rising_;
  Table falling_;
};
