#pragma once
// Where the sun's shadow map looks: a box along the light around the part of the camera's view
// nearer than `distance`, which is where the player is. The box is as big as a sphere around that
// slice of the view, so turning the camera never changes its size, and it moves in whole
// shadow-map pixels, so driving along does not make shadow edges crawl. It reaches further
// towards the sun than the sphere, so what stands beside the view still throws its shadow in.
//
// No shadow at all for a light too dim to cast one (the game's night is a black sun) or one at
// or below the horizon, whose shadows would reach across the whole map.

#include "engine/render/CameraView.h"
#include "engine/render/FrameSettings.h"

#include <optional>

namespace engine {

/// Radiance (largest channel) below which a light casts no shadow.
inline constexpr float kShadowlessLight = 0.05f;

std::optional<FrameSettings::Shadow> fitShadow(const CameraView& camera, float aspect, const FrameSettings::Light& light,
                                               float distance, int mapSize);

}  // namespace engine
