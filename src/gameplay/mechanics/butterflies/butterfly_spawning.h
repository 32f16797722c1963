// Where butterflies land on the classic board, and how many enter. They land only on blocks of colours 1 to 7 that no
// curtain covers (a box over the block is no bar), each on a cell of its own: the free cells form one shuffled queue
// for a move, from which new butterflies and hopping ones take their cells in turn. The rules read and write only the
// board's values; whatever shows a butterfly reports it here while it lives, so that the counts by kind steer how many
// more enter and of which kinds.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

class GridCtrl;

struct ButterflySpawn {
  int kind = 0;
  Cell cell;
};

class ButterflySpawning {
 public:
  explicit ButterflySpawning(Random& random = Random::Shared()) : random_(random) {}

  // Rebuilds the queue from the board, row by row, then shuffled.
  void SetFreeTargetCells(const GridCtrl& grid);
  // Takes the next free cell off the queue.
  std::optional<Cell> GetNewTarget();
  int FreeTargetCellsCount() const { return std::ssize(freeTargetCells_); }
  bool TargetCellsAreAvailable() const { return !freeTargetCells_.empty(); }

  void IncrementButterflySpawnCount(int kind) { ++spawned_[kind]; }
  void DecrementButterflySpawnCount(int kind);
  int GetTotalSpawnedCount() const;
  int GetSpawnedCountForType(int kind) const;

  // The live butterflies as a share of the most there should be, where the spawn curves are read.
  float GetNormalizedButterflyCount() const;
  // One draw on the settings' curves: how many enter, or -1 for none.
  int GetSpawnCount();
  // The kinds of the current targets that still want butterflies, in the targets' order: with the settings'
  // "noMoreButterfliesThanGoal", while fewer of the kind live than are still missing; else until it is met.
  std::vector<int> AvailableKinds() const;

  // A new level's first butterflies, written into the board, one kind after another from a drawn target: none for a
  // continued game, or a board that already has butterflies. Rebuilds the queue first.
  void SpawnInitialButterflies(GridCtrl& grid);
  // After a placed shape, while the app is in the state "game": the butterflies that enter and the cells they fly to,
  // counted as live. Rebuilds the queue first.
  std::vector<ButterflySpawn> SpawnAfterMove(const GridCtrl& grid);

 private:
  Random& random_;
  std::deque<Cell> freeTargetCells_;
  std::map<int, int> spawned_;
};

// A board without a butterfly layer carries the kind in the base value, above the block's colour.
struct SetButterflyCellValueCmd {
  static void Execute(GridCtrl& grid, int kind, int row, int col);
};
struct ResetButterflyCellValueCmd {
  static void Execute(GridCtrl& grid, int kind, int row, int col);
};

}  // namespace Kestrel
