// The hooks that an animated movement raises.
#pragma once

#include "prelude.h"

namespace Kestrel {

// TODO(journey): carried by the configuration, the records and the component of animated cell movement.
struct StartFinishActionsDataModel {
  Event<> OnStart, OnFinish;
};

}  // namespace Kestrel
