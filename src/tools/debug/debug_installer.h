// The developer menu's registrations in the app's scope: the developer options' store, the menu and its pages. The
// pages registered as IDebugCategory are the main page's buttons, in this order; the others open from their parents.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct DebugInstaller {
  static void Install(Container& builder);

 private:
  static void SetupDebugCategories(Container& builder);
};

// Ends the run after this frame.
struct QuitApplicationCmd {
  static void Execute();
};

}  // namespace Kestrel
