/*
 * Runs the life of vines and flowers on the classic board, from a covered vine to a counted flower
 * to new vines. A collection is counted at once in the static goal state, while growing and
 * planting run as coroutines one frame after their cause, when the board has settled. Planting
 * writes vine values into the layer and notes the tiles under the collected flower's board index;
 * the seeds later take that note and bring up the views. The layers hold the truth, so counts and
 * target lookups read them afresh and never ask the views.
 */
#include "gameplay/mechanics/flowers/flowers.h"

#include "gameplay/classic/cell_movement.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/mechanics/flowers/flower_views.h"
#include "gameplay/mechanics/spawn_curves.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;
using BlockTypes::VineToFlowerOffset;

GridCtrl* Board() { return Scenes::Get().Find<GridCtrl>(); }

int LayerValueAt(MechanicBlockTypes layer, const Cell& cell) {
  const GridCtrl* board = Board();
  return board ? board->GetValueOfCellForMechanicType(layer, cell.RowIdx, cell.ColIdx) : 0;
}

// A kind is the flower's value in the flower layer, and 0 means none, for a null target as for one
// without a flower. Callers have to keep 0 away from comparisons with layer values, since empty
// cells hold 0 too.
int FlowerKindOf(const FlowerTargetRTO* target) { return target && target->flower ? target->flower->imageLutIdx : 0; }

int CountOf(const GridCtrl& board, MechanicBlockTypes layer, auto matches) {
  const std::vector<int>* values = board.GetGridDataLayerForMechanic(layer);
  return values ? std::ranges::count_if(*values, matches) : 0;
}

// Takes negative amounts as well, which is how a restored save can lower a count. With 4 of 5
// collected, adding 3 gives 5. The inner max keeps the upper bound from falling below 0, as
// std::clamp is undefined when its bounds cross.
void AddCollected(FlowerTargetRTO& target, int amount) {
  target.CollectedCount = std::clamp(target.CollectedCount + amount, 0, std::max(target.targetCount, 0));
}

}  // namespace

void FlowerState::SetMultiFlowerTargets(FlowerTargets targets) {
  Get().goalTargets_ = std::move(targets);
  // An empty list would total 0 of 0 and pass for a finished goal, hence the guard.
  if (!GoalTargets().empty()) CheckIfAllCollected();
}

// Call this while the cell's value is still in its layer: the target is looked up from there, and
// a cleared cell would count for nothing. The tile hears that its Flower was cleared even if no
// target wants that kind.
void FlowerState::SetFlowerCollected(Cell& cell) {
  if (GoalTargets().empty()) return;
  if (GridTileUiCtrl* tile = GetGridTileUiFromCellQry::Execute(cell)) tile->MechanicCleared.Raise(Flower);
  const auto target = GetFlowerTargetFromCellQry::Execute(cell);
  if (!target) return;
  // Raised before the count goes up. The spawner only notes the flower here and plants a frame
  // later, by which time the count includes it.
  FlowerEvents::Get().FlowerCollected.Raise(target, cell);
  cell.hasBeenCollected = true;
  AddCollected(*target, 1);
  CheckIfAllCollected();
}

void FlowerState::SetFlowerCollected(int variant, int amount) {
  const auto target = GetFlowerTargetFromCellQry::Execute(variant, GoalTargets());
  if (!target) return;
  AddCollected(*target, amount);
  CheckIfAllCollected();
}

void FlowerState::CheckIfAllCollected() {
  // Summed in 64 bits, so that large targets can't overflow. Since each count stops at its own
  // target, a surplus of one kind can't hide a lack of another: 5 of 5 and 2 of 3 make 7 of 8, not
  // yet done.
  std::int64_t collected = 0, wanted = 0;
  for (const auto& target : GoalTargets()) {
    if (!target) continue;
    collected += target->CollectedCount;
    wanted += target->targetCount;
  }
  // The flag is set only once the sum is reached, because the comparison on the left ends the test
  // first. From then on later calls return here until ResetValues clears the flag.
  if (collected < wanted || std::exchange(Get().didTriggerCompleted_, true)) return;
  FlowerEvents::Get().AllFlowersCollected.Raise();
}

