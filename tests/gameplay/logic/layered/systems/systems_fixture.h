// An empty 8 × 8 layered board of every kind with the context its systems share, and what they sent.
#pragma once

#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/cell_value_codec.h"
#include "gameplay/logic/layered/game_state_factory.h"
#include "gameplay/logic/layered/systems/gameplay_core_system.h"
#include "gameplay/scoring/score_strategies.h"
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
  Kestrel::Random flights{7};
  Kestrel::Layered::GameplayContext context{funnel, arena, board, state, telemetry, flights};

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
  // What a cell value stands for, created as the game would.
  void Put(int cell, int value);
  template <class T>
  std::vector<T> Sent() const {
    std::vector<T> found;
    for (const auto& message : funnel.Enumerate())
      if (const T* item = std::get_if<T>(&message)) found.push_back(*item);
    return found;
  }
};

// Every system of one game over the fixture's board.
struct GameplaySystemsTest : SystemsTest {
  GameplaySystemsTest() { state.ScoreStrategy = &Kestrel::IScoreStrategy::For(Kestrel::GameModes::Classic); }

  Kestrel::Layered::GameplaySystems systems{funnel, arena, board, state, telemetry, flights};
  Kestrel::Layered::GameplayCoreSystem& core = systems.Core;

  // The index of each message sent, in order.
  std::vector<std::size_t> Kinds() const {
    std::vector<std::size_t> kinds;
    for (const auto& message : funnel.Enumerate()) kinds.push_back(message.index());
    return kinds;
  }
  // A figure of one row in the bank.
  void Deal(Kestrel::FigureId id, std::vector<int> cells) {
    core.SetFigureData(id, static_cast<int>(cells.size()), 1, Kestrel::ShapeColor::Blue, cells);
  }
};

inline void SystemsTest::Put(int cell, int value) {
  Kestrel::Layered::TileSpawningSystem spawning{context};
  for (const auto& decoded : Kestrel::Layered::CellValueDecoder::DecodeCellValue(Kestrel::Layered::CellValue{value}))
    spawning.CreateTileFull(Kestrel::Layered::CellPosition{cell}, decoded, {}, {}, std::nullopt, true, 0);
}

template <class T>
std::size_t KindOf() {
  return Kestrel::Layered::Message(T{}).index();
}

}  // namespace Testing
