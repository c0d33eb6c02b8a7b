#pragma once
// Marks a waypoint of a generated field path. It holds nothing: the waypoint is its object, and
// the driver reads the object's position.

#include "engine/core/Component.h"

class WPoint : public engine::Component {};
