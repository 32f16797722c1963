/*
 * Works out the bank that a tornado leaves: shapes with as many cells as the old ones, and the
 * cell each old block goes to. The first Execute collects the game's data; the second tries one
 * split of the cells into sizes after another until shape selection returns a usable, different
 * bank. ShuffleShapeValues deals the shuffled blocks into the chosen shapes and notes each goal in
 * the move record found by the block's origin. Where no try is accepted, the same shapes come
 * back, through selection or as copies. Selection reads global overrides, which are changed only
 * during the tries.
 */
#include "gameplay/powerups/board/bank_tornado_result.h"

#include "gameplay/classic/bank_colours.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/classic/shape_selection.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/powerups/core/powerups_config.h"

namespace Kestrel {
namespace {

using Result = BankTornadoPowerupResultsDataModel;
using MoveRecords = std::vector<ShapeBlockCellPositionChangedDataModel>;
constexpr std::string_view kDebugNote = "Bank Tornado!";

int Blocks(const ShapeDTO& shape) { return GetCellsInShapeQry::Execute(shape); }
int Blocks(const ShapeData& shape) { return GetCellsInShapeQry::Execute(shape); }

bool Holds(std::span<const int> sizes, int size) { return std::ranges::find(sizes, size) != sizes.end(); }

// The origin is the key because it stays fixed while a block is dealt out and swapped. The pointer
// leads into the vector, so it holds only until records are added or removed.
ShapeBlockCellPositionChangedDataModel* FindByOrigin(MoveRecords& records, int slot, Vec2i position) {
  const auto found = std::ranges::find_if(records, [&](const auto& record) {
    return record.originalShapeBankIndex == slot && record.originalPosition == position;
  });
  return found == records.end() ? nullptr : &*found;
}

Vec2i PositionOf(const BaseCell& cell) { return {cell.RowIdx(), cell.ColIdx()}; }
Vec2i OriginOf(const BaseCell& cell) { return {cell.OriginalRowIdx, cell.OriginalColIdx}; }

int RowsOfSlot(const ShapeBankDTO& bank, int slot) {
  return slot >= 0 && slot < std::ssize(bank.shapes) && bank.shapes[slot] ? bank.shapes[slot]->rows : 0;
}

bool HasApple(const BaseCell& cell) {
  const int* apple = cell.MechanicValues.Find(MechanicBlockTypes::Apple);
  return apple && *apple >= 1;
}

// A layer is created, zero-filled, for the first cell that needs it: a value 1 at index 4 of a
// 6-cell shape gives 0 0 0 0 1 0. The caller must give an index below `cells`.
void WriteMechanics(MechanicMap<std::vector<int>>& layers, const BaseCell& cell, int index, std::size_t cells) {
  for (const auto& [mechanic, value] : cell.MechanicValues) {
    std::vector<int>& layer = layers[mechanic];
    if (layer.size() < cells) layer.resize(cells);
    layer[index] = value;
  }
}

// Selection's overrides as they were before the tornado, back on every way out; the forced amounts end at none.
class OverridesRestorer {
 public:
  OverridesRestorer()
      : canGenerateTerminators_(overrides_.CanGenerateTerminators),
        forcePerfectFit_(overrides_.ForcePerfectFit),
        terminatorBlockerClearingIn_(overrides_.TerminatorBlockerClearingIn),
        forcePerfectFitClearingIn_(overrides_.ForcePerfectFitClearingIn) {}
  OverridesRestorer(const OverridesRestorer&) = delete;
  OverridesRestorer& operator=(const OverridesRestorer&) = delete;
  ~OverridesRestorer() {
    overrides_.CanGenerateTerminators = canGenerateTerminators_;
    overrides_.TerminatorBlockerClearingIn = terminatorBlockerClearingIn_;
    overrides_.ForcePerfectFit = forcePerfectFit_;
    overrides_.ForcePerfectFitClearingIn = forcePerfectFitClearingIn_;
    overrides_.ForcedPerfectFitAmount = 0;
    overrides_.ForceComplimentaryFit = false;
    overrides_.ForcedComplimentaryFitAmount = 0;
  }

