/*
 * Runs the apple crates of a board. When the board's data is set, one component finds the
 * two-by-two crates in their layer and creates them; a crate then listens for cleared lines, loses
 * its lid, if it has one, at the first that crosses it, and releases apples at later ones. A
 * released apple is written to the board's grids before its picture flies, and its landing raises
 * an event. Another component answers that event by evaluating the board once no crate apple is
 * flying.
 */
#include "gameplay/mechanics/apples/apple_crates.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/spawn_curves.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/data/board_mask.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;

// Empty in the base grid and in every layer, or holding a vine and no apple.
bool CanTakeApple(const GridCtrl& board, const GridTileUiCtrl& tile) {
  const std::vector<MechanicBlockTypes> mechanics = board.GetAllMechanicsForPosition(tile.RowIdx, tile.ColIdx);
  if (tile.CellValue() == 0 && mechanics.empty()) return true;
  return tile.IsVineCell() && !tile.IsAppleCell() &&
         std::ranges::all_of(mechanics, [](MechanicBlockTypes mechanic) { return mechanic == Vine; });
}

// From a landing until the apples that it lets fall are on their way, the board is still at work: the bank waits for
// it before it gives a level up for lost, as the rows that it clears may make room. It holds back no new bank.
constexpr DynamicGridElementDataModel kEvaluation{"Mechanic_AppleCrateEvaluation", false};

// Keeps an element registered for as long as it lives.
class Registered {
 public:
  explicit Registered(const DynamicGridElementDataModel& element) : element_(element) {
    DynamicGridElementState::RegisterUpdatingDynamicGridElement(element_);
  }
  ~Registered() { DynamicGridElementState::DeregisterDynamicGridElement(element_); }
  // A copy would deregister the element a second time.
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;

 private:
  const DynamicGridElementDataModel& element_;
};

}  // namespace

// Packs a crate into one number: type 3 with 12 apples is 312, and 1312 under a lid. The smallest
// result is 1, so a crate's cells stay apart from empty ones, which hold 0.
int EncodeAppleCrateCellValue::Execute(int appleType, int appleCount, bool hasLid) {
  const int type = std::clamp(appleType, 0, 9), count = std::clamp(appleCount, 1, 99);
  if (type != appleType) Log::Warning("[JQ][EncodeAppleCrateCell] Apple type {} must be between 0 and 9", appleType);
  if (count != appleCount)
    Log::Warning("[JQ][EncodeAppleCrateCell] Apple count {} must be between 1 and 99", appleCount);
  return hasLid * 1000 + type * 100 + count;
}

AppleCrateCellValue DecodeAppleCrateCellValue::Execute(int value) {
  const bool hasLid = value >= 1000;
  const int rest = hasLid ? value - 1000 : value;
  return {rest / 100, rest % 100, hasLid};
}

void ApplesFromCratesModel::RemoveApple(int value, int count) {
  int* left = appleTypeCounts_.Find(value);
  // A type is dropped once its count is used up, so that no spent type stays in the sum; a type
  // that is not there is passed over.
  if (left && (*left -= count) <= 0) appleTypeCounts_.erase(value);
}

int ApplesFromCratesModel::AppleCount() const {
  int total = 0;
  for (const auto& [value, count] : appleTypeCounts_) total += count;
  return total;
}

std::shared_ptr<IApplesFromCratesModel> GetApplesFromCratesModel() {
  const Scene* scene = Scenes::Get().Active();
  Container* container = scene ? LifetimeScope::Serving(*scene) : nullptr;
  return container ? container->TryResolve<IApplesFromCratesModel>() : nullptr;
}

std::shared_ptr<AppleCrateSpawningConfigDataModel> CrateSpawningConfig() {
  return GetAppleCrateSpawningConfigQry::Execute();
}

int GetAppleCrateSpawnCountFromProbabilitiesQry::Execute(int applesOnBoard) {
  const auto config = CrateSpawningConfig();
  const auto& curves = config->appleSpawnProbabilities;
  // -1 says that there are no curves to roll, which differs from a roll of 0 apples;
  // GetNumberOfApplesToSpawn logs it and goes on with 0.
  return curves.empty() ? -1 : RollCountFromCurves(curves, NormalizedCount(applesOnBoard, config->maxOnScreen), 0);
}

bool IsCellForPlaceableShapeQry::Execute(const GridTileUiCtrl& tile) {
  for (const auto& shape : GameStates::Get().SelectedShapesThisRound)
    if (shape && !shape->ShapePlaceableGroups.empty() &&
        shape->ShapePlaceableGroups.front().Cells & CellMask(tile.RowIdx, tile.ColIdx))
      return true;
  return false;
}

