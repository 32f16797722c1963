/*
 * Picks cells and kinds for new butterflies and writes kinds into the board's values. Both
 * spawning paths rebuild the shuffled queue of landing cells, roll a count from the share of live
 * butterflies and take one cell for each butterfly. At the start of a level the kinds go straight
 * into the grid and the counts by kind stay as they are. After a move the grid stays as it is, the
 * counts go up, and the spawns are returned for the caller to carry out.
 */
#include "gameplay/mechanics/butterflies/butterfly_spawning.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/spawn_counts.h"
#include "shared/data/mechanic_configs.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;

// A value above 0 in the butterfly layer takes the place of the block's value in the test, so a
// cell with a butterfly is judged by the butterfly's kind.
bool IsLandingCell(const GridTileUiCtrl& tile) {
  if (tile.GetMechanicCellValue(Curtain) != 0) return false;
  const int butterfly = tile.GetMechanicCellValue(Butterfly);
  return BlockTypes::IsBetween(BlockTypes::GetUnderlyingBoxCell(butterfly > 0 ? butterfly : tile.CellValue()), 1, 7);
}

bool HasButterflies(const GridCtrl& grid) {
  const std::vector<int>* layer = grid.GetGridDataLayerForMechanic(Butterfly);
  return layer && std::ranges::any_of(*layer, [](int value) { return value > 0; });
}

}  // namespace

void ButterflySpawning::SetFreeTargetCells(const GridCtrl& grid) {
  std::vector<Cell> cells;
  for (int row = 0; row < kBoardSize; ++row)
    for (int col = 0; col < kBoardSize; ++col)
      if (const GridTileUiCtrl* tile = grid.GetGridTileUiCtrlForPosition(row, col); tile && IsLandingCell(*tile))
        cells.push_back({row, col, tile->CellValue()});
  random_.Shuffle(cells);
  // Replaces the whole queue, so cells left over from an earlier move are dropped.
  freeTargetCells_.assign(cells.begin(), cells.end());
}

std::optional<Cell> ButterflySpawning::GetNewTarget() {
  if (freeTargetCells_.empty()) return std::nullopt;
  const Cell cell = freeTargetCells_.front();
  freeTargetCells_.pop_front();
  return cell;
}

void ButterflySpawning::DecrementButterflySpawnCount(int kind) {
  // Stops at 0, so a decrement without a matching increment cannot make the total, and with it the
  // share read on the curves, negative.
  if (const auto found = spawned_.find(kind); found != spawned_.end() && found->second > 0) --found->second;
}

int ButterflySpawning::GetTotalSpawnedCount() const {
  int total = 0;
  for (const auto& [kind, count] : spawned_) total += count;
  return total;
}

int ButterflySpawning::GetSpawnedCountForType(int kind) const {
  const auto found = spawned_.find(kind);
  return found == spawned_.end() ? 0 : found->second;
}

float ButterflySpawning::GetNormalizedButterflyCount() const {
  return ShareOfMost(GetTotalSpawnedCount(), ButterflyState::MaxButterfliesOnScreen());
}

int ButterflySpawning::GetSpawnCount() {
  // A result of -1 needs no check in the callers, as their loops then run zero times.
  return RollCountFromCurves(ButterflyState::ButterflyConfig()->probabilities, GetNormalizedButterflyCount(), random_);
}

std::vector<int> ButterflySpawning::AvailableKinds() const {
  const bool noMoreThanGoal = ButterflyState::NoMoreButterfliesThanGoal();
  std::vector<int> kinds;
  for (const auto& target : ButterflyState::GetButterflyTargets()) {
    if (!target || !target->butterfly) continue;
    const int kind = target->butterfly->imageLutIdx, missing = target->targetCount - target->CollectedCount;
    // With a target of 10 and 7 collected, 3 are missing. Under the goal limit the kind is offered
    // while 0, 1 or 2 of it live, and no longer at 3; without the limit it is offered however many
    // live, until missing falls to 0.
    if (noMoreThanGoal ? GetSpawnedCountForType(kind) < missing : missing > 0) kinds.push_back(kind);
  }
  return kinds;
}

void ButterflySpawning::SpawnInitialButterflies(GridCtrl& grid) {
  // Stands before the early return, so that a continued game also leaves here with a filled queue.
  SetFreeTargetCells(grid);
  const auto& targets = ButterflyState::GetButterflyTargets();
  if (targets.empty() || GameStates::Get().GameStartType == GameStartTypes::Continue || HasButterflies(grid)) return;
  const int count = GetSpawnCount();
  int next = random_.Next(std::ssize(targets));
  for (int i = 0; i < count; ++i) {
    const auto& target = targets[next];
    if (!target || !target->butterfly) continue;
    const std::optional<Cell> cell = GetNewTarget();
    if (!cell) continue;
    SetButterflyCellValueCmd::Execute(grid, target->butterfly->imageLutIdx, cell->RowIdx, cell->ColIdx);
    // Moves on only after a butterfly was placed, and wraps round: with three targets and a drawn
    // start of 2, the order is 2, 0, 1.
    next = (next + 1) % std::ssize(targets);
  }
}

std::vector<ButterflySpawn> ButterflySpawning::SpawnAfterMove(const GridCtrl& grid) {
  if (AppState::GetState(AppState::DefaultContent) != "game") return {};
  SetFreeTargetCells(grid);
  std::vector<ButterflySpawn> spawns;
  for (int i = 0, count = GetSpawnCount(); i < count; ++i) {
    // Asked anew for each butterfly, because the increment below changes the answer: under the
    // goal limit, a kind with 2 missing and 1 live drops out once this loop has added one more.
    const std::vector<int> kinds = AvailableKinds();
    if (kinds.empty()) continue;
    const int kind = random_.Pick(kinds);
    const std::optional<Cell> cell = GetNewTarget();
    if (!cell) continue;
    // Counted only when a cell was found, so a full board does not raise the number of live
    // butterflies.
    IncrementButterflySpawnCount(kind);
    spawns.push_back({kind, *cell});
  }
  return spawns;
}

void SetButterflyCellValueCmd::Execute(GridCtrl& grid, int kind, int row, int col) {
  GridTileUiCtrl* tile = grid.GetGridTileUiCtrlForPosition(row, col);
  if (!tile) return;
  // Kind 150 on a block of colour 3 makes the base value 153. With a butterfly layer the base
  // value keeps the block alone.
  if (!grid.HasLayerForMechanic(Butterfly)) tile->SetCellValue(kind + tile->CellValue());
  grid.SetCellValueForMechanicType(Butterfly, row, col, kind);
}

void ResetButterflyCellValueCmd::Execute(GridCtrl& grid, int kind, int row, int col) {
  GridTileUiCtrl* tile = grid.GetGridTileUiCtrlForPosition(row, col);
  if (!tile || tile->CellValue() == 0) return;
  // Undoes either way of storing: a base value of 153 goes back to 3 for kind 150, while a base
  // value of 3 is too small to contain the kind, so the layer's cell is cleared instead.
  if (tile->CellValue() >= kind)
    tile->SetCellValue(tile->CellValue() - kind);
  else
    grid.SetCellValueForMechanicType(Butterfly, row, col, 0);
}

}  // namespace Kestrel