void FlowerState::ResetValues() {
  Get().didTriggerCompleted_ = false;
  for (const auto& target : GoalTargets())
    if (target) target->CollectedCount = 0;
}

std::optional<FlowerGoalsStateDTO> FlowerState::GetGoalProgress() {
  if (GoalTargets().empty()) return std::nullopt;
  FlowerGoalsStateDTO saved{.flowers = std::vector<FlowerGoalStateDTO>()};
  // A target without a flower has no guid to be found by again, so it is left out.
  for (const auto& target : GoalTargets())
    if (target && target->flower) saved.flowers->push_back({target->flower->guid, target->CollectedCount});
  return saved;
}

void FlowerState::SetGoalProgress(const std::optional<FlowerGoalsStateDTO>& saved) {
  if (!saved || !saved->flowers || GoalTargets().empty()) return;
  // The saved amount replaces the current count by adding the difference: 3 saved over 1 present
  // adds 2. An entry whose guid matches no target is passed over.
  for (const FlowerGoalStateDTO& entry : *saved->flowers) {
    const auto found = std::ranges::find_if(GoalTargets(), [&](const auto& target) {
      return target && target->flower && target->flower->guid == entry.guid;
    });
    // A saved count above the target would keep it from ever being met again.
    if (found != GoalTargets().end()) AddCollected(**found, entry.amountCollected - (*found)->CollectedCount);
  }
  // A save with the goal already met raises the all-collected event here, unless it was raised
  // before.
  CheckIfAllCollected();
}

void AddFlowerCollectedCmd::Execute(Cell& cell, int amount) {
  for (int i = 0; i < amount; ++i) FlowerState::SetFlowerCollected(cell);
}

int GetFlowerCellValueFromCellQry::Execute(const Cell& cell) { return LayerValueAt(Flower, cell); }
int GetVineCellValueFromCellQry::Execute(const Cell& cell) { return LayerValueAt(Vine, cell); }

std::shared_ptr<FlowerTargetRTO> GetFlowerTargetFromCellQry::Execute(const Cell& cell) {
  const int flower = GetFlowerCellValueFromCellQry::Execute(cell), vine = GetVineCellValueFromCellQry::Execute(cell);
  // The flower wins where a cell has both. A vine is looked up as the flower it would become, so
  // 203 searches for 213.
  const int kind = flower >= 1 ? flower : vine >= 1 ? vine + VineToFlowerOffset : 0;
  // Kind 0 must not reach the search, where it would match an empty slot or a target without a
  // flower.
  return kind ? Execute(kind, FlowerState::GoalTargets()) : nullptr;
}

std::shared_ptr<FlowerTargetRTO> GetFlowerTargetFromCellQry::Execute(int variant, const FlowerTargets& targets) {
  const auto found =
      std::ranges::find_if(targets, [variant](const auto& target) { return FlowerKindOf(target.get()) == variant; });
  return found == targets.end() ? nullptr : *found;
}

std::shared_ptr<FlowerTargetRTO> GetFlowerTargetFromIdQry::Execute(std::string_view guid) {
  for (const auto& target : FlowerState::GoalTargets())
    if (target && target->flower && EqualsIgnoreCase(target->flower->guid, guid)) return target;
  return nullptr;
}

int GetNumVinesAndFlowersOnGridQry::Execute() {
  const GridCtrl* board = Board();
  const auto present = [](int value) { return value > 0; };
  return board ? CountOf(*board, Vine, present) + CountOf(*board, Flower, present) : 0;
}

