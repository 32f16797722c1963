#include "tests/driver/player.h"

namespace Kestrel {

void DescribeGame(Json& state) {
  // PENDING(classic): the real values; and Drag, Reach and Play here, with their rows in commands.cpp
  for (const char* field : {"mode", "score", "board", "bank"}) state.Set(field, nullptr);
}

}  // namespace Kestrel
