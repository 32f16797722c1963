/*
 * Picks one shape at a time for a bank and leaves the draft ready for the next pick. Candidates
 * are rated against the draft's board, which stores placements and ratings on the shapes
 * themselves; the strategies read those, so their results hold only for the board last rated. A
 * pick is recorded and then laid on the board, with or without its clears depending on the
 * strategy. Where a strategy finds nothing, a looser one may follow, down to a draw weighted by
 * score.
 */
#include "gameplay/classic/selection_strategies.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

float Rating(const ShapePlaceableGroup& placement) { return placement.PerfectFitDataModel.PerfectFitPercentage; }

// The best-rated placement that passes, the first on ties; null when none does.
const ShapePlaceableGroup* BestPlacement(const ShapeData& shape, auto&& passes) {
  const ShapePlaceableGroup* best = nullptr;
  for (const ShapePlaceableGroup& placement : shape.ShapePlaceableGroups)
    if (passes(placement) && (!best || Rating(placement) > Rating(*best))) best = &placement;
  return best;
}

const ShapePlaceableGroup* BestPerfectFit(const ShapeData& shape) {
  return BestPlacement(shape, [](const auto& placement) { return placement.PerfectFitDataModel.IsPerfectFit; });
}

// The order matters: the rating works on the placements that the first call lists.
void Rate(ShapeData& shape, WorkingBoard& board) {
  CanShapeBePlacedUtil::Execute(shape, board);
  PerfectFitUtil::CalculatePrefectFit(shape, board);
}

bool MayBePerfectFit(const ShapeData& shape) {
  return !shape.ForceExcludeFromSelection && shape.SelectedThisRoundCount <= 1 && shape.InBankMod >= 0 &&
         !shape.DidUseRotatedShape;
}

// Its lines are left uncleared.
void Occupy(BankDraft& draft, const ShapePlaceableGroup& placement) {
  // A row completed here stays full on the draft's board, so the next shape is fitted around it
  // instead of into the space a clear would open.
  draft.usedCells |= placement.Cells;
  draft.board.gridData |= placement.Cells;
}

std::string FitNote(const BankDraft& draft, std::string_view kind, int first, int second, float rating) {
  return fmt::format("[{}] {} ({}, {}) {}%", draft.selection.size(), kind, first, second, ToText(rating));
}

bool DrawByScore(const ShapeList& shapes, BankDraft& draft) {
  float total = 0;
  for (const auto& shape : shapes) total += shape->DynamicScore;
  const auto shape = GetRandomWeightedShapeQry::Execute(shapes, total, true);
  if (!shape) return false;
  draft.Record(shape, ShapeTypes::WeightedRandom, fmt::format("[{}] WeightedRandomShape", draft.selection.size()));

  // The board takes the first placement that clears a line, but with that line still full; when
  // there is none, it takes the first placement listed.
  const auto& placements = shape->ShapePlaceableGroups;
  if (const auto clearing = std::ranges::find_if(placements, &ShapePlaceableGroup::CanCreateClear);
      clearing != placements.end())
    draft.board.gridData = clearing->gridDataWithoutClears;
  else if (!placements.empty())
    draft.board.gridData = placements.front().gridData;
  return true;
}

}  // namespace

bool HandlePlaceableShapesCmd::Execute(ShapeList shapes, BankDraft& draft) {
  const GameStates& states = GameStates::Get();
  // A limit of 5 on 20 candidates keeps the first five, so the order of the list matters. Cutting
  // comes first to spare the rating of the rest.
  if (const int top = states.CherryPickingOnlyFromTop; top > 0 && top < std::ssize(shapes)) shapes.resize(top);
  // Everything is rated and scored before a strategy runs, since the weighted draws read
  // placements, ratings and scores without refreshing them.
  for (const auto& shape : shapes) {
    Rate(*shape, draft.board);
    shape->SumModValuesAndSetDynamicScore(PowerupsGameplayState::IsActive(PowerupsConstants::PowerupBankTornado));
  }
  const ShapeList ordinary = WithoutOnlyPerfectFit(shapes);

  if (SelectShapesForHorizontalClearsCmd::Execute(ordinary, draft)) {
    ZentrioLogger::Log(" -> did find horizontal clears", LogContext::HandlePlaceableShapesCmd);
    return true;
  }
  // Forcing skips the weighted draw and opens the perfect-fit search even when CanPerfectFit is
  // off. Without it, the weighted strategy has the last word once it is switched on: its false
  // isn't followed by the score draw below.
  const bool forced = OverrideStates::Get().ForcePerfectFit;
  if (!forced && states.PerfectFitWeightedRandomness)
    return SelectBestShapeOrderedByPerfectFitWeightedRandomCmd::Execute(
        ShapesWhere(shapes, [](const ShapeData& shape) { return shape.OnlyPerfectFit; }), draft);
  if ((forced || states.CanPerfectFit) && SelectBestShapeOrderedByPerfectFitWithPlaceableGroups::Execute(shapes, draft))
    return true;
  return SelectRandomWeightedShapeCmd::Execute(ordinary, draft);
}

