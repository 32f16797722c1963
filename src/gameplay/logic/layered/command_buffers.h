// Changes of a move that touch many tiles which must not see each other half done. Moves are recorded first and
// applied together, every tile lifted before any is put down, so tiles may swap cells or follow each other in a chain.
// Spawns from clears are reserved while a step's clears are processed, each on its own empty cell and counted against
// the goals, and created together later in the same step.
// It offers the movement buffer's check of its commands against the board (SanityCheck); no system of this game calls
// it.
#pragma once

#include "gameplay/logic/layered/board_facade.h"

namespace Kestrel::Layered {

class TileMovementCommandBuffer {
 public:
  struct MoveCommand {
    TileLayer Layer;
    CellPosition Source, Destination;
    Layered::TileState TileState;  // As it was when recorded.
  };
  struct MoveInfo {
    Layered::TileId TileId;
    TileIndex From, To;

    bool operator==(const MoveInfo&) const = default;
  };

  explicit TileMovementCommandBuffer(BoardFacade& board) : board_(board) {}

  void MoveTileTo(TileLayer layer, CellPosition source, CellPosition destination);
  // Every layer of the cell, lowest first.
  void MoveAllTilesInCellTo(CellPosition source, CellPosition destination);
  // Two commands may not share a destination on one layer.
  void Execute(std::vector<MoveInfo>* infoOutput = nullptr);
  // Logs each recorded tile that is missing or changed.
  void SanityCheck() const;

 private:
  BoardFacade& board_;
  std::vector<MoveCommand> commands_;
};

class TileSpawnFromClearsCommandBuffer {
 public:
  struct Reservation {
    TileId OriginTileId;  // The cleared tile that spawns.
    CellPosition TargetPosition;
    CellValue CellValueToSpawn;
  };
  struct Result {
    TileId OriginTileId;
    TileIndex NewTileIndex;

    bool operator==(const Result&) const = default;
  };

  TileSpawnFromClearsCommandBuffer(BoardFacade& board, Random& random) : board_(board), random_(random) {}

  // For a tile still on the board that is being cleared after `tileCollections` collections; answers how many.
  int Reserve(TileId originTileId, int tileCollections);
  int ProcessTileSpawnOnClear(TileId originTileId, CellPosition originCellPosition,
                              const TileArchetype& originArchetype, TileVariant originTileVariant,
                              const TileSpawnFromClearConfig& config);
  // Curve i gives the chance of i + 1 spawns; -1 for no count drawn.
  static int CalculateSpawnCountFromProbabilities(int countOnBoard, int maxOnScreen,
                                                  const std::optional<std::vector<Curve>>& spawnProbabilities,
                                                  Random& random);
  // Free cells with their scores, best first.
  void GetValidSpawnPositions(CellPosition origin, int radius, bool mustBeWithinRadius, bool avoidBottomRow,
                              bool avoidDroppingTilesBeneath, std::vector<std::pair<CellPosition, int>>& output);
  static float GetNormalizedCount(int currentCount, int maxCount) {
    return maxCount < 1 ? 0 : std::clamp(static_cast<float>(currentCount) / static_cast<float>(maxCount), 0.f, 1.f);
  }
  void Execute(std::vector<Result>& output);
  std::span<const Reservation> Reservations() const { return reservations_; }

 private:
  BoardFacade& board_;
  Random& random_;
  std::vector<CellPosition> takenSpots_;
  std::vector<Reservation> reservations_;
};

}  // namespace Kestrel::Layered
