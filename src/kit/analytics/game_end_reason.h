/*
 * Lists the ways a game can end.
 */
#pragma once

#include "prelude.h"

namespace Corvane {

enum class GameEndReason { Win, Lose, Abandon, Discontinue, Draw };
// A new reason belongs in both lists.
ENUM_NAMES(GameEndReason, Win, Lose, Abandon, Discontinue, Draw)

}  // namespace Corvane
