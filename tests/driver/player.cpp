#include "tests/driver/player.h"

#include "gameplay/session/game_states.h"

namespace Kestrel {

void DescribeGame(Json& state) {
  state.Set("mode", EnumName(GameStates::Get().GameMode()));
  // PENDING(classic): the real values; and Drag, Reach and Play here, with their rows in commands.cpp
  for (const char* field : {"score", "board", "bank"}) state.Set(field, nullptr);
}

}  // namespace Kestrel