std::optional<ShapePlacement> BestClearingShape(const PlaceableClearableShapeDataModel& summary,
                                                int (*rank)(const ShapeWithClearableCells&)) {
  const ShapeWithClearableCells* winner = nullptr;
  for (const auto& [name, clears] : summary.ShapesWithClearableCells)
    if (rank(clears) > (winner ? rank(*winner) : -1)) winner = &clears;
  if (!winner) return std::nullopt;

  // The first shape with the winner's name is kept while its placement improves: placements that
  // clear 1, 2 and 2 lines leave the second. The result holds a copy, so it outlives a later
  // rating.
  std::optional<ShapePlacement> best;
  for (const auto& shape : summary.CurrentPlaceableShapes) {
    if (shape->name != winner->shapeName) continue;
    for (const ShapePlaceableGroup& placement : shape->ShapePlaceableGroups) {
      if (!best)
        best = {shape, placement};
      else if (placement.HowManyRowsAndColsCanThisClear() > best->placement.HowManyRowsAndColsCanThisClear())
        best->placement = placement;
    }
  }
  return best;
}

bool SelectShapesForHorizontalClearsCmd::Execute(const ShapeList& shapes, BankDraft& draft) {
  const GameStates& states = GameStates::Get();
  if (!states.ShouldPreferHorizontalClears && !states.ShouldPreferVerticalClears) return false;
  // A shape that clears 3 rows but also 1 column ranks -1 and loses to one that clears 2 rows and
  // no column.
  const auto best = BestClearingShape(GetShapesWithClearableCellsQry::Execute(shapes, draft.board), [](auto& clears) {
    return clears.howManyColsCanThisClear > 0 ? -1 : clears.howManyRowsCanThisClear;
  });
  if (!best) return false;
  draft.Record(best->shape, ShapeTypes::HorizontalClear,
               fmt::format("[{}] HorizontalClear ({}, {})", draft.selection.size(), best->placement.StartRow,
                           best->placement.StartCol));
  // Unlike the other strategies, this one carries the clears over, so the next shape may use the
  // emptied lines.
  draft.board = WorkingBoard::After(best->placement);
  return true;
}

bool SelectBestShapeOrderedByPerfectFitWithPlaceableGroups::Execute(const ShapeList& shapes, BankDraft& draft) {
  std::optional<ShapePlacement> best;
  for (const auto& shape : shapes) {
    if (!MayBePerfectFit(*shape)) continue;
    Rate(*shape, draft.board);
    const ShapePlaceableGroup* fit = BestPerfectFit(*shape);
    // A fit rated 0 is never taken, and on equal ratings the earlier shape stays.
    if (fit && Rating(*fit) > (best ? Rating(best->placement) : 0)) best = {shape, *fit};
  }
  if (!best) return false;

  const ShapePlaceableGroup& fit = best->placement;
  draft.Record(best->shape, ShapeTypes::PerfectFit,
               FitNote(draft, "PerfectFitShape", fit.StartCol, fit.StartRow, Rating(fit)));
  HandleForcedPerfectFitShapeSelectedCmd::Execute();
  GameStates& states = GameStates::Get();
  if (states.TerminatorShapesThisRound > 0 && draft.selection.size() == 2) states.ComplementaryFitCurveVal = 0;
  Occupy(draft, fit);
  return true;
}

bool SelectBestShapeOrderedByPerfectFitWeightedRandomCmd::Execute(const ShapeList& shapes, BankDraft& draft) {
  ShapeList fitting;
  float total = 0;
  for (const auto& shape : shapes) {
    const ShapePlaceableGroup* fit = BestPerfectFit(*shape);
    // A name counts once, or a repeated shape would add its rating to the weight again.
    if (!fit || std::ranges::count(fitting, shape->name, &ShapeData::name)) continue;
    fitting.push_back(shape);
    total += Rating(*fit);
  }
  Random::Shared().Shuffle(fitting);
  const auto shape = fitting.empty() ? nullptr : GetWightedRandomShapeQry::Execute(fitting, total);
  if (!shape) return SelectBestShapeOrderedByPerfectFitCmd::Execute(shapes, draft);

  // Can't be null: the drawn shape came from the list of those with a perfect fit.
  const ShapePlaceableGroup& fit = *BestPerfectFit(*shape);
  draft.Record(shape, ShapeTypes::PerfectFit,
               FitNote(draft, "WeightedPerfectFitShape", fit.StartRow, fit.StartCol, Rating(fit)));
  HandleForcedPerfectFitShapeSelectedCmd::Execute();
  Occupy(draft, fit);
  return true;
}

