#pragma once
// Work toggles only flip: each call switches the work of a machine or implement and reports the
// state it switched to. The AI driver and a detaching implement need a definite state instead,
// which takes one flip, and a second when the first went the wrong way.

#include "game/input/Delegates.h"

/// Flips `toggle` until it reports `on`, at most twice. An unset toggle is not touched and
/// gives false; otherwise the result is true when the last flip reported the wanted state.
bool ForceWork(const boolReturnDelatage& toggle, bool on);
