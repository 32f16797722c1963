// The developer menu's screen and its rows, and the ways into it.
#pragma once

#include "prelude.h"

namespace Kestrel {

Node& BuildDebugScreen(Node& parent);
// The gesture that shows the "debugmenu" panel, and the panel with its opening button, for the whole run.
void BuildDebugMenuOpening(Node& root);

}  // namespace Kestrel