// List order decides between shapes, and rating only between the placements of one shape. The
// placement taken need not be a perfect fit.
bool SelectBestShapeOrderedByPerfectFitCmd::Execute(const ShapeList& shapes, BankDraft& draft) {
  for (const auto& shape : shapes) {
    if (!MayBePerfectFit(*shape)) continue;
    Rate(*shape, draft.board);
    const auto* free =
        BestPlacement(*shape, [&](const auto& placement) { return !(placement.Cells & draft.usedCells); });
    if (!free) continue;

    draft.usedCells |= free->Cells;
    shape->CanBePlaced = true;
    draft.CountUse(*shape);
    if (free->PerfectFitDataModel.IsPerfectFit) {
      draft.Append(shape, ShapeTypes::PerfectFit,
                   FitNote(draft, "PerfectFitShape", free->StartRow, free->StartCol, Rating(*free)));
      HandleForcedPerfectFitShapeSelectedCmd::Execute();
    } else if (SelectRandomWeightedShapeCmd::Execute(WithoutOnlyPerfectFit(shapes), draft)) {
      // The score draw has recorded and laid down a shape of its own, so the use counted for this
      // one is taken back and its placement isn't laid.
      --shape->UsedCount;
      --shape->SelectedThisRoundCount;
      return true;
    } else {
      draft.Append(shape, ShapeTypes::Normal,
                   fmt::format("[{}] NormalShape ({}, {})", draft.selection.size(), free->StartRow, free->StartCol));
    }
    Occupy(draft, *free);
    return true;
  }
  return false;
}

bool SelectRandomWeightedShapeCmd::Execute(const ShapeList& shapes, BankDraft& draft) {
  const ShapeList fitting = ShapesWhere(
      shapes, [](const ShapeData& shape) { return shape.CanBePlaced && !shape.ShapePlaceableGroups.empty(); });
  return !fitting.empty() && DrawByScore(fitting, draft);
}

bool SelectRandomWeightedShapeWithTotalScoreCmd::Execute(const ShapeList& shapes, BankDraft& draft) {
  return DrawByScore(shapes, draft);
}

std::shared_ptr<ShapeData> GetRandomWeightedShapeQry::Execute(const ShapeList& shapes, float totalWeight,
                                                              bool handlePlacable) {
  // A reference, so the subtractions below change CurrentWeightedRnG too. With scores 5, 3 and 2,
  // a draw of 6 passes the first, leaving 1, which is under 3 and takes the second. If that one
  // must fit and doesn't, the remainder falls to -2 and the third is taken, provided it fits.
  float& draw = GameStates::Get().CurrentWeightedRnG = Random::Shared().Range(0.f, totalWeight);
  for (const auto& shape : shapes) {
    if (draw < shape->DynamicScore && (shape->CanBePlaced || !handlePlacable)) return shape;
    draw -= shape->DynamicScore;
  }
  return nullptr;
}

// The caller must pass the sum of the same scores, since a larger total can end in null. Whether a
// shape can be placed isn't tested here.
std::shared_ptr<ShapeData> GetRandomWeightedShapeQry::ExecuteWithTerminatorScore(const ShapeList& shapes,
                                                                                 float totalTerminatorScore) {
  float draw = Random::Shared().Range(0.f, totalTerminatorScore);
  for (const auto& shape : shapes) {
    if (draw < shape->TerminatorScore) return shape;
    draw -= shape->TerminatorScore;
  }
  return nullptr;
}

std::shared_ptr<ShapeData> GetWightedRandomShapeQry::Execute(const ShapeList& shapes, float totalPerfectFitWeight) {
  const float draw = Random::Shared().Value() * totalPerfectFitWeight;
  // The running sum is compared with the draw: ratings 60 and 40 with a draw of 70 give the second
  // shape. Summed in another order than the caller's total, it may round to just below the draw,
  // and then the result is null.
  float sum = 0;
  for (const auto& shape : shapes)
    if (const ShapePlaceableGroup* fit = BestPerfectFit(*shape); fit && draw <= (sum += Rating(*fit))) return shape;
  return nullptr;
}

}  // namespace Kestrel
