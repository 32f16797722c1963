// An empty 8 × 8 layered board of every kind with the context its systems share, and what they sent.
#pragma once

#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/game_state_factory.h"
#include "gameplay/logic/layered/systems/gameplay_system.h"
#include "tests/gameplay/logic/layered/layered_fixture.h"
#include "tests/support/app_test.h"

namespace Testing {

struct SystemsTest : AppTest {
  Kestrel::Layered::GameState state = [] {
    using enum Kestrel::MechanicBlockTypes;
    std::vector<Kestrel::Layered::CellValue> values(64 * 12);
    const std::vector all{Normal,    Gem,  Balloon, Firework, Multiplier, Box,
                          Butterfly, Vine, Flower,  Apple,    Curtain,    AppleCrate};
    return Kestrel::Layered::GameStateFactory::Create({}, true, 8, 8, StandardArchetypes(), values, all, {});
  }();
  Kestrel::Layered::BoardFacade board{state};
  Kestrel::Layered::MessageFunnel funnel;
  Kestrel::Layered::ArrayArena arena;
  Kestrel::Layered::TelemetryBroadcaster telemetry;
  Kestrel::Layered::GameplayContext context{funnel, arena, board, state, telemetry};

  // A tile of that kind with its root at the cell.
  Kestrel::Layered::TileId Add(Kestrel::MechanicBlockTypes type, int cell, Kestrel::Layered::TileState tile = {},
                               Kestrel::Layered::TileSize size = {}) {
    const auto layer = board.GetTileArchetypes().GetLayer(type);
    const auto index = board.GetTileIndex(Kestrel::Layered::CellPosition{cell}, layer);
    tile.Id = board.ReserveTileIdForTileIndex(index);
    tile.Size = size;
    board.AddTile(Kestrel::Layered::CellPosition{cell}, layer, tile, size);
    return tile.Id;
  }
  template <class T>
  std::vector<T> Sent() const {
    std::vector<T> found;
    for (const auto& message : funnel.Enumerate())
      if (const T* item = std::get_if<T>(&message)) found.push_back(*item);
    return found;
  }
};

}  // namespace Testing
