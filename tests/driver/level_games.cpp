/*
 * Plays a journey level as bare bit masks, pricing each move with the game's own streak,
 * board-clear and scoring code. A level record is first reduced to a starting mask and a score
 * target; the bot then moves until it reaches the target or has no move. The scoring state is
 * global, so each game resets it first, and two games cannot be interleaved.
 */
#include "tests/driver/level_games.h"

#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/scoring/board_clear_state.h"
#include "gameplay/scoring/score_strategies.h"
#include "gameplay/scoring/streak_state.h"
#include "shared/data/journey_file.h"

namespace Testing {

using namespace Kestrel;

namespace {

// Counts lines, not cells: a full row crossing a full column is 15 cells but 2 lines.
int LinesIn(BoardMask full) {
  int lines = 0;
  for (int i = 0; i < kBoardSize; ++i) lines += Covers(full, RowMask(i)) + Covers(full, ColumnMask(i));
  return lines;
}

// The grid's evaluation of one placement, as far as a board without mechanics needs it.
int PointsFor(int blocks, BoardMask placed) {
  const int lines = LinesIn(FullLines(placed));
  const bool streakRose = StreakState::OnShapePlaced(lines > 0);
  GameStates::Get().MovesContributingToStreakCount += lines > 0;
  int multiplier = 0;
  if (lines > 0) {
    BoardAndLayersData board;
    const BoardMask after = placed & ~FullLines(placed);
    ForEachCell(after, [&](int row, int col) { board.gridData[row][col] = 1; });
    BoardClearState::SetBoardClearedState(board);
    if (BoardClearState::BoardWasCleared()) multiplier = BoardClearState::BoardClearMultiplierValue();
    // Comes before the scoring below, which reads the streak count afresh.
    if (after == 0) StreakState::OnBoardCleared();
  } else {
    // Otherwise an earlier move's clear would still be read by the scoring below.
    BoardClearState::ClearBoardClearedState();
  }
  return IScoreStrategy::For(GameModes::Journey)
      .CalculateScore(blocks, lines, StreakState::ActiveStreakCount(), streakRose, multiplier,
                      BoardClearState::BoardWasCleared())
      .PointsToAdd;
}

}  // namespace

LevelTrial TrialOf(const GameServerLevelDataModel& level) {
  LevelTrial trial{.target = -1};
  if (!level.goals) return trial;
  // Cell 8 is row 1, column 0. The second bound keeps the shift inside the mask; a shorter grid
  // leaves the rest empty.
  for (int cell = 0; cell < std::ssize(level.goals->grid) && cell < kBoardSize * kBoardSize; ++cell) {
    const std::string& code = level.goals->grid[cell];
    if (code != "0" && !code.empty() && GetCellIntValueFromStringCodeQry::Execute(code) > 0)
      trial.start |= BoardMask{1} << cell;
  }
  // With several enabled score goals the last one counts.
  for (const JourneyGoalTargetDataModel& goal :
       level.goals->targets.value_or(std::vector<JourneyGoalTargetDataModel>()))
    if (goal.enabled && goal.targetType == "score") trial.target = goal.targetValue;
  return trial;
}

InvisibleHandConfigData ServedDifficultyOf(const GameServerLevelDataModel& level) {
  const Files::Path folder = Resources::Path("server/public");
  const Files::Path file = level.invisibleHandOverrideKey.empty()
                               ? folder / "configs/invisible_hand_config_journey.json"
                               : folder / "invisible-hand" / (level.invisibleHandOverrideKey + ".json");
  InvisibleHandConfigData config;
  // Fields that the file does not name keep their reset values.
  config.Reset();
  OverwriteFromJson(Json::Parse(Files::ReadText(file).value()), config, JsonFlags::Fields);
  return config;
}

// Seeding comes before the resets and the first deal, so that the shapes drawn follow from the
// seed.
LevelOutcome LevelGames::Play(const BotGames::Player& player, const LevelTrial& level, std::uint64_t seed) {
  Random::Shared() = Random(seed);
  GameStates& states = GameStates::Get();
  states.ResetBeforeGame();
  states.SetGameMode(GameModes::Journey);
  StreakState::ResetBeforeGame();
  BoardClearState::ClearBoardClearedState();
  ResetAllShapesCmd::Execute(ResetWhen::BeforeGame);

  LevelOutcome outcome;
  BotPosition position{.filled = level.start};
  for (;; ++outcome.moves) {
    games.DealIfDue(position, outcome.moves);
    const std::optional<BotMove> move = player(position);
    if (!move) return outcome;
    // Bank masks sit in the top left corner; row 2, column 3 shifts one by 19.
    const BoardMask shape = position.bank[move->slot] << (move->row * kBoardSize + move->col);
    outcome.score += PointsFor(std::popcount(shape), position.filled | shape);
    position = position.After(*move);
    if (outcome.score >= level.target) {
      outcome.won = true;
      // Returning skips the loop's own increment, so the winning move is added here.
      ++outcome.moves;
      return outcome;
    }
  }
}

int LevelGames::AttemptsToWin(const BotGames::Player& player, const LevelTrial& level, std::uint64_t seed,
                              int attempts) {
  // Seed 3 plays 49, 50 and so on; neighbouring seeds share no game up to 16 attempts.
  for (int attempt = 1; attempt <= attempts; ++attempt)
    if (Play(player, level, seed * 16 + attempt).won) return attempt;
  return 0;
}

}  // namespace Testing
