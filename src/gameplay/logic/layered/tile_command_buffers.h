// Changes of one move that must not see each other half done are collected first and applied together: the tiles a
// power-up or the butterflies' flights move (which may swap cells), and the tiles that clearing flowers and apple
// crates spawn (never two on one cell, never one counted twice against a goal). A buffer lives for one batch.
#pragma once

#include "gameplay/logic/layered/board_facade.h"

namespace Kestrel::Layered {

class TileMovementCommandBuffer {
 public:
  struct MoveCommand {
    TileLayer Layer;
    CellPosition Source, Destination;
    TileState TileState;  // As it was when the move was recorded.
  };
  struct Moved {
    Layered::TileId TileId;
    TileIndex OldTileIndex, NewTileIndex;
  };

  explicit TileMovementCommandBuffer(BoardFacade& board) : board_(board) {}

  void MoveTileTo(TileLayer layer, CellPosition source, CellPosition destination);
  // One move per layer present in the cell, lowest first.
  void MoveAllTilesInCellTo(CellPosition source, CellPosition destination);
  // Lifts every tile before putting any down, so that moves may swap or chain. Destinations on one layer must differ.
  void Execute(std::vector<Moved>* infoOutput = nullptr);
  // Logs each recorded tile that is missing or differs from what was recorded.
  void SanityCheck() const;

 private:
  BoardFacade& board_;
  std::vector<MoveCommand> commands_;
};

class TileSpawnFromClearsCommandBuffer {
 public:
  struct Reservation {
    TileId OriginTileId;
    CellPosition TargetPosition;
    CellValue CellValueToSpawn;
  };
  struct Result {
    TileId OriginTileId;
    TileIndex NewTileIndex;
  };

  explicit TileSpawnFromClearsCommandBuffer(BoardFacade& board) : board_(board) {}

  // How many tiles a tile being cleared spawns for that many collections; they are reserved on free cells.
  int Reserve(TileId originTileId, int tileCollections);
  int ProcessTileSpawnOnClear(TileId originTileId, CellPosition originCellPosition,
                              const TileArchetype& originArchetype, TileVariant originTileVariant,
                              const TileSpawnFromClearConfig& config);
  // -1 when no curve gives a count.
  static int CalculateSpawnCountFromProbabilities(int countOnBoard, int maxOnScreen,
                                                  const std::optional<std::vector<Curve>>& spawnProbabilities);
  // The free cells with their scores, best first.
  void GetValidSpawnPositions(CellPosition originPosition, int radius, bool mustBeWithinRadius, bool avoidBottomRow,
                              bool avoidDroppingTilesBeneath, std::vector<std::pair<CellPosition, int>>& output);
  static float GetNormalizedCount(int currentCount, int maxCount) {
    return maxCount < 1 ? 0 : std::clamp(static_cast<float>(currentCount) / static_cast<float>(maxCount), 0.0f, 1.0f);
  }
  // Creates the reserved tiles.
  void Execute(std::vector<Result>& output);
  std::span<const Reservation> GetReservations() const { return reservations_; }

 private:
  BoardFacade& board_;
  std::vector<CellPosition> takenSpots_;
  std::vector<Reservation> reservations_;
};

}  // namespace Kestrel::Layered