void AppleCrateCtrl::Init(GridCtrl& board, std::shared_ptr<AppleDataModel> type, int kind, int count, int row, int col,
                          bool hasLid) {
  board_ = board;
  appleType_ = std::move(type);
  kind_ = kind;
  appleCount_ = count;
  hasLid_ = hasLid;
  // The middle of the two-by-two block in cell steps: a crate at row 2, column 3 has its centre at
  // 2.5, 3.5, from which the spawn radius is measured.
  cellPosition_ = {row + 0.5f, col + 0.5f};
  if (GridCtrl::IsValidCell(row + 1, col + 1))
    for (const auto [down, right] : {std::pair(0, 0), {0, 1}, {1, 0}, {1, 1}})
      crateTiles_.push_back(*board.GetGridTileUiCtrlForPosition(row + down, col + right));
  else
    Log::Warning("[JQ][AppleCrateCtrl][GetCrateTiles] crate at {}, {} is out of bounds", row, col);
  spawnConfig_ = CrateSpawningConfig();
  if (const Node* parent = GetNode().Parent(); parent && !crateTiles_.empty()) {
    Vec2 sum{};
    for (const auto& tile : crateTiles_) sum += UiHelpers::GetRelativeCellPosition(*tile, *parent);
    GetNode().position = sum / static_cast<float>(crateTiles_.size());
  }
  if (animationCtrl) animationCtrl->Show(appleType_, appleCount_, hasLid_);
  crates_ = GetApplesFromCratesModel();
  if (crates_) crates_->AddApple(AppleValue(), appleCount_);
}

void AppleCrateCtrl::OnEnable() {
  Listen(this, GameEvents::Get().RowCleared, &AppleCrateCtrl::OnLineCleared);
  Listen(this, GameEvents::Get().ColumnCleared, &AppleCrateCtrl::OnLineCleared);
}

int AppleCrateCtrl::AppleValue() const { return appleType_ ? appleType_->imageLutIdx : BlockTypes::AppleIdxMin; }

void AppleCrateCtrl::OnLineCleared(const std::vector<Handle<GridTileUiCtrl>>& tiles, ShapeColor) {
  if (std::ranges::find_first_of(tiles, crateTiles_) == tiles.end()) return;
  // A row and a column that both cross the crate are two calls, so one move can take the lid off
  // and release apples as well.
  if (!hasLid_) return static_cast<void>(CollectCrate());
  if (animationCtrl) animationCtrl->KnockLid();
  // Cleared before the cell values are updated, since UpdateCrateCellValues leaves a lidded
  // crate's value alone.
  hasLid_ = false;
  UpdateCrateCellValues();
  CheckForEmptyCrate();
}

int AppleCrateCtrl::GetNumberOfApplesToSpawn() const {
  int roll = GetAppleCrateSpawnCountFromProbabilitiesQry::Execute(GetNumApplesOnGridQry::Execute());
  if (roll < 0) {
    Log::Warning("[JQ][AppleCrateCtrl][GetNumberOfApplesToSpawn] error with apple crate spawn probabilities");
    roll = 0;
  }
  const int least = spawnConfig_ ? spawnConfig_->minimumApplesToSpawn : 0;
  // The stock has the last word: with a minimum of 2 and a roll of 1, a crate of five releases two
  // at most, and a crate of one releases one.
  return std::min(std::max(roll, least), appleCount_);
}

