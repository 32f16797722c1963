#include "gameplay/logic/layered/systems/gameplay_core_system.h"

#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/tile_kind.h"

namespace Kestrel::Layered {

GameplayCoreSystem::GameplayCoreSystem(const GameplayContext& context, PowerupSystem& powerup, FigureBankSystem& bank,
                                       FigureDraggingSystem& dragging, FigurePlacingSystem& placing,
                                       GameplaySimulationSystem& simulation, CullingSystem& culling)
    : BaseGameplaySystem(context),
      powerup_(powerup),
      bank_(bank),
      dragging_(dragging),
      placing_(placing),
      simulation_(simulation),
      culling_(culling),
      debugLayerSwitchKeyCodes_(GetDebugKeys()) {}

std::vector<std::pair<char, MechanicBlockTypes>> GameplayCoreSystem::GetDebugKeys() const {
  std::vector<std::pair<char, MechanicBlockTypes>> keys;
  for (const TileKind* kind : AllTileKinds())
    if (kind->debugKey) keys.emplace_back(kind->debugKey, kind->type);
  return keys;
}

void GameplayCoreSystem::SynchronizeView() {
  const Layered::GameState& game = GameState();
  const Layered::BoardFacade& board = BoardFacade();
  Send(Messages::Initialize{game.Width, game.Height, game.Config.ShowTargetScorePoints, game.Score,
                            game.StreakData.CurrentStreak, game.StreakData.NonClearPlacementsUntilStreakReset(),
                            MessageArena().RentFor(game.PresentMechanics)});
  Send(Messages::BeginSequence{});
  for (const auto [cell, layer] : board.EnumerateTilesWithFlags(TileFlags::All, true, false))
    Send(DescribeCreatedTile(board, board.GetTileIndex(cell, layer), TileEntryType::Normal, true, std::nullopt, 0));
  culling_.CullTiles();
  Send(Messages::EndSequence{});
}

void GameplayCoreSystem::UnsetActiveFigure(FigureId figureId) {
  dragging_.UnsetActiveFigureInternal(figureId);
  Send(Messages::FigurePlacementIntentChanged{PlacementIntentType::CannotPlace, figureId, CellPosition{0},
                                              static_cast<ShapeColor>(std::numeric_limits<int>::min()),
                                              MessageArena().GetEmpty<ClearPreviewData>()});
}

bool GameplayCoreSystem::UpdateFigurePlacementIntent(FigureId figureId, std::pair<int, int> coords, bool wantToPlace) {
  const bool canPlace = BoardFacade().CanPlaceFigure(figureId, coords.first, coords.second);
  if (const auto input = dragging_.UpdateFigurePlacementIntent(figureId, coords, canPlace, wantToPlace)) {
    placed_.clear();
    const ShapeColor color = PlaceFigure(input->FigureId, input->TargetCellPosition, placed_);
    simulation_.SimulateUntilBoardSettles({input, placed_, color, std::nullopt});
    dragging_.UnsetActiveFigureInternal(figureId);
  }
  return canPlace;
}

ShapeColor GameplayCoreSystem::PlaceFigure(FigureId figureId, CellPosition target, std::vector<CellPosition>& placed) {
  Send(Messages::BeginSequence{});
  const ShapeColor color = placing_.PlaceFigure(figureId, target, placed);
  bank_.RemoveFigure(figureId);
  Send(Messages::EndSequence{});
  return color;
}

void GameplayCoreSystem::UseShufflePowerup(std::span<const CellPositionChangedDataModel> movedNonEmptyCells) {
  powerup_.UseShufflePowerup(movedNonEmptyCells);
  SimulateBoardAfterPowerup();
}

void GameplayCoreSystem::UseMagnetPowerup(std::span<const CellPositionChangedDataModel> movedNonEmptyCells) {
  powerup_.UseMagnetPowerup(movedNonEmptyCells);
  SimulateBoardAfterPowerup();
}

void GameplayCoreSystem::SimulateBoardAfterPowerup() {
  simulation_.SimulateUntilBoardSettles(
      {std::nullopt, {}, BoardLogic::GetRandomClearColor(Random::Shared()), SequenceTag::PowerupComplete});
}

bool GameplayCoreSystem::IsMechanicPresent(MechanicBlockTypes mechanic) const {
  return Contains(GameState().PresentMechanics, mechanic);
}

void GameplayCoreSystem::Tick(const DebugPlacementInput& input) {
  // Free tiles are for the developers alone.
  if (!input.DebugMode) return;
  for (const auto [key, mechanic] : debugLayerSwitchKeyCodes_)
    if (input.LettersDown.find(key) != std::string_view::npos) {
      debugPlacementLayer_ = mechanic;
      Log(fmt::format("Debug Layer -> {}", mechanic));
      break;
    }
  if (input.ClickedCell) PlaceDebugShapeToBoard(*input.ClickedCell, debugPlacementLayer_, input.LeftShiftHeld);
}

void GameplayCoreSystem::PlaceDebugShapeToBoard(CellPosition cellTarget, MechanicBlockTypes blockType, bool fullLine) {
  const Layered::GameState& game = GameState();
  const auto value = BoardLogic::ResolveDebugShapeCellValue(blockType, BoardFacade().GetGameGoals(), Random::Shared());
  if (!value) return;
  const int width = fullLine ? game.Width : 1;
  const std::vector<int> cells(width, value->value);
  bank_.SetFigure(NoFigure, width, 1, static_cast<ShapeColor>(value->value), cells);
  const auto [x, y] = MathHelper::GetCoordinates(game.Width, cellTarget);
  if (!BoardFacade().CanPlaceFigure(NoFigure, x, y)) {
    bank_.RemoveFigure(NoFigure);
    return;
  }
  placed_.clear();
  const ShapeColor color = PlaceFigure(NoFigure, cellTarget, placed_);
  simulation_.SimulateUntilBoardSettles({PlaceFigureInput{NoFigure, cellTarget, color}, placed_, color, std::nullopt});
}

GameplaySystems::GameplaySystems(MessageFunnel& funnel, ArrayArena& messageArena, BoardFacade& board, GameState& state,
                                 IGameplayTelemetryReceiver& telemetry, Random& flightRandom)
    : Context{funnel, messageArena, board, state, telemetry, flightRandom} {}

}  // namespace Kestrel::Layered
