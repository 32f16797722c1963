// The outside of the two programs that run the game: their options, and how they fail.
#pragma once

#include "screens/start_game.h"

namespace Kestrel {

enum class Program { Game, Driver };

// Reads the options and calls `run`, giving the exit code. A bad option, or an exception from `run`, becomes one line
// on standard error.
int RunProgram(Program program, int argc, const char* const* argv, const std::function<void(const GameOptions&)>& run);

}  // namespace Kestrel
