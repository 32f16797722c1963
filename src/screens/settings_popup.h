// The gear in the top right corner, and the settings that it opens over the lobby or the game.
#pragma once

#include "prelude.h"

namespace Kestrel {

// The game's settings add a restart and a way home.
enum class SettingsPlace { Lobby, Game };

void BuildSettings(Node& screen, SettingsPlace place);

}  // namespace Kestrel