int GetNumVinesAndFlowersOnGridForTargetQry::Execute(const FlowerTargetRTO* target) {
  const GridCtrl* board = Board();
  const int kind = FlowerKindOf(target);
  // Without a kind the flower count below would match the zeros of all cells that have no flower.
  if (!board || !kind) return 0;
  return CountOf(*board, Vine, [kind](int value) { return value == kind - VineToFlowerOffset; }) +
         CountOf(*board, Flower, [kind](int value) { return value == kind; });
}

int GetVineSpawnCountFromProbabilitiesQry::Execute(int currentCount) {
  // The count is set against maxOnScreen before the roll, so the curves work on a share of the
  // permitted number and not on the number itself.
  const auto config = GetJourneyFlowerConfigQry::Execute();
  return RollCountFromCurves(config->vineSpawnProbabilities, NormalizedCount(currentCount, config->maxOnScreen), -1);
}

// Spawn heeds isEnabled, but growing and planting do not, so the layers keep changing where no
// views are shown.
bool FlowerSpawnCtrl::CheckEnabled() const {
  return GetJourneyFlowerConfigQry::Execute()->enabled && GameStates::Get().GameMode() == GameModes::Journey;
}

// The seed targets of a flower exist only from the frame after FlowerCollected.
// FlowerIndicatorSpawned has to come later than that, or ThrowSeeds finds no entry and the new
// vines get no views from it.
void FlowerSpawnCtrl::OnEnable() {
  Listen(this, GameEvents::Get().OnShapePlaced, &FlowerSpawnCtrl::OnShapePlaced);
  Listen(this, FlowerEvents::Get().FlowerCollected, &FlowerSpawnCtrl::OnFlowerCollected);
  Listen(this, FlowerEvents::Get().FlowerIndicatorSpawned, &FlowerSpawnCtrl::ThrowSeeds);
}

void FlowerSpawnCtrl::Init(Node& parentContainer) {
  BaseSpecialMechanicSpawnCtrl::Init(parentContainer);
  // The list is emptied before the views are destroyed, so a Forget call made on the way out can't
  // erase from the list being walked.
  for (const auto& flower : std::exchange(spawnedFlowers, {}))
    if (flower) flower->GetNode().Destroy();
  for (const auto& vine : std::exchange(spawnedVines, {}))
    if (vine) vine->GetNode().Destroy();
  // Views made from now on count as part of the loaded board and are shown without a delay, until
  // a shape is placed.
  firstMoveMade_ = false;
}

void FlowerSpawnCtrl::Spawn(GridTileUiCtrl& tile) {
  if (!isEnabled) return;
  Node* flowers = flowerContainer ? flowerContainer.Get() : ParentContainer.Get();
  if (!flowers) return;
  // A tile with both values gets the flower's view. That lets TransitionVineToFlower and a landing
  // seed use the same call, as the choice rests on the tile's state at that moment.
  const bool flower = tile.IsFlowerCell();
  const Template& build = flower ? flowerTemplate : vineTemplate;
  if ((!flower && !tile.IsVineCell()) || !build) return;
  Node& container = !flower && vineContainer ? *vineContainer : *flowers;
  FlowerMechanicBaseViewCtrl* view = nullptr;
  if (flower)
    view = spawnedFlowers.emplace_back(&Instantiate<FlowerViewCtrl>(container, build)).Get();
  else
    view = spawnedVines.emplace_back(&Instantiate<VineViewCtrl>(container, build)).Get();
  view->GetNode().position = UiHelpers::GetRelativeCellPosition(tile, container);
  view->Init(tile, *this, firstMoveMade_, currentSpawnIdx_);
}

// Handles whose view has already gone are swept out along with the given one.
void FlowerSpawnCtrl::Forget(const FlowerMechanicBaseViewCtrl& view) {
  std::erase_if(spawnedFlowers, [&view](const auto& flower) { return !flower || flower.Get() == &view; });
  std::erase_if(spawnedVines, [&view](const auto& vine) { return !vine || vine.Get() == &view; });
}