// A cell just above a block or an apple is best, near the crate better; a cell over a free column, or one that a shape
// of the bank needs, only when nothing else will do.
std::vector<Handle<GridTileUiCtrl>> AppleCrateCtrl::GetTargetCellsForNewApples(int amount) const {
  if (!board_) {
    ZentrioLogger::LogError("[GetPotentialTargetCells] GridCtrl is null", LogContext::AppleCrateCtrl);
    return {};
  }
  const GridCtrl& board = *board_;
  const int radius = spawnConfig_ ? spawnConfig_->appleSpawnRadius : DefaultSpawnRadius;
  std::vector<std::pair<Handle<GridTileUiCtrl>, float>> candidates;
  for (const auto& row : board.GridCells) {
    for (const auto& tile : row) {
      if (!tile || !CanTakeApple(board, *tile)) continue;
      // -2 stands for a column free to the bottom. A block directly below gives 1, one three rows
      // down 0.33, and an apple in its place 1 less, so 0 or -0.67. Nearness to the crate adds 1,
      // which leaves a free column at -1, still not good.
      float weight = -2;
      for (int below = tile->RowIdx + 1; below < kBoardSize; ++below) {
        const GridTileUiCtrl& blocker = *board.GridCells[below][tile->ColIdx];
        if (CanTakeApple(board, blocker)) continue;
        weight = 1.f / (below - tile->RowIdx) - (blocker.IsAppleCell() ? 1 : 0);
        break;
      }
      // Measured from the crate's centre along the farther axis: with a radius of 2 and a crate on
      // rows 2 and 3, rows 1 to 4 are at most 1.5 away, and row 0, at 2.5, is out.
      if (std::max(std::abs(tile->RowIdx - cellPosition_.x), std::abs(tile->ColIdx - cellPosition_.y)) <= radius)
        weight += 1;
      if (IsCellForPlaceableShapeQry::Execute(*tile)) {
        Log::Info(
            "[JQ][AppleCrateCtrl][GetTargetCellsForNewApples][QAV-2907] -> tile: {}, is 'marked' for a shape in "
            "the shape bank, current weight: {}. preferredRadius: {}",
            tile->GetNode().name, weight, radius);
        // Replaces the weight instead of lowering it, so that such a cell comes after a free
        // column however near the crate it lies.
        weight = -10;
      }
      candidates.emplace_back(tile, weight);
    }
  }
  // The shuffle decides among equal weights, as the stable sort keeps its order; without it ties
  // would go to the upper rows.
  Random::Shared().Shuffle(candidates);
  std::ranges::stable_sort(candidates, std::greater(), &std::pair<Handle<GridTileUiCtrl>, float>::second);
  const auto good = std::ranges::count_if(candidates, [](const auto& candidate) { return candidate.second > 0; });
  if (good == 0)
    Log::Error(
        "[JQ][AppleCrateCtrl][GetTargetCellsForNewApples][QAV-2907] - Cant find a good spot for the apples. "
        "preferredRadius: {}",
        radius);
  std::vector<Handle<GridTileUiCtrl>> targets;
  // Good cells are not topped up with poor ones: with three apples wanted and two good cells, two
  // leave and the third stays in the crate. Where no cell is good the poor ones serve, best first.
  const auto kept = std::min<std::ptrdiff_t>(good > 0 ? good : std::ssize(candidates), std::max(amount, 0));
  for (int i = 0; i < kept; ++i) targets.push_back(candidates[i].first);
  return targets;
}

// The empty-crate check waits for a shake that is playing, whichever release started it, so that a crate never outlives
// its last apple.
Routine AppleCrateCtrl::CollectCrate() {
  co_await NextFrame();
  // From here to the end of the loop nothing waits, so the chosen cells are taken before another
  // crate's release can choose among them. The count is read after the frame's wait, so a second
  // release of this crate sees what the first one left.
  const auto targets = GetTargetCellsForNewApples(GetNumberOfApplesToSpawn());
  int flight = 0;
  for (const auto& tile : targets) {
    // The count before this apple leaves is the number under which the view filed its picture:
    // with seven apples the first flight asks for 7.
    const int releaseNumber = appleCount_;
    appleCount_ = std::max(0, appleCount_ - 1);
    if (crates_) crates_->RemoveApple(AppleValue(), 1);
    // Written before the flight, so that the cell is taken, and the grids hold the apple, while
    // its picture is still in the air.
    WriteAppleToGrids(*tile);
    const auto landed = [tile] {
      if (tile) AppleCrateEvents::Get().SpawnNewAppleOnCell.Raise(*tile);
    };
    // Without a flying picture the apple is on its cell at once.
    if (!animationCtrl || !animationCtrl->FlyApple(*tile, flight, releaseNumber, landed))
      landed();
    else
      ++flight;
  }
  if (animationCtrl) animationCtrl->ShowCount(appleCount_);
  UpdateCrateCellValues();
  if (animationCtrl) {
    if (!animationCtrl->IsShaking()) animationCtrl->Shake(appleCount_);
    co_await While([shake = animationCtrl] { return shake && shake->IsShaking(); });
  }
  CheckForEmptyCrate();
}

void AppleCrateCtrl::WriteAppleToGrids(GridTileUiCtrl& tile) const {
  // The board is not tested here: without one GetTargetCellsForNewApples returns no cells, and no
  // apple gets this far.
  board_->SetCellValueOnly(tile.RowIdx, tile.ColIdx, AppleValue());
  board_->SetCellValueForMechanicType(Apple, tile.RowIdx, tile.ColIdx, AppleValue());
}

// A lidded crate keeps the value it was given; an open one its kind and the apples left, and none once the last has
// gone, while its views may still be shaking: a game saved before it breaks must not hold those apples twice, on the
// board and in the crate.
void AppleCrateCtrl::UpdateCrateCellValues() {
  // An empty crate's 0 bypasses the encoder, which would raise it to a crate of one apple.
  if (!hasLid_)
    SetCrateCellValues(appleCount_ >= 1 ? EncodeAppleCrateCellValue::Execute(kind_, appleCount_, false) : 0);
}

