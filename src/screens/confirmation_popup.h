#pragma once

#include "shared/shell/popups.h"

namespace Kestrel {

// The scene's yes-or-no question. It shows while the default context is in its state; the back key denies.
ConfirmationPopupCtrl& BuildConfirmationPopup(Node& parent);

}  // namespace Kestrel