// Each seed shows where a vine went; without seeds to show it, the vine appears at once.
void FlowerSpawnCtrl::ThrowSeeds(const std::shared_ptr<FlowerTargetRTO>&, const Cell& cell) {
  // Taking the targets removes them, so a second event for the same cell throws nothing.
  std::vector<Handle<GridTileUiCtrl>> targets = TakeSeedTargets(cell.GetGridIdx());
  GridTileUiCtrl* from = GetGridTileUiFromCellQry::Execute(cell);
  Node* container = seedContainer.Get();
  for (int index = 0; index < std::ssize(targets); ++index) {
    const Handle<GridTileUiCtrl> target = targets[index];
    if (!target) continue;
    if (!seedTemplate || !container || !from) {
      Spawn(*target);
      continue;
    }
    auto& seed = Instantiate<SeedViewCtrl>(*container, seedTemplate);
    seed.GetNode().position = UiHelpers::GetRelativeCellPosition(*from, *container);
    seed.GetNode().rotation = Random::Shared().Range(0.f, 360.f);
    // The vine is in the layer from planting on, but its view waits for the landing. Handles are
    // captured because the spawner or the tile may be gone by then, and Spawn makes nothing if the
    // tile has lost its vine.
    seed.Init(*target, index, [spawner = Handle<FlowerSpawnCtrl>(this), target] {
      if (spawner && target) spawner->Spawn(*target);
    });
  }
}

void FlowerSpawnCtrl::OnShapePlaced(DraggableShapeCtrl&, int) {
  firstMoveMade_ = true;
  // The layered engine grows its vines itself, and keeps no placed cells for this.
  if (const auto& engine = IGameplayCompatibility::Instance(); engine && !IGameplayCompatibility::NewGameplay())
    GrowVinesNextFrame(engine->LEGACY_GetLastPlacedShapeHoveredCells());
}

// The placement's clears have run by then, so a vine whose line cleared was collected as a flower and is gone.
Routine FlowerSpawnCtrl::GrowVinesNextFrame(std::vector<Cell> covered) {
  co_await NextFrame();
  // Numbers the flowers grown by this placement from 0, so that each sprouts after the one before.
  currentSpawnIdx_ = 0;
  for (const Cell& cell : covered) {
    GridTileUiCtrl* tile = GetGridTileUiFromCellQry::Execute(cell);
    // A cell value of 0 means that no block is left on the tile. A vine that shares its tile with
    // an apple does not grow.
    if (!tile || tile->CellValue() == 0 || !tile->IsVineCell() || tile->GetAppleCellValue() >= 1) continue;
    TransitionVineToFlower(*tile);
    ++currentSpawnIdx_;
  }
  if (currentSpawnIdx_ > 0) GameEvents::Get().TriggerSaveGame.Raise();
}

void FlowerSpawnCtrl::OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>& changes) {
  GridCtrl* board = Board();
  if (!board) return;
  // Views move before anything grows. Otherwise, if a flower left B for C while a block came to
  // B's vine, the view newly grown on B could be taken for the one that belongs on C.
  MoveViews(changes);
  for (const auto& row : board->GridCells) {
    for (const auto& tile : row) {
      if (!tile || !tile->IsVineCell() || tile->IsFlowerCell() || tile->CellValue() == 0) continue;
      const Vec2i cell{tile->RowIdx, tile->ColIdx};
      // Only cells that received something in this move are considered; a vine under a block that
      // stayed put is left alone.
      if (std::ranges::find(changes, cell, &CellPositionChangedDataModel::currentPosition) == changes.end()) continue;
      // Anything on the cell besides Vine and Normal keeps the vine from growing.
      const auto mechanics = board->GetAllMechanicsForPosition(tile->RowIdx, tile->ColIdx);
      if (std::ranges::all_of(mechanics,
                              [](MechanicBlockTypes mechanic) { return mechanic == Vine || mechanic == Normal; }))
        TransitionVineToFlower(*tile);
    }
  }
}

