/*
 * Walks one Layers object through name lookup, mask building, the collision matrix and misuse. The
 * steps share that object, so later checks rely on layer 9 having been named earlier.
 */
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Layers, NamesIndicesMasksAndTheMatrix) {
  Layers layers;
  EXPECT_EQ(layers.name(0), "Default");
  EXPECT_EQ(layers.index("Ignore Raycast"), 2);
  EXPECT_EQ(layers.index("Water"), 4);
  EXPECT_EQ(layers.index("UI"), 5);
  EXPECT_EQ(layers.index("Hurdles"), 8);
  EXPECT_EQ(layers.index("Nowhere"), -1);
  EXPECT_EQ(layers.name(40), "");
  layers.setName(9, "Tractors");
  EXPECT_EQ(layers.index("Tractors"), 9);
  EXPECT_EQ(layers.mask({"Default", "Tractors"}), (1u << 0) | (1u << 9));
  EXPECT_EQ(Layers::kDefaultRaycastLayers & (1u << Layers::kIgnoreRaycast), 0u);

  EXPECT_TRUE(layers.collides(0, 9));
  // Set as (9, 0) but read back both ways, since a pair has no order.
  layers.setCollides(9, 0, false);
  EXPECT_FALSE(layers.collides(0, 9));
  EXPECT_FALSE(layers.collides(9, 0));
  EXPECT_EQ(layers.collisionMask(9) & 1u, 0u);
  EXPECT_TRUE(layers.collides(9, 9));

  LogCapture log;
  // An unknown name adds no bit and logs a warning; the known ones still count.
  EXPECT_EQ(layers.mask({"Default", "Typo"}), 1u);
  layers.setName(32, "Beyond");
  EXPECT_TRUE(log.contains("no layer named 'Typo'", LogLevel::Warning));
  EXPECT_TRUE(log.contains("out of range", LogLevel::Error));
}
