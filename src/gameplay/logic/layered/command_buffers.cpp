/*
 * Records changes to the board and applies them later in one go. The movement buffer copies each
 * tile's state when the move is recorded, and Execute deletes all the recorded tiles before adding
 * them again at their destinations. The spawn buffer works out in Reserve how many tiles a cleared
 * tile yields and on which empty cells, and its Execute decodes the reserved values into real
 * tiles. Reservations feed back into later calls of Reserve, both as tiles counted and as cells
 * taken, so the order of the calls affects the result. Each Execute empties its buffer for the
 * next use.
 */
#include "gameplay/logic/layered/command_buffers.h"

#include "gameplay/core/block_types.h"
#include "gameplay/logic/layered/cell_value_codec.h"
#include "shared/services/logger.h"

namespace Kestrel::Layered {

TileMovementCommandBuffer BoardFacade::GetTileMovementCommandBuffer() { return TileMovementCommandBuffer(*this); }
TileSpawnFromClearsCommandBuffer BoardFacade::GetTileSpawnFromClearsCommandBuffer(Random& random) {
  return {*this, random};
}

void TileMovementCommandBuffer::MoveTileTo(TileLayer layer, CellPosition source, CellPosition destination) {
  // The state is copied because Execute deletes the tile before adding it again. A change made to
  // the tile between this call and Execute is lost.
  commands_.push_back({layer, source, destination, board_.GetTileStateCopy(board_.GetTileIndex(source, layer))});
}

void TileMovementCommandBuffer::MoveAllTilesInCellTo(CellPosition source, CellPosition destination) {
  // MoveTileTo only records, so the layers of the cell do not change while they are being walked.
  board_.ForEachTileLayerInCell(source, [&](TileLayer layer) { MoveTileTo(layer, source, destination); });
}

void TileMovementCommandBuffer::Execute(std::vector<MoveInfo>* infoOutput) {
  // With moves 3 to 4 and 4 to 5 recorded on one layer, a single joined loop would put the first
  // tile on cell 4 and then delete it there when lifting the second.
  for (const MoveCommand& command : commands_)
    board_.DeleteTile(board_.GetTileIndex(command.Source, command.Layer), command.TileState.Size);
  for (const MoveCommand& command : commands_) {
    board_.AddTile(command.Destination, command.Layer, command.TileState, command.TileState.Size);
    const TileIndex to = board_.GetTileIndex(command.Destination, command.Layer);
    // The tile keeps its id, so the lookup must point to the new slot; Reserve, among others,
    // finds tiles by id.
    board_.UpdateTileIdLookup(command.TileState.Id, to);
    if (infoOutput)
      infoOutput->push_back({command.TileState.Id, board_.GetTileIndex(command.Source, command.Layer), to});
  }
  commands_.clear();
}

void TileMovementCommandBuffer::SanityCheck() const {
  for (const MoveCommand& command : commands_) {
    const TileIndex slot = board_.GetTileIndex(command.TileState.Id);
    const CellPosition cell = board_.GetCellPosition(slot);
    if (board_.IsTilePresent(cell, TileLayerMask::Of(board_.GetLayer(slot)))) {
      if (board_.GetTileStateRef(slot) != command.TileState)
        ZentrioLogger::LogError(
            fmt::format("Tile state for tile id {} at cell position {} did not match the expected value!",
                        command.TileState.Id.value, cell.value));
    } else {
      ZentrioLogger::LogError(
          fmt::format("Didn't find expected tile id {} at cell position {}!", command.TileState.Id.value, cell.value));
    }
  }
}

int TileSpawnFromClearsCommandBuffer::Reserve(TileId originTileId, int tileCollections) {
  const TileIndex slot = board_.GetTileIndex(originTileId);
  const auto [cell, layer] = board_.GetCellPositionAndLayer(slot);
  const TileArchetype& archetype = board_.GetTileArchetypes().Get(layer);
  const TileVariant variant = board_.GetTileStateRef(slot).Variant;
  int reserved = 0;
  // Every round sees the reservations of the rounds before it as pending, so a tile collected
  // twice does not simply spawn double.
  for (int i = 0; i < tileCollections; ++i)
    for (const TileSpawnFromClearConfig& config : archetype.TileSpawnsFromClear)
      reserved += ProcessTileSpawnOnClear(originTileId, cell, archetype, variant, config);
  return reserved;
}

int TileSpawnFromClearsCommandBuffer::ProcessTileSpawnOnClear(TileId originTileId, CellPosition originCellPosition,
                                                              const TileArchetype& originArchetype,
                                                              TileVariant originTileVariant,
                                                              const TileSpawnFromClearConfig& config) {
  const TileArchetypes& archetypes = board_.GetTileArchetypes();
  const GameGoals& goals = board_.GetGameGoals();
  // Wide sums: a level's layers may hold any number.
  const std::int64_t spawned = std::int64_t{originTileVariant.value} + config.TileVariantOffset;
  // A sum that does not fit an int becomes 0, the empty value, instead of wrapping round to some
  // other tile.
  const CellValue targetValue{std::in_range<int>(spawned) ? static_cast<int>(spawned) : 0};
  const MechanicBlockTypes targetType = BlockTypes::GetHighestLayerBlockTypeInCellValue(targetValue.value);
  if (targetType == MechanicBlockTypes::None) {
    // A level's crate may name an apple that no kind is: it spawns nothing.
    Log::Warning("A {} of variant {} spawns {}, which is no tile", originArchetype.Type, originTileVariant.value,
                 targetValue.value);
    return 0;
  }
  const TileArchetype& target = archetypes.Get(targetType);
  int goalsLeft = goals.GetGoalsLeft(target.GoalType, originTileVariant);
  int onBoard = 0;
  if (target.HasFlags(TileFlags::TransformsOnCellPlacement)) {
    const std::int64_t offset = target.TransformOnCellPlacement.CellValueOffset;
    // Counts the tiles that will turn into the origin's variant. With origin variant 7, a variant
    // offset of 3 and a transform offset of -3, the spawned value is 10 and 10 - 3 = 7, so each
    // tile of variant 10 on the board counts as a future 7.
    if (targetValue.value + offset == originTileVariant.value)
      board_.ForEachTileOfType(target.Type, [&](TileIndex index) {
        onBoard += board_.GetTileStateRef(index).Variant.value + offset == originTileVariant.value;
      });
    goalsLeft += goals.GetGoalsLeft(originArchetype.GoalType, originTileVariant);
  }
  if (target.GoalType != JourneyGoalType::None)
    onBoard += board_.CountGoalTilesOnBoard(target.GoalType, originTileVariant);
  if (originArchetype.GoalType != JourneyGoalType::None) {
    onBoard += board_.CountGoalTilesOnBoard(originArchetype.GoalType, originTileVariant);
    goalsLeft = std::max(0, goalsLeft - 1);
  }
  const int pending = static_cast<int>(std::ranges::count(reservations_, targetValue, &Reservation::CellValueToSpawn));
  // One is taken off for the tile being cleared, which is still on the board: 3 on the board and 1
  // pending give 3. The floor covers the case where nothing was counted.
  const int countOnBoard = std::max(0, onBoard + pending - 1);
  const int stillNeeded = std::max(0, goalsLeft - countOnBoard);
  const int drawn =
      CalculateSpawnCountFromProbabilities(countOnBoard, config.MaxCountOnBoard, config.SpawnProbabilities, random_);
  // With nothing counted and the goal still open, at least one spawn is asked for, even if the
  // draw gives none.
  const int perClear = countOnBoard == 0 && goalsLeft > 0 ? 1 : config.MinSpawnPerClear;
  Log::Info("Type = {}/{}, On Board {}(Pending = {})/{}", originArchetype.GoalType, target.GoalType, countOnBoard,
            pending, goalsLeft);
  // With 5 goals left, 3 counted and a minimum of 0, a draw of 4 is cut to the 2 still needed. The
  // inner max keeps the upper bound from falling below the lower one, which std::clamp requires.
  // Without a draw the minimum stands.
  int count = drawn == -1 ? perClear : std::clamp(drawn, perClear, std::max(perClear, stillNeeded));
  if (count <= 0) return 0;

  std::vector<std::pair<CellPosition, int>> candidates;
  GetValidSpawnPositions(originCellPosition, config.PreferredRadius, config.MustBeInRadius, config.AvoidBottomRow,
                         config.AvoidDroppingTilesBeneath, candidates);
  // Too few free cells means fewer spawns, possibly none; the rest is not carried over.
  count = std::min(count, static_cast<int>(candidates.size()));
  for (int i = 0; i < count; ++i) {
    takenSpots_.push_back(candidates[i].first);
    reservations_.push_back({originTileId, candidates[i].first, targetValue});
  }
  return count;
}

int TileSpawnFromClearsCommandBuffer::CalculateSpawnCountFromProbabilities(
    int countOnBoard, int maxOnScreen, const std::optional<std::vector<Curve>>& spawnProbabilities, Random& random) {
  const float t = GetNormalizedCount(countOnBoard, maxOnScreen);
  // Returns before the random value is drawn, so a configuration without curves uses up no random
  // number here.
  if (!spawnProbabilities || spawnProbabilities->empty()) return -1;
  const float r = random.Value();
  float sum = 0;
  // Adds up the chances until they pass r. With chances 0.5 and 0.3, r = 0.6 passes at the second
  // curve and gives 2, while r = 0.9 passes neither and gives -1.
  for (int i = 0; i < std::ssize(*spawnProbabilities); ++i)
    if (r < (sum += (*spawnProbabilities)[i].Evaluate(t))) return i + 1;
  return -1;
}

void TileSpawnFromClearsCommandBuffer::GetValidSpawnPositions(CellPosition origin, int radius, bool mustBeWithinRadius,
                                                              bool avoidBottomRow, bool avoidDroppingTilesBeneath,
                                                              std::vector<std::pair<CellPosition, int>>& output) {
  const auto [width, height] = board_.GetGridDimensions();
  std::vector<CellPosition> empty;
  board_.FillWithEmptyCells({0, board_.GetTotalCells()}, empty);
  // Together with the stable sort at the end, this leaves cells of equal score in random order.
  random_.Shuffle(empty);
  for (CellPosition cell : empty) {
    if (Contains(takenSpots_, cell)) continue;
    const int distance = board_.GetCellDistance(origin, cell);
    if (distance > radius && mustBeWithinRadius) continue;
    const bool bottom = MathHelper::GetYCoordinate(width, cell) == height - 1;
    int score = 0;
    if (bottom && avoidBottomRow) {
      score = -3;
    } else if (avoidDroppingTilesBeneath && !bottom) {
      // Exists only because the bottom row is excluded above; there the index would lie outside
      // the grid.
      const CellPosition below{cell.value + width};
      if (!board_.HasTileFlagInCell(below, TileFlags::BlocksDroppingTiles))
        score = -2;
      else
        score = board_.HasTileFlagInCell(below, TileFlags::Drops) ? 0 : 1;
    }
    // Within the radius, a cell above a blocking tile that does not drop scores 1 + 1 = 2, above
    // one that drops 1, above no blocking tile -1, and an avoided bottom cell -2. Low scores are
    // still offered, so they are used when nothing better is free.
    output.emplace_back(cell, score + (distance <= radius ? 1 : 0));
  }
  std::ranges::stable_sort(output, std::greater<>(), &std::pair<CellPosition, int>::second);
}

void TileSpawnFromClearsCommandBuffer::Execute(std::vector<Result>& output) {
  DecodedTiles decoded;
  for (const Reservation& reservation : reservations_) {
    CellValueDecoder::DecodeCellValue(reservation.CellValueToSpawn, decoded);
    // One value can decode to several tiles on different layers of the cell, and each gets its own
    // id and its own result with the same origin. The cell is not tested again for being empty, so
    // it must stay free after Reserve.
    for (const DecodedTileState& tile : decoded) {
      const TileArchetype& archetype = board_.GetTileArchetypes().Get(tile.Type);
      const TileIndex slot = board_.GetTileIndex(reservation.TargetPosition, archetype.Layer);
      const TileId id = board_.ReserveTileIdForTileIndex(slot);
      board_.AddTile(reservation.TargetPosition, archetype.Layer,
                     {id, tile.Variant, tile.TileHp, tile.TileShield, archetype.MovementCooldownInMoves,
                      archetype.MovementCooldownInBanks, TileSize::Base(), tile.GroupId},
                     TileSize::Base());
      output.push_back({reservation.OriginTileId, slot});
    }
  }
  reservations_.clear();
  takenSpots_.clear();
}

}  // namespace Kestrel::Layered
