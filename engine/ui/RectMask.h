#pragma once
// Clips its descendants to its own rectangle: what they draw outside it is cut away, and a finger
// outside it does not reach them. A scrolled list shows only the part inside its view this way.
// The clip is the screen box around the rectangle (a rotated mask clips to its bounding box),
// masks inside masks clip to the overlap of both, and the mask's own graphics are not clipped.
// A canvas drawn apart from its tree (an open drop-down list) is not clipped either.

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
