// The layered engine against the classic one on whole games: seeded bot games are recorded as banks and moves, then
// played move by move on the classic board and fed to a check-only runtime. After every move both give the same board
// text and the same placement answers for the shapes left in the bank, and the same score and streak until the
// engines' streak rules part on purpose, from where the layered engine continues the classic game as a saved game
// does. QUENDRIX_AGREEMENT_GAMES sets how many games run (a few by default).
#include "gameplay/classic/debug_grid.h"
#include "gameplay/classic/placement.h"
#include "gameplay/core/game_states.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/streak_state.h"
#include "gameplay/session/layered/gameplay_runtime.h"
#include "tests/driver/bot_games.h"
#include "tests/gameplay/session/layered/recorded_games.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using namespace Kestrel::Layered;

std::string BoardText(const IGameplayCompatibility& engine) {
  std::string text;
  DebugGrid::GetGridString(engine.GetCellValueIterator(), text);
  return text;
}

// Score and streak as both engines report them.
auto Fields(const CompatibleSave& save, const StreakInfo& streak) {
  return std::tuple(save.Score, save.StreakCount, save.StreakResetCounter, save.MaxNonClearPlacementsForStreakReset,
                    save.MovesContributingToStreakCount, streak.StreakCount, streak.StreakResetCounter,
                    streak.MaxNonClearPlacementsForStreakReset);
}

int GamesToRun(int fallback) {
  const char* games = std::getenv("QUENDRIX_AGREEMENT_GAMES");
  return games ? std::max(1, std::atoi(games)) : fallback;
}

struct ClassicAgreementTest : BoardTest {
  // What a run found, for the closing figures.
  struct Tally {
    int games = 0, moves = 0, scoredMoves = 0, probes = 0, boardClears = 0, missesBeforeStreak = 0;
  };

  // A check-only runtime that continues the classic game as it stands, as a saved game does; a new game too starts
  // from the classic record, which holds the configured allowance of misses where a new record holds none.
  std::unique_ptr<GameplayRuntime> ContinueClassicGame(bool isNewGame) {
    auto layered = std::make_unique<GameplayRuntime>(std::vector<std::shared_ptr<IGameplayTelemetryReceiver>>{}, true);
    layered->LoadSave(engine->GetSave());
    std::vector<int> cells;
    for (const auto& row : engine->GetBaseLayerCellValues()) cells.insert(cells.end(), row.begin(), row.end());
    layered->SetGridData(cells, {}, isNewGame);
    for (const auto& shape : bank->GetCurrentShapes())
      if (shape) layered->AddNewFigure(shape->FigureId, *shape->ShapeDto);
    return layered;
  }

  // Plays one recorded game on both engines, comparing after every move. Where the streak rules part on purpose, the
  // layered engine continues the classic game from there.
  void PlayBoth(const RecordedGame& game, Tally& tally) {
    GameStates::Get().ResetBeforeGame();
    GameStates::Get().SetGameMode(GameModes::Classic);
    StreakState::ResetBeforeGame();
    ScoreState::SetCurrentScore(0, true);
    engine->SetGridData(std::vector<int>(kBoardCells), {}, true);
    std::unique_ptr<GameplayRuntime> layered = ContinueClassicGame(true);
    ASSERT_EQ(BoardText(*layered), BoardText(*engine));

    for (int move = 0; move < std::ssize(game.moves); ++move) {
      SCOPED_TRACE(fmt::format("seed {}, move {}", game.seed, move));
      if (move % 3 == 0) {
        std::vector<std::shared_ptr<ShapeDTO>> dealt;  // The classic bank completes what it is dealt.
        for (const auto& shape : game.banks[move / 3]) dealt.push_back(std::make_shared<ShapeDTO>(*shape));
        Deal(std::move(dealt));
        layered->ClearFigures();
        for (const auto& shape : bank->GetCurrentShapes()) layered->AddNewFigure(shape->FigureId, *shape->ShapeDto);
      }
      ProbeEveryPlacement(*layered, tally);
      const BotMove& played = game.moves[move];
      const FigureId figure = bank->GetCurrentShapes()[played.slot]->FigureId;
      const CompatibleSave before = engine->GetSave();
      const int openBefore = engine->GetNumberOfOpenCells();
      const int blocks = std::popcount(game.Mask(move));

      // The layered engine moves first: the classic bank deals again as its last shape goes, which counts a refresh.
      layered->SetDraggedFigure(figure);
      ASSERT_TRUE(layered->UpdateFigurePlacementIntent(figure, played.col, played.row, true));
      layered->FrameStep({1.f / 60});
      Place(played.slot, played.row, played.col);
      ASSERT_EQ(BoardText(*layered), BoardText(*engine));
      ++tally.moves;

      const bool cleared = engine->GetNumberOfOpenCells() != openBefore - blocks;
      const bool missBeforeStreak = !cleared && before.StreakCount == 0 && before.MovesContributingToStreakCount > 0;
      const bool boardClear = engine->IsBoardEmpty();
      if (missBeforeStreak || boardClear) {
        // A miss scores as ever; a board clear may not.
        if (!boardClear) ASSERT_EQ(layered->GetSave().Score, engine->GetSave().Score);
        tally.missesBeforeStreak += missBeforeStreak;
        tally.boardClears += boardClear;
        layered = ContinueClassicGame(false);
        continue;
      }
      ASSERT_EQ(Fields(layered->GetSave(), layered->GetStreakInfo()),
                Fields(engine->GetSave(), engine->GetStreakInfo()));
      ++tally.scoredMoves;
    }
    ++tally.games;
  }

  // Both engines answer alike for every shape still in the bank at every top-left corner, and neither keeps a hover.
  void ProbeEveryPlacement(GameplayRuntime& layered, Tally& tally) {
    for (const auto& shape : bank->GetCurrentShapes()) {
      if (!shape) continue;
      engine->SetDraggedFigure(shape->FigureId);
      layered.SetDraggedFigure(shape->FigureId);
      for (int y = -1; y <= kBoardSize; ++y)
        for (int x = -1; x <= kBoardSize; ++x) {
          const bool classic = engine->UpdateFigurePlacementIntent(shape->FigureId, x, y, false);
          ASSERT_EQ(layered.UpdateFigurePlacementIntent(shape->FigureId, x, y, false), classic)
              << shape->ShapeData->name << " at " << x << ", " << y;
          ++tally.probes;
        }
      engine->InvalidateFigurePlacementIntent(shape->FigureId);
      layered.InvalidateFigurePlacementIntent(shape->FigureId);
      engine->CancelDraggedFigure(shape->FigureId);
      layered.CancelDraggedFigure(shape->FigureId);
    }
    layered.FrameStep({1.f / 60});
  }
};

TEST_F(ClassicAgreementTest, SeededBotGamesGiveTheClassicBoardsPlacementsScoresAndStreaks) {
  const int count = GamesToRun(3);
  const std::vector<RecordedGame> games = RecordBotGames(count, count > 3 ? 60 : 45);
  Tally tally;
  for (const RecordedGame& game : games) {
    PlayBoth(game, tally);
    if (HasFatalFailure()) return;
  }
  std::cout << fmt::format(
      "{} games, {} moves ({} with score and streak compared), {} placements probed; the layered engine continued "
      "the classic game after {} board clears and {} misses before a streak\n",
      tally.games, tally.moves, tally.scoredMoves, tally.probes, tally.boardClears, tally.missesBeforeStreak);
  EXPECT_GT(tally.scoredMoves, tally.moves / 2);
}

}  // namespace
}  // namespace Testing
