// The dialogs that can hold the player on the splash. Each is hidden until its app state comes.
#pragma once

#include "prelude.h"

namespace Kestrel {

void BuildPrivacyDialog(Node& screen);
void BuildForceUpdateDialog(Node& screen);

}  // namespace Kestrel