void FlowerSpawnCtrl::ReparentMechanic(GridTileUiMovementCtrl* movement, int row, int col) {
  Node* home = flowerContainer ? flowerContainer.Get() : ParentContainer.Get();
  for (const auto& flower : spawnedFlowers) {
    if (!flower || !flower->tile || flower->tile->RowIdx != row || flower->tile->ColIdx != col) continue;
    // With a movement the view is handed over to it; without one it goes back to its usual
    // container and keeps its place on screen.
    if (movement)
      movement->ReparentMechanic(Flower, &flower->GetNode());
    else if (home)
      flower->GetNode().SetParent(*home, Node::Keep::WorldPlace);
  }
}

// A flower travels with its block: its view goes to the block's new cell.
void FlowerSpawnCtrl::MoveViews(const std::vector<CellPositionChangedDataModel>& changes) {
  struct Placed {
    Handle<FlowerViewCtrl> view;
    Vec2i cell;
  };
  // The old cells are noted before any view moves, because Init gives a view a new tile. In a swap
  // of (2,3) and (2,4), the first view moved would otherwise seem to stand where the second still
  // does.
  std::vector<Placed> flowers;
  for (const auto& flower : spawnedFlowers)
    if (flower && flower->tile) flowers.push_back({flower, {flower->tile->RowIdx, flower->tile->ColIdx}});
  for (const auto& row : Board()->GridCells) {
    for (const auto& tile : row) {
      if (!tile || !tile->IsFlowerCell()) continue;
      const Vec2i cell{tile->RowIdx, tile->ColIdx};
      const auto change = std::ranges::find(changes, cell, &CellPositionChangedDataModel::currentPosition);
      if (change == changes.end()) continue;
      // Searched from the back, so the view spawned last is taken if two were noted on one cell.
      const auto moved = std::find_if(flowers.rbegin(), flowers.rend(),
                                      [&](const Placed& placed) { return placed.cell == change->originalPosition; });
      if (moved == flowers.rend() || !moved->view) continue;
      FlowerViewCtrl& view = *moved->view;
      view.GetNode().position = UiHelpers::GetRelativeCellPosition(*tile, *view.GetNode().Parent());
      // Passing false shows the flower at once: it has only moved and must not sprout again.
      view.Init(*tile, *this, false, 0);
      // The base of a reverse iterator lies one past its element, hence the step back. Dropping
      // the entry keeps one view from serving two cells.
      flowers.erase(std::prev(moved.base()));
    }
  }
}

void FlowerSpawnCtrl::TransitionVineToFlower(GridTileUiCtrl& tile) {
  // Read before the clear, which would wipe it. Both layers are written before the event and
  // Spawn, so listeners and the choice of view already see a flower: 203 has become 213.
  const int vine = tile.GetMechanicCellValue(Vine);
  tile.ClearMechanicCell(Vine);
  tile.SetMechanicCellValue(Flower, vine + VineToFlowerOffset);
  tile.MechanicCleared.Raise(Vine);
  Spawn(tile);
}

std::vector<Handle<GridTileUiCtrl>> FlowerSpawnCtrl::TakeSeedTargets(int cellIndex) {
  auto node = cellSeedTargets_.extract(cellIndex);
  return node ? std::move(node.mapped()) : std::vector<Handle<GridTileUiCtrl>>();
}

void FlowerSpawnCtrl::OnFlowerCollected(const std::shared_ptr<FlowerTargetRTO>& target, const Cell& cell) {
  if (!target || !target->flower) return;
  // Counted before the coroutine starts, so all flowers of one clear are known when the first of
  // them plants in the next frame.
  ++flowerTargetsCollectedThisFrame_[target->flower->guid];
  PlantVinesNextFrame(target, cell);
}

