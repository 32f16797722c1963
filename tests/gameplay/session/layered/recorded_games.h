// Seeded classic bot games kept as what a player was dealt and did, to be fed to an engine move by move: by the tests
// that hold the layered engine to the classic one and by the benchmarks of its moves. Needs a running App.
#pragma once

#include "gameplay/classic/placement.h"
#include "gameplay/session/layered/gameplay_runtime.h"
#include "tests/driver/bot_games.h"

namespace Testing {

struct RecordedGame {
  std::uint64_t seed = 0;
  // One bank before every third move, each shape painted in a colour of its own.
  std::vector<std::array<std::shared_ptr<Kestrel::ShapeDTO>, 3>> banks;
  std::vector<BotMove> moves;

  const Kestrel::ShapeDTO& Shape(int move) const { return *banks[move / 3][moves[move].slot]; }
  // The figure of the slot in the bank of that move, for an engine that is dealt by DealIfDue.
  static Kestrel::Layered::FigureId Figure(int move, int slot) {
    return Kestrel::Layered::FigureId{static_cast<std::uint32_t>(move / 3 * 3 + slot + 1)};
  }
  BoardMask Mask(int move) const {
    const Kestrel::ShapeDTO& shape = Shape(move);
    return Kestrel::ShapeMask(*shape.shapeData, shape.rows, shape.cols);
  }
};

// `count` games from seed 1 on, each cut after `maxMoves` moves, played by the competent bot.
inline std::vector<RecordedGame> RecordBotGames(int count, int maxMoves) {
  BotGames games;
  std::vector<RecordedGame> recorded;
  Engine::Random colours(1);
  games.OnDealt.Subscribe(Engine::WholeRun(), [&](BoardMask, const Kestrel::ShapeList& bank) {
    auto& dealt = recorded.back().banks.emplace_back();
    for (int slot = 0; slot < 3; ++slot) {
      auto shape = std::make_shared<Kestrel::ShapeDTO>(bank.at(slot)->ToDto());
      const int colour = 1 + colours.Next(7);
      for (int& value : *shape->shapeData)
        if (value > 0) value = colour;
      shape->shapeColor = static_cast<Kestrel::ShapeColor>(colour);
      shape->isSavedShape = true;
      dealt[slot] = std::move(shape);
    }
  });
  for (std::uint64_t seed = 1; std::ssize(recorded) < count; ++seed) {
    RecordedGame& game = recorded.emplace_back();
    game.seed = seed;
    games.Play(
        [&](const BotPosition& position) -> std::optional<BotMove> {
          if (std::ssize(game.moves) == maxMoves) return std::nullopt;
          const std::optional<BotMove> move = CompetentMove(position);
          if (move) game.moves.push_back(*move);
          return move;
        },
        seed);
    // A bank dealt after the last move is not played.
    game.banks.resize((game.moves.size() + 2) / 3);
  }
  return recorded;
}

// Deals the bank of the move before every third, as figures of the runtime.
inline void DealIfDue(Kestrel::Layered::GameplayRuntime& runtime, const RecordedGame& game, int move) {
  if (move % 3 != 0) return;
  runtime.ClearFigures();
  for (int slot = 0; slot < 3; ++slot)
    runtime.AddNewFigure(RecordedGame::Figure(move, slot), *game.banks[move / 3][slot]);
}

// Drags the move's figure to its place and drops it; the runtime's answer.
inline bool MakeMove(Kestrel::Layered::GameplayRuntime& runtime, const RecordedGame& game, int move) {
  const BotMove& played = game.moves[move];
  const Kestrel::Layered::FigureId figure = RecordedGame::Figure(move, played.slot);
  runtime.SetDraggedFigure(figure);
  return runtime.UpdateFigurePlacementIntent(figure, played.col, played.row, true);
}

// The whole game from an empty board, a frame of `frameSeconds` after each move.
inline void PlayOn(Kestrel::Layered::GameplayRuntime& runtime, const RecordedGame& game,
                   float frameSeconds = 1.f / 60) {
  runtime.SetGridData(std::vector<int>(Kestrel::kBoardCells), {}, true);
  for (int move = 0; move < std::ssize(game.moves); ++move) {
    DealIfDue(runtime, game, move);
    if (!MakeMove(runtime, game, move)) throw std::logic_error(fmt::format("Move {} was refused", move));
    runtime.FrameStep({frameSeconds});
  }
}

}  // namespace Testing
