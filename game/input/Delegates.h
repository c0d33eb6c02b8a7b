#pragma once
// The game's two hook types. A hook is unset (empty) or a list of callables, each bound to its
// target; invoking runs the live ones in order, and a bool hook yields the last one's result.
// Cross-component commands travel in these, so "unset" means "feature not available here" and
// every invoker tests the hook first.

#include "engine/core/Hook.h"

using CommonDelgate = engine::Hook<void()>;
using boolReturnDelatage = engine::Hook<bool()>;
