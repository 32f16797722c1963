// The forms that vendors' libraries show inside the app (support's and consent's), as the game's own pop-ups.
#pragma once

#include "platform/system.h"
#include "prelude.h"

namespace Kestrel {

// Over the active scene, with the first answer as the main button and a close button that, like the back key, answers
// `kDismissed`. One form shows at a time: a new one dismisses the one before, and so does leaving the scene.
Task<int> ShowVendorForm(Platform::MessageDialog form);

}  // namespace Kestrel
