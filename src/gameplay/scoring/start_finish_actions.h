// The hooks that an animated movement raises.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct StartFinishActionsDataModel {
  Event<> OnStart, OnFinish;
};

}  // namespace Kestrel
