/*
 * Queues a list of cell moves in the board's movement buffer, executes them in one go and reports
 * what moved in a single message.
 */
#include "gameplay/logic/layered/systems/powerup_system.h"

#include "gameplay/logic/layered/command_buffers.h"

namespace Kestrel::Layered {

void PowerupSystem::ProcessMovementBasedPowerupFull(bool isShuffle,
                                                    std::span<const CellPositionChangedDataModel> movements) {
  Layered::BoardFacade& board = BoardFacade();
  const int width = GameState().Width;
  TileMovementCommandBuffer buffer = board.GetTileMovementCommandBuffer();
  // Positions hold the row in x and the column in y, and GetCellPosition takes the column first,
  // hence y before x.
  for (const CellPositionChangedDataModel& movement : movements)
    buffer.MoveAllTilesInCellTo(
        MathHelper::GetCellPosition(width, movement.originalPosition.y, movement.originalPosition.x),
        MathHelper::GetCellPosition(width, movement.currentPosition.y, movement.currentPosition.x));
  std::vector<TileMovementCommandBuffer::MoveInfo> moved;
  buffer.Execute(&moved);
  if (moved.empty()) return;
  std::vector<TileMovementData> data;
  // From and To are tile indices, which differ by layer, so they are reduced to cells.
  for (const auto& move : moved)
    data.push_back({move.TileId, board.GetCellPosition(move.From), board.GetCellPosition(move.To)});
  Send(Messages::UseMovementPowerup{isShuffle, MessageArena().RentFor(data)});
}

}  // namespace Kestrel::Layered
