#include "gameplay/logic/layered/systems/gameplay_simulation_system.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/cell_value_codec.h"
#include "gameplay/logic/layered/command_buffers.h"
#include "gameplay/logic/layered/systems/culling_and_absorption.h"
#include "gameplay/logic/layered/systems/streak.h"
#include "gameplay/logic/layered/systems/tile_spawning_system.h"
#include "gameplay/scoring/score_strategies.h"
#include "shared/data/scores.h"

namespace Kestrel::Layered {
namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void GameplaySimulationSystem::SimulateUntilBoardSettles(const SimulationInput& initialInput) {
  const auto start = std::chrono::steady_clock::now();
  auto stepStart = start;
  bool settled = SimulateStep(initialInput);
  Log(fmt::format("Step {} took: {}ms", 0, MillisecondsSince(stepStart)));
  if (!settled) {
    const SimulationInput followUp{std::nullopt, {}, initialInput.ClearColor, std::nullopt};
    for (int step = 1; step <= kMaxFollowUpSteps && !settled; ++step) {
      stepStart = std::chrono::steady_clock::now();
      settled = SimulateStep(followUp);
      Log(fmt::format("Step {} took: {}ms", step, MillisecondsSince(stepStart)));
    }
    if (!settled) LogError(fmt::format("Interrupted Simulation, max number of {} was reached!", kMaxFollowUpSteps));
  }
  Log(fmt::format("Simulation took {}ms", MillisecondsSince(start)));

  Send(Messages::BeginSequence{});
  if (initialInput.PlaceFigure) {
    flying_.ProcessFlyingTiles();
    spawning_.ProcessDynamicSpawns();
  }
  Send(Messages::EndSequence{0, initialInput.FinalSequenceTag, CreateSanityCheckState()});
  // The goals hear of the move only now that all of it is counted: meeting them may end the game.
  BoardFacade().GetGameGoals().ReportCollections();
}

bool GameplaySimulationSystem::SimulateStep(const SimulationInput& input) {
  Layered::GameState& game = GameState();
  Send(Messages::BeginSequence{});
  ProcessTileTransformations();
  sequences_.clear();
  tileClears_.clear();
  pendingAbsorptions_.clear();
  GetClearsOnBoard(game.PresentMechanics, sequences_, tileClears_);
  TileSpawnFromClearsCommandBuffer spawnBuffer = BoardFacade().GetTileSpawnFromClearsCommandBuffer(Random::Shared());
  const TileClearingSystem::ClearProcessingResult result =
      clearing_.ProcessClears(tileClears_, spawnBuffer, pendingAbsorptions_, input.ClearColor);
  spawning_.ProcessTileSpawnsFromClears(spawnBuffer);
  const bool dropped = dropping_.SimulateTilesDropping();
  if (!pendingAbsorptions_.empty()) absorption_.ProcessTileAbsorptions(pendingAbsorptions_);

  const bool anyClear = !sequences_.empty();
  // A follow-up step without clears leaves the streak alone.
  const StreakChange change = input.PlaceFigure ? EvaluateStreak(anyClear)
                              : anyClear        ? EvaluateStreak(true)
                                                : StreakChange::None;
  game.TotalClears += static_cast<int>(sequences_.size());
  const bool shake = anyClear && game.Config.AllowCameraShake && game.TotalClears > game.Config.MinClearsForCameraShake;
  const bool hitStop = anyClear && !input.PlaceFigure;
  const StreakData& streak = game.StreakData;
  if (change != StreakChange::None || shake || hitStop)
    Send(Messages::PostClearEffects{change, streak.NonClearPlacementsUntilStreakReset(), streak.CurrentStreak, shake,
                                    hitStop});
  ProcessSequenceClears(sequences_, input.ClearColor, streak.CurrentStreak);
  ProcessScoring(input, sequences_, input.ClearColor, change == StreakChange::Increased,
                 result.MultiplierTileCollections);
  Send(Messages::EndSequence{});
  return result.TotalTileCollections == 0 && !dropped;
}

void GameplaySimulationSystem::GetClearsOnBoard(std::span<const MechanicBlockTypes> presentTypes,
                                                std::vector<BoardLogic::SequenceClear>& sequencesOutput,
                                                std::vector<TileClearingSystem::TileClear>& tileClearsOutput) {
  const Layered::BoardFacade& board = BoardFacade();
  const Layered::GameState& game = GameState();
  const TileArchetypes& archetypes = board.GetTileArchetypes();
  cellClears_.clear();
  BoardLogic::OverlapClearableCells(archetypes, game.Width, game.Height, game.FilledCells, game.ObscuredCells,
                                    archetypes.GetLayersWhichContributeToClears(), sequencesOutput, cellClears_);
  // A tile counts once for each cleared line cell it lies on, in the order first met.
  const std::size_t first = tileClearsOutput.size();
  for (const MechanicBlockTypes type : presentTypes) {
    const TileLayer layer = archetypes.GetLayer(type);
    for (const BoardLogic::CellClear& clear : cellClears_) {
      if (!game.FilledCells[clear.Position.value].Has(layer)) continue;
      const TileId id = board.GetTileId(board.GetTileIndex(clear.Position, layer));
      const auto found = std::find_if(tileClearsOutput.begin() + static_cast<std::ptrdiff_t>(first),
                                      tileClearsOutput.end(), [id](const auto& tile) { return tile.TileId == id; });
      if (found == tileClearsOutput.end())
        tileClearsOutput.push_back({id, 1});
      else
        ++found->CollectionTimes;
    }
  }
}

void GameplaySimulationSystem::ProcessTileTransformations() {
  Layered::BoardFacade& board = BoardFacade();
  const TileArchetypes& archetypes = board.GetTileArchetypes();
  const TileLayer appleLayer = archetypes.GetLayer(MechanicBlockTypes::Apple);
  int timing = 0;
  DecodedTiles decoded;
  // The walk is taken first: transforming changes the tiles.
  for (const auto [cell, layer] : board.EnumerateTilesWithFlags(TileFlags::TransformsOnCellPlacement, true, false)) {
    bool beneath = false;
    board.ForEachTileLayerInCell(cell,
                                 [&](TileLayer lower) { beneath = beneath || (lower < layer && lower != appleLayer); });
    if (!beneath) continue;
    const TileArchetype& archetype = archetypes.Get(layer);
    const TileIndex index = board.GetTileIndex(cell, layer);
    const TileState state = board.GetTileStateCopy(index);
    const CellValue value = BoardStateEncoder::EncodeTileState(archetype.Type, state);
    board.DeleteTile(index, archetype.Size.value_or(TileSize::Base()));
    Send(Messages::CollectTile{state.Id, 0, 0, 0, std::nullopt, true});
    // A value past the largest int, from a level's absurd tile, stands for nothing.
    const std::int64_t transformed = std::int64_t{value.value} + archetype.TransformOnCellPlacement.CellValueOffset;
    if (std::in_range<int>(transformed))
      CellValueDecoder::DecodeCellValue(CellValue{static_cast<int>(transformed)}, decoded);
    else
      decoded.clear();
    for (const DecodedTileState& tile : decoded)
      spawning_.CreateTileFull(cell, tile, TileSize::Base(), TileEntryType::Normal, std::nullopt, false, timing);
    ++timing;
  }
}

StateCheck GameplaySimulationSystem::CreateSanityCheckState() const {
  const Layered::BoardFacade& board = BoardFacade();
  StateCheck check;
  std::unordered_set<TileId> seen;
  for (const auto [cell, layer] : board.EnumerateTilesWithFlags(TileFlags::All, true, false)) {
    const TileId id = board.GetTileId(board.GetTileIndex(cell, layer));
    if (seen.insert(id).second)
      check.TileIds.push_back(id);
    else
      LogError("Multiple of the same tile ids used!");
  }
  return check;
}

StreakChange GameplaySimulationSystem::EvaluateStreak(bool anyLineCleared) {
  return Layered::EvaluateStreak(GameState().StreakData, anyLineCleared);
}

void GameplaySimulationSystem::ProcessSequenceClears(std::span<const BoardLogic::SequenceClear> clears,
                                                     ShapeColor clearColor, int streakCount) {
  const Layered::GameState& game = GameState();
  for (const BoardLogic::SequenceClear& clear : clears) {
    const auto [start, end] = [&] {
      switch (clear.Type) {
        case ClearType::Horizontal: return MathHelper::GetHorizontalSequenceStartAndEndIndex(clear.Origin, game.Width);
        case ClearType::Vertical:
          return MathHelper::GetVerticalSequenceStartAndEndIndex(clear.Origin, game.Width, game.Height);
      }
      ThrowUnhandled(clear.Type);
    }();
    // A move without a colour gives all its lines one random colour.
    if (clearColor == ShapeColor::None) clearColor = BoardLogic::GetRandomClearColor(Random::Shared());
    Send(Messages::SequenceClear{clear.Origin, clear.Type, clearColor, streakCount, CellPosition{start},
                                 CellPosition{end}});
  }
}

void GameplaySimulationSystem::ProcessScoring(const SimulationInput& input,
                                              std::span<const BoardLogic::SequenceClear> clears, ShapeColor clearColor,
                                              bool streakIncreased, int multiplierTilesCollected) {
  Layered::GameState& game = GameState();
  const int lines = static_cast<int>(clears.size());
  // The game's statistics, kept as on the classic board: the lines, and the clears that leave the board empty.
  if (!game.Config.CheckMode && lines > 0) {
    GameRoundStat& round = GameStats::Get().CurrentRound;
    round.lineClears += lines;
    round.fullBoardClears += BoardFacade().IsBoardEmpty();
  }
  const bool isBoardClear = input.IsNonEmpty() && BoardFacade().IsBoardEmpty() &&
                            GameStates::Get().BankRefreshCount >= game.Config.MinBankRefreshCountForBoardClearBonus;
  const PointsScoredDto points = game.ScoreStrategy->CalculateScore(
      static_cast<int>(input.CellPlacements.size()), lines, game.StreakData.CurrentStreak, streakIncreased,
      2 * multiplierTilesCollected, isBoardClear);
  game.Score += points.PointsToAdd;
  if (points.PointsToAdd <= 0) return;
  // The old score is the new one, as the view expects.
  const ScoringData scoring{points.PointsToAdd, points.DisplayPoints, game.Score, game.Score,
                            game.StreakData.CurrentStreak};
  Send(Messages::PostFigurePlacement{scoring, lines, isBoardClear, clearColor,
                                     input.PlaceFigure ? input.PlaceFigure->TargetCellPosition : CellPosition{0}});
}

}  // namespace Kestrel::Layered