 private:
  // Has to be declared before the saved values: members are initialised in declaration order, and
  // the constructor reads them through this reference.
  OverrideStates& overrides_ = OverrideStates::Get();
  bool canGenerateTerminators_, forcePerfectFit_;
  int terminatorBlockerClearingIn_, forcePerfectFitClearingIn_;
};

// Removes the last candidate with the shape's guid; false when there is none.
bool RemoveCandidate(ShapeList& candidates, const ShapeDTO& shape) {
  const auto found = std::find_if(candidates.rbegin(), candidates.rend(),
                                  [&](const auto& candidate) { return candidate->name == shape.shapeGuid; });
  if (found == candidates.rend()) return false;
  // std::next(found).base() points to the found element; found.base() alone would be the one after
  // it.
  candidates.erase(std::next(found).base());
  return true;
}

// Where the only split left is the bank's own, takes one current shape out of the candidates, so that the new bank
// differs from the current one.
void NarrowToAnotherBank(ShapeList& candidates, std::span<const int> sizes, const ShapeList& pool,
                         const std::vector<std::shared_ptr<ShapeDTO>>& currentShapes) {
  const auto poolShapesOfSize = [&](int size) {
    return std::ranges::count_if(pool, [&](const auto& shape) { return Blocks(*shape) == size; });
  };
  // There must be more candidates than shapes to choose, or taking one away would leave too few.
  // Splits of three or more sizes are not narrowed.
  const bool one = sizes.size() == 1 && candidates.size() > 1, two = sizes.size() == 2 && candidates.size() > 2;
  if (!one && !two) return;
  for (const auto& shape : currentShapes) {
    if (!shape) continue;
    const int size = Blocks(*shape);
    // For sizes 4 and 4 the pool needs a third shape of size 4 before one may go; for 3 and 4 two
    // of the size are enough.
    const bool replaceable =
        one ? poolShapesOfSize(size) > 1 : std::ranges::count(sizes, size) < poolShapesOfSize(size);
    if (replaceable && RemoveCandidate(candidates, *shape)) return;
  }
}

// Checks count and total, and that each size occurs in the split, but not how often: a split of 2,
// 3, 4 also lets 3, 3, 3 through. The total has to match because the blocks must fill the new
// cells exactly.
bool IsUsable(const ShapeList& chosen, std::span<const int> sizes, int amount, int cells) {
  if (std::ssize(chosen) != amount) return false;
  int total = 0;
  for (const auto& shape : chosen) {
    if (!shape || !Holds(sizes, Blocks(*shape)) || std::ranges::count(shape->ShapeTypeList, ShapeTypes::Terminator))
      return false;
    total += Blocks(*shape);
  }
  return total == cells;
}

bool HasPresentShape(const std::vector<std::shared_ptr<ShapeDTO>>& shapes) {
  return std::ranges::any_of(shapes, [](const auto& shape) { return shape != nullptr; });
}

void MarkAsTornadoBank(ShapeBankDTO& bank) {
  bank.isPowerupBank = true;
  for (const auto& shape : bank.shapes) {
    if (!shape) continue;
    if (!std::ranges::count(shape->debugList, kDebugNote)) shape->debugList.emplace_back(kDebugNote);
    shape->isPowerupShape = true;
    shape->SetShapeType(ShapeTypes::Powerup, true);
  }
}

// The bank's own overrides come before the queried ones; an empty list means that no colours are
// forced.
std::vector<int> ForcedBankColours(const ShapeBankCtrl& bank) {
  if (!IsColorConfigEnabledForCurrentLevelQry::Execute()) return {};
  if (!bank.bankColourOverrides.empty()) return bank.bankColourOverrides;
  return GetColourOverrideForBankQry::Execute().value_or(std::vector<int>());
}

}  // namespace

std::shared_ptr<Result> GetBankTornadoPowerupResultsQry::Execute(Random& random) {
  const auto config = GetPowerupFromIdQry::Execute<BankTornadoPowerupConfig>(PowerupsConstants::PowerupBankTornado);
  const ShapeBankCtrl* bank = ShapeBankCtrl::Instance();
  if (!config || !config->enabled || !bank) return nullptr;
  BankTornadoGame game;
  // Empty slots go in as null, so an index in currentShapes stays the slot's number.
  for (const auto& shape : bank->GetCurrentShapes()) game.currentShapes.push_back(shape ? shape->ShapeDto : nullptr);
  game.database = ShapeState::GetShapeDatabase();
  game.invisibleHand = InvisibleHandConfigState::Get().InvisibleHandConfigData;
  if (!game.database || !game.invisibleHand) return nullptr;
  const IGameplayCompatibility& engine = *IGameplayCompatibility::Instance();
  game.board = WorkingBoard::Of(engine.GetBoardAndLayersData());
  game.openCells = engine.GetNumberOfOpenCells();
  game.bankColours = ForcedBankColours(*bank);
  return Execute(*config, game, random);
}

std::shared_ptr<Result> GetBankTornadoPowerupResultsQry::Execute(const BankTornadoPowerupConfig& config,
                                                                 const BankTornadoGame& game, Random& random) {
  const auto& current = game.currentShapes;
  if (!config.enabled || current.empty() || !HasPresentShape(current) || !game.database || !game.invisibleHand)
    return nullptr;
  const ShapeList pool =
      config.useAllShapes ? game.database->GetBankTornadoShapes() : game.database->GetUnlockedAndAvailableShapes();
  if (pool.empty()) return nullptr;

  std::vector<int> availableSizes;
  int maximumCellsPerShape = 0;
  for (const auto& shape : pool) {
    const int size = Blocks(*shape);
    if (!Holds(availableSizes, size)) availableSizes.push_back(size);
    maximumCellsPerShape = std::max(maximumCellsPerShape, size);
  }
  int actualShapeAmount = 0, cellsInShapes = 0;
  std::vector<int> currentSizes;
  for (const auto& shape : current) {
    if (!shape) continue;
    ++actualShapeAmount;
    cellsInShapes += Blocks(*shape);
    currentSizes.push_back(Blocks(*shape));
  }
  std::vector<CellDistribution> distributions =
      GetAllPossibleCellDistributions(cellsInShapes, actualShapeAmount, MINIMUM_CELL_AMOUNT, maximumCellsPerShape);
  if (distributions.empty()) return nullptr;
  // Splits come sorted, so the current one must be sorted to compare equal.
  std::ranges::sort(currentSizes);
  std::erase_if(distributions, [&](const CellDistribution& sizes) {
    return sizes == currentSizes || !std::ranges::all_of(sizes, [&](int size) { return Holds(availableSizes, size); });
  });
  // Only the bank's own split is left: the tries below must then find other shapes of the same sizes.
  const bool onlyTheCurrentSplit = distributions.empty();
  if (onlyTheCurrentSplit) distributions.push_back(currentSizes);
  random.Shuffle(distributions);

  // Shuffled once, before the tries: each try deals the same order of blocks and starts from the
  // same untouched move records.
  std::vector<BaseCell> blocks = GetBaseCellsFromShapesQry::Execute(current);
  random.Shuffle(blocks);
  MoveRecords originalPositions;
  for (const BaseCell& block : blocks)
    originalPositions.push_back({.originalShapeBankIndex = block.ShapeIdx(), .originalPosition = PositionOf(block)});

  const float allowTerminator = config.allowTerminatorProbability;
  // The first test keeps a probability of 0 from passing on a draw of exactly 0. At 0.25 a draw of
  // 0.2 allows terminators and one of 0.3 does not.
  const bool terminatorsAllowed = allowTerminator > 0 && random.Value() <= std::clamp(allowTerminator, 0.f, 1.f);
  // At most one less than the shapes, so 3 shapes get up to 2 and a single shape gets none.
  const int complementaryFits =
      std::clamp(ProbabilityContainerExt::GetRandomIntAmount(config.forcedComplimentaryFitMaxAmount, random), 0,
                 actualShapeAmount - 1);
  const int perfectFits = ProbabilityContainerExt::GetRandomIntAmount(config.forcedPerfectFitMaxAmount, random);

  std::shared_ptr<Result> accepted, sameBank;
  {
    // Lives to the end of this block, so the overrides are back before the fallback runs,
    // whichever way the tries end.
    const OverridesRestorer restorer;
    OverrideStates& overrides = OverrideStates::Get();
    for (CellDistribution& sizes : distributions) {
      auto result = std::make_shared<Result>();
      result->movedShapeCells = originalPositions;
      GameStates::Get().ResetBeforeRound();
      overrides.CanGenerateTerminators = terminatorsAllowed;
      overrides.TerminatorBlockerClearingIn = 2;
      if (perfectFits >= 1) {
        overrides.ForcePerfectFit = true;
        overrides.ForcedPerfectFitAmount = perfectFits;
      }
      if (complementaryFits >= 1 && sizes.size() >= 2) {
        overrides.ForceComplimentaryFit = true;
        overrides.ForcedComplimentaryFitAmount = complementaryFits;
      }
      random.Shuffle(sizes);
      ShapeList candidates = ShapesWhere(pool, [&](const ShapeData& shape) { return Holds(sizes, Blocks(shape)); });
      if (onlyTheCurrentSplit) NarrowToAnotherBank(candidates, sizes, pool, current);
      const ShapeList chosen =
          GetShapesBasedOnScoresQry::Execute(candidates, *game.invisibleHand, game.board, game.openCells, sizes);
      if (!IsUsable(chosen, sizes, actualShapeAmount, cellsInShapes)) continue;
      result->shapeBankDto = CreateShapeBankDTO(chosen, current);
      const bool same = IsSameShapeBank(chosen);
      // Kept as a second choice and not copied: the shuffle below still fills in this same object.
      // A later match replaces an earlier one.
      if (same) sameBank = result;
      ShuffleShapeValues(*result, blocks, random);
      if (!same && AreMechanicPositionsValid(result->shapeBankDto)) {
        accepted = std::move(result);
        break;
      }
    }
  }

  // A different bank comes first, then the same shapes from selection, then copies of the current
  // ones; the last needs no selection and so covers the case that no try was usable.
  std::shared_ptr<Result> result = accepted ? accepted : sameBank;
  if (!result) result = PerformFallbackOnCurrentShapeBank(current, blocks, originalPositions, random);
  if (result->movedShapeCells.empty() || !HasPresentShape(result->shapeBankDto.shapes)) return nullptr;
  MarkAsTornadoBank(result->shapeBankDto);
  AssignMostCommonShapeColours(result->shapeBankDto, game.bankColours, random);
  return result;
}

// Fills the last place with what the others leave. For total 7, amount 2 and sizes 2 to 4, each
// place starts at 2, 3 cells remain and a place takes at most 2 extra. A first size of 2 leaves
// too much, 3 gives 3 and 4, and 4 gives 4 and 3, which sorts to the same split, so the result is
// just 3, 4.
std::vector<CellDistribution> GetBankTornadoPowerupResultsQry::GetAllPossibleCellDistributions(int total, int amount,
                                                                                               int minimum,
                                                                                               int maximum) {
  std::vector<CellDistribution> found;
  if (amount < 1) return found;
  std::set<CellDistribution> seen;
  CellDistribution sizes(amount);
  const int spread = maximum - minimum;
  const auto step = [&](const auto& self, int index, int remaining) -> void {
    if (index == amount - 1) {
      if (remaining > spread) return;
      sizes[index] = minimum + remaining;
      CellDistribution sorted = sizes;
      std::ranges::sort(sorted);
      if (seen.insert(sorted).second) found.push_back(std::move(sorted));
      return;
    }
    for (int extra = 0; extra <= std::min(remaining, spread); ++extra) {
      sizes[index] = minimum + extra;
      self(self, index + 1, remaining - extra);
    }
  };
  // When the total is below the minimum for two or more shapes, `remaining` starts negative, the
  // loop never runs and the list stays empty.
  step(step, 0, total - amount * minimum);
  return found;
}

// Empty slots stay empty: current A, null, B with chosen X, Y gives X, null, Y. Only where there
// are fewer slots than chosen shapes do the records simply follow one another.
ShapeBankDTO GetBankTornadoPowerupResultsQry::CreateShapeBankDTO(
    const ShapeList& chosen, const std::vector<std::shared_ptr<ShapeDTO>>& currentShapes) {
  ShapeBankDTO bank;
  const auto record = [](const ShapeData& shape) { return std::make_shared<ShapeDTO>(shape.ToDto()); };
  if (currentShapes.size() < chosen.size()) {
    for (const auto& shape : chosen) bank.shapes.push_back(record(*shape));
    return bank;
  }
  auto next = chosen.begin();
  for (const auto& shape : currentShapes)
    bank.shapes.push_back(shape && next != chosen.end() ? record(**next++) : nullptr);
  return bank;
}

// Slot order does not count, since both lists are sorted, and this sorts the newest history entry
// itself, not a copy. The list built here has the fixed slot count, so it matches only an entry of
// that length. Without history no bank is the same.
bool GetBankTornadoPowerupResultsQry::IsSameShapeBank(const ShapeList& chosen) {
  auto& history = GameStates::Get().ShapeBankHistory;
  if (history.empty()) return false;
  std::vector<std::string>& last = history.back();
  std::vector<std::string> bank(GameStates::ConstantMaxShapesInBank);
  for (std::size_t i = 0; i < chosen.size() && i < bank.size(); ++i) bank[i] = chosen[i]->name;
  std::ranges::sort(last);
  std::ranges::sort(bank);
  return last == bank;
}

// Deals the blocks out cell by cell, then moves apples that have no block below them, then writes
// the swapped cells back. The blocks' order decides who goes where: with shapes of 3 and 2 cells,
// blocks 0 to 2 go to the first, 3 and 4 to the second.
void GetBankTornadoPowerupResultsQry::ShuffleShapeValues(Result& result, std::span<const BaseCell> blocks,
                                                         Random& random) {
  ShapeBankDTO& bank = result.shapeBankDto;
  std::size_t next = 0;
  for (int slot = 0; slot < std::ssize(bank.shapes); ++slot) {
    ShapeDTO* shape = bank.shapes[slot].get();
    if (!shape || !shape->shapeData) continue;
    std::vector<int>& parts = *shape->shapeData;
    // Starts from no mechanics at all: the copies made by the fallback still carry the old layers.
    auto& layers = shape->shapeMechanicsData.emplace();
    for (int row = 0; row < shape->rows; ++row) {
      for (int col = 0; col < shape->cols; ++col) {
        const int index = BoardUtils::GetPartsDataIdx(shape->cols, row, col);
        // Values below 1 are gaps in the shape and use up no block.
        if (index >= std::ssize(parts) || parts[index] < 1 || next >= blocks.size()) continue;
        const BaseCell& block = blocks[next++];
        if (auto* record = FindByOrigin(result.movedShapeCells, block.OriginalShapeIdx, OriginOf(block))) {
          record->currentShapeBankIndex = slot;
          record->currentPosition = {row, col};
        }
        parts[index] = block.CellValue;
        WriteMechanics(layers, block, index, parts.size());
      }
    }
  }

  // Read back from the new records, these cells know only their new places. Their origins are
  // filled in from the move records, as the last pass looks records up by origin.
  std::vector<BaseCell> cells = GetBaseCellsFromShapesQry::Execute(bank.shapes);
  for (BaseCell& cell : cells) {
    const auto found = std::ranges::find_if(result.movedShapeCells, [&](const auto& record) {
      return record.currentShapeBankIndex == cell.ShapeIdx() && record.currentPosition == PositionOf(cell);
    });
    if (found == result.movedShapeCells.end()) continue;
    cell.OriginalShapeIdx = found->originalShapeBankIndex;
    cell.OriginalRowIdx = found->originalPosition.x;
    cell.OriginalColIdx = found->originalPosition.y;
  }

  std::vector<std::size_t> misplacedApples;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (HasApple(cells[i]) && !IsValidAppleCell(cells[i], RowsOfSlot(bank, cells[i].ShapeIdx()), cells))
      misplacedApples.push_back(i);
  if (misplacedApples.empty()) return;

  std::vector<std::size_t> order(cells.size()), swapped;
  std::iota(order.begin(), order.end(), std::size_t{0});
  for (const std::size_t apple : misplacedApples) {
    random.Shuffle(order);
    // A partner must hold no apple, have a block below it and not have been swapped before. A swap
    // only exchanges two places, so the set of filled cells stays the same and earlier answers
    // remain true.
    const auto partner = std::ranges::find_if(order, [&](std::size_t i) {
      return i != apple && !std::ranges::count(swapped, i) &&
             IsCellValidToSwapForApple(cells[i], RowsOfSlot(bank, cells[i].ShapeIdx()), cells);
    });
    if (partner == order.end()) continue;  // The apple stays, and the bank fails the caller's test.
    // Only the places change hands; value, mechanics and origin stay with each cell.
    BaseCell &first = cells[apple], &second = cells[*partner];
    const int slot = first.ShapeIdx(), row = first.RowIdx(), col = first.ColIdx();
    first.SetShapeIdx(second.ShapeIdx());
    first.SetRowIdx(second.RowIdx());
    first.SetColIdx(second.ColIdx());
    second.SetShapeIdx(slot);
    second.SetRowIdx(row);
    second.SetColIdx(col);
    swapped.push_back(apple);
    swapped.push_back(*partner);
  }

  for (const std::size_t i : swapped) {
    const BaseCell& cell = cells[i];
    ShapeDTO& shape = *bank.shapes[cell.ShapeIdx()];
    std::vector<int>& parts = *shape.shapeData;
    const int index = BoardUtils::GetPartsDataIdx(shape.cols, cell.RowIdx(), cell.ColIdx());
    if (index >= std::ssize(parts)) continue;
    if (auto* record = FindByOrigin(result.movedShapeCells, cell.OriginalShapeIdx, OriginOf(cell))) {
      record->currentShapeBankIndex = cell.ShapeIdx();
      record->currentPosition = PositionOf(cell);
    }
    parts[index] = cell.CellValue;
    auto& layers = shape.shapeMechanicsData ? *shape.shapeMechanicsData : shape.shapeMechanicsData.emplace();
    // Cleared first, or the apple that used to be in this cell would stay in its layer beside the
    // new block's values.
    for (auto& [mechanic, layer] : layers) layer.at(index) = 0;
    WriteMechanics(layers, cell, index, parts.size());
  }
}

bool GetBankTornadoPowerupResultsQry::AreMechanicPositionsValid(const ShapeBankDTO& bank) {
  const std::vector<BaseCell> cells = GetBaseCellsFromShapesQry::Execute(bank.shapes);
  return std::ranges::none_of(cells, [&](const BaseCell& cell) {
    return HasApple(cell) && !IsValidAppleCell(cell, RowsOfSlot(bank, cell.ShapeIdx()), cells);
  });
}

std::shared_ptr<Result> GetBankTornadoPowerupResultsQry::PerformFallbackOnCurrentShapeBank(
    const std::vector<std::shared_ptr<ShapeDTO>>& currentShapes, std::span<const BaseCell> blocks,
    const MoveRecords& originalPositions, Random& random) {
  // Copies: the bank's own records stay as they are until the caller applies the result.
  std::vector<std::shared_ptr<ShapeDTO>> present;
  for (const auto& shape : currentShapes)
    if (shape) present.push_back(std::make_shared<ShapeDTO>(*shape));
  // The shapes change places among the filled slots; null slots stay where they are, and there is
  // just one copy for each filled slot.
  random.Shuffle(present);
  auto result = std::make_shared<Result>();
  auto next = present.begin();
  for (const auto& shape : currentShapes) result->shapeBankDto.shapes.push_back(shape ? *next++ : nullptr);
  result->movedShapeCells = originalPositions;
  // Overwrites the copies' values, so that the blocks are dealt anew even where a shape keeps its
  // slot.
  ShuffleShapeValues(*result, blocks, random);
  return result;
}

void GetBankTornadoPowerupResultsQry::AssignMostCommonShapeColours(ShapeBankDTO& bank, std::vector<int> colours,
                                                                   Random& random) {
  // An empty list becomes zeros, which the next test then replaces by random colours. One positive
  // entry is enough to keep the whole list as given.
  if (colours.empty()) colours.assign(ShapeBankCtrl::kSlots, 0);
  if (std::ranges::none_of(colours, [](int colour) { return colour > 0; }))
    for (int& colour : colours) colour = GetRandomNormalShapeColourQry::Execute(random);
  for (int slot = 0; slot < std::ssize(bank.shapes); ++slot) {
    ShapeDTO* shape = bank.shapes[slot].get();
    if (!shape) continue;
    std::vector<std::pair<int, int>> tally;  // Colour and count, in the order met.
    for (const int value : shape->shapeData.value_or(std::vector<int>())) {
      if (value <= 0 || !BlockTypes::IsStandardCell(value)) continue;
      const int colour = BlockTypes::GetUnderlyingBoxCell(value);
      const auto entry = std::ranges::find(tally, colour, &std::pair<int, int>::first);
      if (entry == tally.end())
        tally.emplace_back(colour, 1);
      else
        ++entry->second;
    }
    // The first of the most common colours.
    const auto common = std::ranges::max_element(tally, std::less(), &std::pair<int, int>::second);
    // For colours 3, 5, 5, 3 both count 2, and the first met wins: 3. A shape without a standard
    // cell takes its slot's colour, and a slot beyond the list a random one.
    const int colour = common != tally.end()        ? common->first
                       : slot < std::ssize(colours) ? colours[slot]
                                                    : GetRandomNormalShapeColourQry::Execute(random);
    shape->shapeColor = static_cast<ShapeColor>(colour);
  }
}

// An apple needs a block right below it in the same shape. With 3 rows, row 1 passes if row 2 has
// a block in that column; row 2 is the last and always fails.
bool GetBankTornadoPowerupResultsQry::IsValidAppleCell(const BaseCell& cell, int rows,
                                                       std::span<const BaseCell> cells) {
  if (rows < 2 || cell.RowIdx() + 1 == rows) return false;
  return std::ranges::any_of(cells, [&](const BaseCell& other) {
    return other.ShapeIdx() == cell.ShapeIdx() && other.RowIdx() == cell.RowIdx() + 1 &&
           other.ColIdx() == cell.ColIdx();
  });
}

// Asks for the same block below as an apple does, because the apple will take this cell's place.
bool GetBankTornadoPowerupResultsQry::IsCellValidToSwapForApple(const BaseCell& cell, int rows,
                                                                std::span<const BaseCell> cells) {
  return !HasApple(cell) && IsValidAppleCell(cell, rows, cells);
}

}  // namespace Kestrel