Routine FlowerSpawnCtrl::PlantVinesNextFrame(std::shared_ptr<FlowerTargetRTO> target, Cell cell) {
  co_await NextFrame();
  const auto counter = flowerTargetsCollectedThisFrame_.find(target->flower->guid);
  // The flower takes itself off the count before planting, which leaves only the others still
  // waiting. Entries at 0 are erased.
  if (counter != flowerTargetsCollectedThisFrame_.end() && --counter->second <= 0)
    flowerTargetsCollectedThisFrame_.erase(counter);
  PlantVines(*target, cell);
}

// Each flower collected in the same clear keeps room for the others of its kind that are still to plant.
void FlowerSpawnCtrl::PlantVines(const FlowerTargetRTO& target, const Cell& flowerCell) {
  GridCtrl* board = Board();
  if (!board) return;
  const int pendingOfKind = flowerTargetsCollectedThisFrame_.contains(target.flower->guid)
                                ? flowerTargetsCollectedThisFrame_.at(target.flower->guid)
                                : 0;
  int pendingAll = 0;
  for (const auto& [guid, count] : flowerTargetsCollectedThisFrame_) pendingAll += count;

  // The collected count already includes this flower, as planting runs a frame after it was
  // counted.
  const int remaining = target.targetCount - target.CollectedCount;
  const int onBoard = GetNumVinesAndFlowersOnGridForTargetQry::Execute(&target) + pendingOfKind;
  if (onBoard >= remaining) return;
  // The limit above looks at this kind alone, while the roll looks at all kinds on the board and
  // all flowers still to plant.
  const int drawn =
      GetVineSpawnCountFromProbabilitiesQry::Execute(GetNumVinesAndFlowersOnGridQry::Execute() + pendingAll);
  // With 6 still wanted, 3 on the board and 1 pending, at most 2 are planted, even if 5 are drawn.
  // With none about, at least 1 is planted even on a draw of -1, so that the goal can go on.
  const int most = std::max(remaining - onBoard, 0), least = onBoard == 0 && remaining > 0 ? 1 : 0;
  const int count = std::min(std::max(least, drawn), most);

  std::vector<GridTileUiCtrl*> near;
  GridTileUiCtrl* own = nullptr;
  const int radius = GetJourneyFlowerConfigQry::Execute()->vineSpawnRadius;
  bool anyEmpty = false;
  for (const auto& row : board->GridCells) {
    for (const auto& tile : row) {
      if (!tile || !board->IsCellEmptyForAllLayers(tile->RowIdx, tile->ColIdx)) continue;
      anyEmpty = true;
      // The larger of the two offsets, so a diagonal step counts as one: from (4,4) to (6,5) is 2.
      const int distance =
          std::max(std::abs(tile->RowIdx - flowerCell.RowIdx), std::abs(tile->ColIdx - flowerCell.ColIdx));
      if (distance == 0) own = tile.Get();
      if (distance >= 1 && distance <= radius) near.push_back(tile.Get());
    }
  }
  if (!anyEmpty) {
    ZentrioLogger::Log("[OnFlowerCollected] -> No empty cells for vines", LogContext::FlowerSpawnCtrl);
    return;
  }
  // Shuffling and then cutting the list gives a random choice without repeats.
  Random::Shared().Shuffle(near);
  near.resize(std::min<int>(near.size(), std::max(count, 0)));
  // The collected flower's own cell, empty again after its clear, is the last resort.
  if (std::ssize(near) < count && own) near.push_back(own);
  auto& seeds = cellSeedTargets_[flowerCell.GetGridIdx()];
  for (GridTileUiCtrl* tile : near) {
    // From the flower's kind back to its vine, 213 to 203. No view is made here; the noted tiles
    // wait for ThrowSeeds.
    tile->SetMechanicCellValue(Vine, FlowerKindOf(&target) - VineToFlowerOffset);
    seeds.push_back(*tile);
  }
  GameEvents::Get().TriggerSaveGame.Raise();
}

}  // namespace Kestrel
