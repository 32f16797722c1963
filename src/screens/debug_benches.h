// The screens that testers open on a debug install: the bench panels, each with a close, and the ads module's debug
// screen.
#pragma once

#include "prelude.h"

namespace Kestrel {

// Gives the developer tools the benches' panels and the ads module its debug screen.
void RegisterDebugScreens();

}  // namespace Kestrel
