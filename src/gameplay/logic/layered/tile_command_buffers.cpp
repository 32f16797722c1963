/*
 * Records tile moves and tile spawns against an unchanged board and applies each batch in one
 * pass. Moves keep a copy of the tile's state, so that Execute can empty the source slots before
 * it fills the destinations. For spawns, Reserve works out how many tiles a clear yields and picks
 * their cells, while Execute decodes the reserved cell values and adds the tiles. Reservations
 * made earlier in the batch count in later ones, both as tiles on the board and as occupied cells,
 * so the order of the Reserve calls affects the result.
 */
#include "gameplay/logic/layered/tile_command_buffers.h"

#include "gameplay/classic/block_types.h"
#include "gameplay/logic/layered/cell_value_codec.h"

namespace Kestrel::Layered {

// The state is copied now and written back by Execute, so a change made to the tile in between
// would be lost.
void TileMovementCommandBuffer::MoveTileTo(TileLayer layer, CellPosition source, CellPosition destination) {
  const TileState state = board_.GetTileStateCopy(board_.GetTileIndex(source, layer));
  commands_.push_back({layer, source, destination, state});
}

void TileMovementCommandBuffer::MoveAllTilesInCellTo(CellPosition source, CellPosition destination) {
  for (const TileLayer layer : board_.EnumerateTileLayersInCell(source)) MoveTileTo(layer, source, destination);
}

void TileMovementCommandBuffer::Execute(std::vector<Moved>* infoOutput) {
  // To swap cells 3 and 4 on one layer, both tiles must be gone before either is added. Done one
  // move at a time, the second delete would remove the tile that the first move had just put down.
  for (const MoveCommand& command : commands_)
    board_.DeleteTile(board_.GetTileIndex(command.Source, command.Layer), command.TileState.Size);
  for (const MoveCommand& command : commands_) {
    board_.AddTile(command.Destination, command.Layer, command.TileState, command.TileState.Size);
    const TileIndex destination = board_.GetTileIndex(command.Destination, command.Layer);
    // The id must follow the tile to its new slot, because lookups by id, such as those in
    // SanityCheck and Reserve, would otherwise end at the old one.
    board_.UpdateTileIdLookup(command.TileState.Id, destination);
    if (infoOutput)
      infoOutput->push_back({command.TileState.Id, board_.GetTileIndex(command.Source, command.Layer), destination});
  }
  commands_.clear();
}

// Goes through the recorded moves, so it has something to compare only until Execute empties the
// list.
void TileMovementCommandBuffer::SanityCheck() const {
  for (const MoveCommand& command : commands_) {
    const TileIndex index = board_.GetTileIndex(command.TileState.Id);
    const CellPosition cell = board_.GetCellPosition(index);
    if (!board_.IsTilePresent(cell, TileLayerMask::Of(board_.GetLayer(index))))
      Log::Error("Didn't find expected tile id {} at cell position {}!", command.TileState.Id.value, cell.value);
    else if (board_.GetTileStateRef(index) != command.TileState)
      Log::Error("Tile state for tile id {} at cell position {} did not match the expected value!",
                 command.TileState.Id.value, cell.value);
  }
}

// The origin must still be on the board, since its cell, layer and variant are read through its
// id. Every collection applies every rule: 2 collections with 3 rules make 6 passes, each seeing
// what the earlier ones reserved. The sum can be 0 when no cell is free.
int TileSpawnFromClearsCommandBuffer::Reserve(TileId originTileId, int tileCollections) {
  const TileIndex index = board_.GetTileIndex(originTileId);
  const auto [cell, layer] = board_.GetCellPositionAndLayer(index);
  const TileArchetype& archetype = board_.GetTileArchetypes().Get(layer);
  const TileVariant variant = board_.GetTileStateRef(index).Variant;
  int reserved = 0;
  for (int k = 0; k < tileCollections; ++k)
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
  const CellValue target{originTileVariant.value + config.TileVariantOffset};
  const TileArchetype& targetArchetype = archetypes.Get(BlockTypes::GetHighestLayerBlockTypeInCellValue(target.value));

  // Goals are looked up under the origin's variant, not under the variant of the tile to be
  // spawned.
  int goalsLeft = goals.GetGoalsLeft(targetArchetype.GoalType, originTileVariant);
  int onBoard = 0;
  if (targetArchetype.HasFlags(TileFlags::TransformsOnCellPlacement)) {
    const int offset = targetArchetype.TransformOnCellPlacement.CellValueOffset;
    // The spawned tile grows into the origin's kind, as vines grow into flowers.
    if (target.value + offset == originTileVariant.value)
      board_.ForEachTileOfType(targetArchetype.Type, [&](TileIndex slot) {
        // Adds 1 only for a tile that will turn into the origin's variant; others of the same type
        // grow into something else.
        onBoard += board_.GetTileStateRef(slot).Variant.value + offset == originTileVariant.value;
      });
    // A tile that grows into the origin's kind can later serve the origin's goal too, so both
    // goals are added up.
    goalsLeft += goals.GetGoalsLeft(originArchetype.GoalType, originTileVariant);
  }
  if (targetArchetype.GoalType != JourneyGoalType::None)
    onBoard += board_.CountGoalTilesOnBoard(targetArchetype.GoalType, originTileVariant);
  if (originArchetype.GoalType != JourneyGoalType::None) {
    onBoard += board_.CountGoalTilesOnBoard(originArchetype.GoalType, originTileVariant);
    // The clear in progress meets one of the origin's goals itself.
    goalsLeft = std::max(0, goalsLeft - 1);
  }
  // Reserved tiles are not on the board yet. Leaving them out would let several clears in one
  // batch each fill the same need.
  const int pending = static_cast<int>(std::ranges::count(reservations_, target, &Reservation::CellValueToSpawn));
  // For an origin with a goal, the one taken off is the origin, which is still on the board while
  // its clear is worked out.
  const int countOnBoard = std::max(0, onBoard + pending - 1);
  const int stillNeeded = std::max(0, goalsLeft - countOnBoard);
  const int drawn =
      CalculateSpawnCountFromProbabilities(countOnBoard, config.MaxCountOnBoard, config.SpawnProbabilities);
  // With nothing left on the board and goals still open, one spawn is asked for even if the curves
  // draw none, so that the goal can still be reached.
  const int perClear = countOnBoard == 0 && goalsLeft > 0 ? 1 : config.MinSpawnPerClear;
  Log::Info("Type = {}/{}, On Board {}(Pending = {})/{}", originArchetype.GoalType, targetArchetype.GoalType,
            countOnBoard, pending, goalsLeft);
  // With 4 goals left and 3 tiles counted, 1 is still needed, so a draw of 2 with a minimum of 0
  // gives 1. The inner max keeps the upper bound from falling below the lower, which std::clamp
  // requires.
  int count = drawn == -1 ? perClear : std::clamp(drawn, perClear, std::max(perClear, stillNeeded));
  if (count == 0) return 0;

  std::vector<std::pair<CellPosition, int>> candidates;
  GetValidSpawnPositions(originCellPosition, config.PreferredRadius, config.MustBeInRadius, config.AvoidBottomRow,
                         config.AvoidDroppingTilesBeneath, candidates);
  // The board may have fewer suitable cells than tiles wanted; the rest are dropped and not made
  // up for later.
  count = std::min(count, static_cast<int>(candidates.size()));
  for (int k = 0; k < count; ++k) {
    takenSpots_.push_back(candidates[k].first);
    reservations_.push_back({originTileId, candidates[k].first, target});
  }
  return count;
}

int TileSpawnFromClearsCommandBuffer::CalculateSpawnCountFromProbabilities(
    int countOnBoard, int maxOnScreen, const std::optional<std::vector<Curve>>& spawnProbabilities) {
  const float t = GetNormalizedCount(countOnBoard, maxOnScreen);
  if (!spawnProbabilities || spawnProbabilities->empty()) return -1;
  const float draw = Random::Shared().Value();
  float sum = 0;
  for (int i = 0; i < std::ssize(*spawnProbabilities); ++i) {
    sum += (*spawnProbabilities)[i].Evaluate(t);
    if (draw < sum) return i + 1;
  }
  return -1;
}

void TileSpawnFromClearsCommandBuffer::GetValidSpawnPositions(CellPosition originPosition, int radius,
                                                              bool mustBeWithinRadius, bool avoidBottomRow,
                                                              bool avoidDroppingTilesBeneath,
                                                              std::vector<std::pair<CellPosition, int>>& output) {
  const auto [width, height] = board_.GetGridDimensions();
  std::vector<CellPosition> empty;
  board_.FillWithEmptyCells({0, board_.GetTotalCells()}, empty);
  // Settles the choice among cells of equal score, which the sort below does not rank.
  Random().Shuffle(empty);
  for (const CellPosition cell : empty) {
    if (Contains(takenSpots_, cell)) continue;
    const int distance = board_.GetCellDistance(originPosition, cell);
    // Only this test and the one for taken spots rule a cell out. The scores merely rank the rest,
    // so an avoided cell is still used when nothing better is free.
    if (distance > radius && mustBeWithinRadius) continue;
    const bool bottomRow = MathHelper::GetYCoordinate(width, cell) == height - 1;
    int score = 0;
    if (bottomRow && avoidBottomRow) {
      score = -3;
    } else if (avoidDroppingTilesBeneath && !bottomRow) {
      // One row down is one board width further on. The bottom row is kept out of this branch
      // because its cell below would lie off the board.
      const CellPosition below{cell.value + width};
      if (!board_.HasTileFlagInCell(below, TileFlags::BlocksDroppingTiles))
        score = -2;
      else
        score = board_.HasTileFlagInCell(below, TileFlags::Drops) ? 0 : 1;
    }
    // Under both avoid rules, a cell in the radius above a resting tile scores 2, one above a tile
    // that itself drops 1, and one above a gap -1. A bottom cell in the radius scores -2.
    output.emplace_back(cell, distance <= radius ? score + 1 : score);
  }
  std::ranges::sort(output, std::greater{}, &std::pair<CellPosition, int>::second);
}

void TileSpawnFromClearsCommandBuffer::Execute(std::vector<Result>& output) {
  const TileArchetypes& archetypes = board_.GetTileArchetypes();
  DecodedTiles decoded;
  for (const Reservation& reservation : reservations_) {
    CellValueDecoder::DecodeCellValue(reservation.CellValueToSpawn, decoded);
    // One cell value can decode into tiles on several layers. Each gets its own id and its own
    // result, so there may be more results than reservations.
    for (const DecodedTileState& tile : decoded) {
      const TileArchetype& archetype = archetypes.Get(tile.Type);
      const TileIndex slot = board_.GetTileIndex(reservation.TargetPosition, archetype.Layer);
      const TileId id = board_.ReserveTileIdForTileIndex(slot);
      board_.AddTile(reservation.TargetPosition, archetype.Layer,
                     {id, tile.Variant, tile.TileHp, tile.TileShield, archetype.MovementCooldownInMoves,
                      archetype.MovementCooldownInBanks, TileSize::Base(), tile.GroupId},
                     TileSize::Base());
      output.push_back({reservation.OriginTileId, slot});
    }
  }
  // takenSpots_ keeps its cells, so a later Reserve on the same buffer still passes them over.
  reservations_.clear();
}

}  // namespace Kestrel::Layered
