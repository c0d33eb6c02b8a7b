// aicoverage: the share of a field's tiles the AI driver's generated path works, for one or more
// working widths (see PathCoverage.h). By default the farm's first field (24 x 24 m at
// (-24, -34), 2 m tiles) with the harvester 4 m north of it facing south, where driving on
// offers the AI, and the driver's gap of 4.
//
//   aicoverage --width 4 --width 8 --width 12
//   aicoverage --centre 22 -32 --size 30 20 --at 30 -20 --yaw 180 --gap 6 --width 12
//
// One JSON line per width: {"width":12,"tiles":144,"covered":138,"share":0.9583}.

#include "tools/aicoverage/PathCoverage.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <vector>

int main(int argc, char** argv) {
  CLI::App app{"The share of a field's tiles the AI driver's path works"};
  std::vector<float> centre{-24, -34}, size{24, 24}, at{-30, -18}, widths;
  aicoverage::Field field;
  aicoverage::Start start;
  start.yaw = 180;
  float height = 0.1f;
  app.add_option("--centre", centre, "the field's centre, X Z")->expected(2);
  app.add_option("--size", size, "the field's size along X and Z")->expected(2);
  app.add_option("--tile", field.tileSize, "a tile's side")->check(CLI::PositiveNumber);
  app.add_option("--at", at, "the vehicle's position, X Z")->expected(2);
  app.add_option("--height", height, "the vehicle's height above the field");
  app.add_option("--yaw", start.yaw, "the vehicle's heading in degrees, 0 facing +Z");
  app.add_option("--gap", start.gap, "the row spacing")->check(CLI::PositiveNumber);
  app.add_option("--width", widths, "a working width (repeatable)")->required()->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);

  field.centre = {centre[0], 0, centre[1]};
  field.size = {size[0], size[1]};
  start.position = {at[0], height, at[1]};
  const auto path = aicoverage::GeneratedPath(field, start);
  if (path.size() < 2) {
    fmt::print(stderr, "aicoverage: the generator made no path (see the log above)\n");
    return 1;
  }
  for (float width : widths) {
    const auto c = aicoverage::PathCoverage(field, path, width);
    fmt::print("{{\"width\":{},\"tiles\":{},\"covered\":{},\"share\":{:.4f}}}\n", width, c.tiles, c.covered, c.share());
  }
  return 0;
}