void AppleCrateCtrl::CheckForEmptyCrate() {
  if (appleCount_ > 0) return;
  SetCrateCellValues(0);
  if (animationCtrl) animationCtrl->Break();
  GetNode().SetActive(false);
}

void AppleCrateCtrl::SetCrateCellValues(int value) {
  for (const auto& tile : crateTiles_) tile->SetMechanicCellValue(AppleCrate, value);
}

void AppleCrateSpawnCtrl::OnEnable() {
  Listen(this, GameEvents::Get().OnGridDataInitialised, &AppleCrateSpawnCtrl::OnGridDataSet);
}

void AppleCrateSpawnCtrl::OnGridDataSet() {
  if (!gridCtrl)
    if (const UiManager* ui = UiManager::Instance()) gridCtrl = ui->GridCtrl;
  if (!gridCtrl) return ZentrioLogger::LogError("[OnGridDataSet] gridCtrl is null", LogContext::AppleCrateSpawnCtrl);
  for (const auto& crate : std::exchange(crates_, {}))
    if (crate) crate->GetNode().Destroy();
  // A container of its own also holds what flies out of the crates, which must not land on the new board.
  if (crateContainer) crateContainer->DestroyChildren();
  const std::vector<int>* layer = gridCtrl->GetGridDataLayerForMechanic(AppleCrate);
  if (!layer || !gridCtrl->HasLayerForMechanic(Apple)) return;

  const BoardGrid values = ToBoardGrid(*layer);
  BoardMask used = 0;
  Node& container = crateContainer ? *crateContainer : GetNode();
  for (int row = 0; row < kBoardSize - 1; ++row) {
    for (int col = 0; col < kBoardSize - 1; ++col) {
      const BoardMask block =
          CellMask(row, col) | CellMask(row, col + 1) | CellMask(row + 1, col) | CellMask(row + 1, col + 1);
      // Scanning from the top left, a cell starts a crate when it and its neighbours to the right
      // and below hold values and none belongs to a crate already: a filled strip of two rows by
      // four columns gives crates at columns 0 and 2. The top left value alone is decoded.
      if (used & CellMask(row, col) || (used & block) || values[row][col] <= 0 || values[row][col + 1] <= 0 ||
          values[row + 1][col] <= 0 || values[row + 1][col + 1] <= 0)
        continue;
      used |= block;
      const AppleCrateCellValue code = DecodeAppleCrateCellValue::Execute(values[row][col]);
      std::shared_ptr<AppleDataModel> type;
      if (code.type < std::ssize(appleDataModels))
        type = appleDataModels[code.type];
      else
        Log::Warning("[JQ][AppleCrateSpawnCtrl][GetAppleTypeFromInt] AppleDataModels is null or empty");
      Node& node = crateTemplate ? Instantiate(container, crateTemplate) : container.AddChild("Crate");
      node.name = fmt::format("Crate {} {}", row, col);
      auto& crate = node.GetOrAdd<AppleCrateCtrl>();
      crate.Init(*gridCtrl, std::move(type), code.type, code.count, row, col, code.hasLid);
      crates_.push_back(crate);
    }
  }
}

void AppleCrateGridRefreshCtrl::OnEnable() {
  Listen(this, AppleCrateEvents::Get().SpawnNewAppleOnCell, &AppleCrateGridRefreshCtrl::OnNewAppleSpawnedOnCell);
}

void AppleCrateGridRefreshCtrl::OnNewAppleSpawnedOnCell(GridTileUiCtrl&) {
  // While other crate apples are still flying a landing does nothing here, so that one evaluation
  // serves the whole release.
  if (!DynamicGridElementState::SpecificDynamicElementsUpdating({"Mechanic_AppleCrates"})) Evaluate();
}

Routine AppleCrateGridRefreshCtrl::Evaluate() {
  if (!gridCtrl)
    if (const UiManager* ui = UiManager::Instance()) gridCtrl = ui->GridCtrl;
  if (!gridCtrl || evaluating_) co_return;
  evaluating_ = true;
  // Let go once the apples' fall has started, which the bank waits for in turn.
  const Registered registered(kEvaluation);
  // Its own key is among the exclusions, or the evaluation would wait for itself without end.
  const DynamicGridElementState::Keys others{"Powerup", std::string(kEvaluation.Key)};
  co_await While([&] { return DynamicGridElementState::DynamicElementsUpdatingWithExclusion(others); });
  const auto config = CrateSpawningConfig();
  co_await gridCtrl->EvaluateBoardUntilNoClears(others, config->delayBeforeBoardEvaluation,
                                                config->delayBetweenBoardEvaluations);
  // Lowered before the event, so that apples landing afterwards can start another evaluation.
  evaluating_ = false;
  AppleEvents::Get().TryUpdateApples.Raise();
}

}  // namespace Kestrel
