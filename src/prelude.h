// What every file above the engine starts from: the standard library and the engine's everyday headers, precompiled,
// with the engine's names usable without a prefix.
#pragma once

#include "engine/anim/tween.h"
#include "engine/core/date_time.h"
#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/ordered_map.h"
#include "engine/core/random.h"
#include "engine/core/static_state.h"
#include "engine/core/std.h"
#include "engine/core/strings.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/core/wait.h"
#include "engine/di/container.h"
#include "engine/json/mapping.h"
#include "engine/scene/node.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Corvane {
using namespace Engine;
}
namespace Kestrel {
using namespace Engine;
}
namespace Palefern {
using namespace Engine;
}
