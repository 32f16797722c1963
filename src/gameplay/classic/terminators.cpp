/*
 * Deals the shapes that do not fit the board and the shapes whose clears make room for them. Both
 * entry points work on one BankDraft: the terminator step fills an empty selection, and the
 * complementary step then adds to it. They are linked by GameStates::TerminatorShapes, which
 * RecordTerminator extends and the complementary searches read, so terminators have to be chosen
 * first. Placements are tried on copies of the board, and the draft's own board moves on only when
 * later picks should see a changed one.
 */
#include "gameplay/classic/terminators.h"

#include "gameplay/classic/selection_strategies.h"
#include "gameplay/core/game_states.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// The searches try shapes on boards that may never be, so they ask this and leave the shapes' own placements alone.
bool FitsAfter(BoardMask shape, const ShapePlaceableGroup& placement) {
  return Anchors(shape, WorkingBoard::After(placement).Open());
}

// Gives the placements themselves where FitsAfter only tells whether there is one. A caller that
// takes the first of them must already know that the shape fits.
std::vector<ShapePlaceableGroup> PlacementsAfter(BoardMask shape, const ShapePlaceableGroup& placement) {
  WorkingBoard board = WorkingBoard::After(placement);
  return FindPlacements(shape, board);
}

// The first terminator in dealing order that fits after the placement, or null. The pointer is
// borrowed from the list in GameStates, which keeps the shape alive.
const ShapeData* TerminatorFreedBy(const ShapePlaceableGroup& placement) {
  for (const auto& terminator : GameStates::Get().TerminatorShapes)
    if (FitsAfter(ShapeMask(*terminator), placement)) return terminator.get();
  return nullptr;
}

// Only the candidates count a terminator against its rotations.
void RecordTerminator(const std::shared_ptr<ShapeData>& shape, std::string_view kind, const ShapeList& candidates,
                      BankDraft& draft) {
  // The draft holds a copy of the candidates only while Record runs. The real pool comes back
  // afterwards, so changes that Record makes to the copied list are dropped with it.
  ShapeList pool = std::exchange(draft.pool, candidates);
  draft.Record(shape, ShapeTypes::Terminator, fmt::format("<color=red>[{}] {}</color>", draft.selection.size(), kind));
  draft.pool = std::move(pool);
  ++GameStates::Get().TerminatorShapesThisRound;
  // This list is what TerminatorFreedBy searches, so a terminator left out of it would get no
  // complementary fit.
  GameStates::Get().TerminatorShapes.push_back(shape);
}

// The whole part of the curve is certain and the rest is a chance, with never more than two. A
// curve of 0.3 gives one terminator when the draw is at most 0.3; a curve of 1.3 gives two for a
// draw of 0.2 and one for a draw of 0.5. The number is drawn even when the curve is zero, so the
// shared generator moves on either way.
int DrawTerminatorCount() {
  const float draw = Random::Shared().Value(), curve = GameStates::Get().TerminatorCurveVal;
  if (curve <= 0) return 0;
  return curve < 1 ? draw <= curve : 1 + (draw <= curve - 1);
}

// The blocked shape, and then the one that blocks it wherever it goes; empty when there is no such pair. Each shape's
// blocks and each placement's open cells are worked out once, not once for every pair.
ShapeList FindBlockingPair(const ShapeList& shapes, int& checks) {
  // The masks stay in step with `shapes`, index for index; the rooms are those of the current
  // blocker alone.
  std::vector<BoardMask> masks, rooms;
  for (const auto& shape : shapes) masks.push_back(ShapeMask(*shape));
  for (const auto& blocker : shapes) {
    // Without a placement there would be no rooms, and none_of over nothing is true, so the shape
    // would pass for a blocker of everything.
    if (blocker->ShapePlaceableGroups.empty()) continue;
    rooms.clear();
    for (const ShapePlaceableGroup& placement : blocker->ShapePlaceableGroups)
      rooms.push_back(WorkingBoard::After(placement).Open());
    for (std::size_t blocked = 0; blocked < shapes.size(); ++blocked) {
      if (shapes[blocked]->name == blocker->name) continue;
      const auto leavesRoom = [&](BoardMask room) { return ++checks, Anchors(masks[blocked], room) != 0; };
      if (std::ranges::none_of(rooms, leavesRoom)) return {shapes[blocked], blocker};
    }
  }
  return {};
}

void HandleSeqTerminator(ShapeList shapes, const ShapeList& candidates, BankDraft& draft) {
  // The pair search stops at its first find, so this order decides which of several pairs is
  // dealt.
  Random::Shared().Shuffle(shapes);
  // The placements are worked out for the draft's board before the test reads them. A shape with
  // even one clearing placement is dropped, because a clear could open room for the other half of
  // the pair.
  shapes = ShapesWhere(shapes, [&](ShapeData& shape) {
    CanShapeBePlacedUtil::Execute(shape, draft.board);
    PerfectFitUtil::CalculatePrefectFit(shape, draft.board);
    return std::ranges::none_of(shape.ShapePlaceableGroups, &ShapePlaceableGroup::CanCreateClear);
  });
  int checks = 0;
  const ShapeList pair = FindBlockingPair(shapes, checks);
  ZentrioLogger::Log(fmt::format(" -> howManyLoopIterations: {}", checks), LogContext::HandleSeqTerminator);
  for (const auto& shape : pair) RecordTerminator(shape, "SeqTerminatorShape", candidates, draft);
  // The blocker is last in the pair and has at least one placement, or the search would have
  // skipped it. Later picks see the board as if it had been put in the first of them.
  if (!pair.empty()) draft.board.gridData = pair.back()->ShapePlaceableGroups.front().gridData;
}

void RecordComplementaryFit(const std::shared_ptr<ShapeData>& shape, const ShapePlaceableGroup& placement,
                            std::string_view target, std::string_view step, BankDraft& draft) {
  draft.Record(shape, ShapeTypes::ComplementaryFit,
               fmt::format("[{}] CompFitShape ({}, {}) for {} [{}]", draft.selection.size(), placement.StartRow,
                           placement.StartCol, target, step));
}

void FindComplementaryFitShape(const ShapeList& placeable, BankDraft& draft) {
  for (const auto& shape : placeable)
    for (const ShapePlaceableGroup& placement : shape->ShapePlaceableGroups) {
      const ShapeData* terminator = TerminatorFreedBy(placement);
      if (!terminator) continue;
      // There is a first placement here because TerminatorFreedBy has just found that this
      // terminator fits.
      const ShapePlaceableGroup room = PlacementsAfter(ShapeMask(*terminator), placement).front();
      RecordComplementaryFit(shape, placement,
                             fmt::format("{} ({}, {})", terminator->name, room.StartRow, room.StartCol),
                             "FindComplementaryFitShape", draft);
      GameStates::Get().ComplementaryFitCurveVal = 0;
      // With one terminator and this fit chosen, one place is left, so the third shape is picked
      // for the board on which both have been played.
      if (draft.selection.size() == 2) draft.board = WorkingBoard::After(room);
      return;
    }
}

// Looks two moves ahead: the first may be any placement, the second must clear, and a terminator
// must fit after both. The first such pair in shuffled order is recorded.
void FindSequentialComplementaryFitShapes(BankDraft& draft) {
  GameStates& states = GameStates::Get();
  ShapeList& pool = draft.pool;
  Random::Shared().Shuffle(pool);

  struct Move {
    std::size_t shape;  // In the pool.
    // Points into the shape's own placement list, so those lists must not be worked out again
    // while the moves are in use.
    const ShapePlaceableGroup* placement;
  };
  std::vector<Move> moves;
  std::vector<BoardMask> masks;
  for (std::size_t shape = 0; shape < pool.size(); ++shape) {
    // Added before the refresh test can skip the shape, so that a pool index also finds the right
    // mask.
    masks.push_back(ShapeMask(*pool[shape]));
    // With a value of 5 the shape is still held back at refresh 5 and may first be used at refresh
    // 6.
    if (pool[shape]->OnlyShowShapeAfterBrcValue >= states.BankRefreshCount) continue;
    CanShapeBePlacedUtil::Execute(*pool[shape], draft.board);
    for (const ShapePlaceableGroup& placement : pool[shape]->ShapePlaceableGroups) moves.push_back({shape, &placement});
  }
  Random::Shared().Shuffle(moves);

  states.SeqCompfitIterations = 0;
  std::vector<char> tried;
  for (const Move& first : moves) {
    // The second move matters only by its shape, so each shape is tried where it first comes up.
    tried.assign(pool.size(), false);
    for (const Move& second : moves) {
      // Only the identical move is passed over, and without marking its shape as tried. The same
      // shape can therefore serve as both moves if it has another placement.
      if (&second == &first || std::exchange(tried[second.shape], true)) continue;
      ++states.SeqCompfitIterations;
      for (const ShapePlaceableGroup& clear :
           FindClearingPlacements(masks[second.shape], WorkingBoard::After(*first.placement))) {
        ++states.SeqCompfitIterations;
        const ShapeData* terminator = TerminatorFreedBy(clear);
        if (!terminator) continue;
        RecordComplementaryFit(pool[first.shape], *first.placement, terminator->name,
                               "CanSeqGroupMakeClearForTerminator - S1", draft);
        RecordComplementaryFit(pool[second.shape], clear, terminator->name, "CanSeqGroupMakeClearForTerminator - S2",
                               draft);
        return;
      }
    }
  }
}

void FindShapeWithMostClears(const PlaceableClearableShapeDataModel& summary, BankDraft& draft) {
  const auto best = BestClearingShape(summary, [](auto& clears) { return clears.howManyRowsAndColsCanThisClear; });
  if (!best) return;
  RecordComplementaryFit(best->shape, best->placement, "", "FindShapeWithMostClears", draft);
  GameStates::Get().ComplementaryFitCurveVal = 0;
}

}  // namespace

void HandleUnplaceableShapesCmd::Execute(const ShapeList& unplaceableShapes, const ShapeList& candidates,
                                         BankDraft& draft) {
  if (!draft.selection.empty()) return;
  if (unplaceableShapes.empty()) {
    if (!GameStates::Get().SequentialTerminator) return;
    for (const auto& shape : candidates) shape->TerminatorScore = shape->NumberOfBlocks();
    DrawTerminatorCount();  // Drawn, but a sequential pair is dealt whenever there is one.
    return HandleSeqTerminator(ShapesByDescending(candidates, &ShapeData::TerminatorScore), candidates, draft);
  }

  // From here on the number is a wish: zero ends the loop at once, and failed draws can leave
  // fewer.
  const std::size_t wanted = DrawTerminatorCount();
  float total = 0;
  for (const auto& shape : unplaceableShapes) total += shape->TerminatorScore;
  // A rejected draw uses up an attempt too. With three unplaceable shapes there are at most three
  // draws, even if two terminators are wanted and only one has been found.
  for (std::size_t draws = 0; draws < unplaceableShapes.size() && draft.selection.size() < wanted; ++draws) {
    const auto shape = GetRandomWeightedShapeQry::ExecuteWithTerminatorScore(unplaceableShapes, total);
    if (!shape || shape->InBankMod < 0 || CanShapeBePlacedUtil::Execute(*shape, draft.board)) continue;
    shape->CanBePlaced = false;
    RecordTerminator(shape, "TerminatorShape", candidates, draft);
  }
}

void HandlePlaceableShapesWithComplementaryFitCmd::Execute(const ShapeList& candidates, BankDraft& draft) {
  const PlaceableClearableShapeDataModel summary = GetShapesWithClearableCellsQry::Execute(candidates, draft.board);
  if (draft.selection.size() > 2) return;
  if (!GameStates::Get().TerminatorShapes.empty()) {
    FindComplementaryFitShape(summary.CurrentPlaceableShapes, draft);
    // One terminator and one fit make two, so the bank is left for other pickers to finish. With
    // two terminators dealt, this returns whether or not a fit was found.
    if (draft.selection.size() > 1) return;
    FindSequentialComplementaryFitShapes(draft);
    // One terminator and a sequential pair make three. If no pair was found, the shape with the
    // most clears is tried instead.
    if (draft.selection.size() > 2) return;
  }
  FindShapeWithMostClears(summary, draft);
}

}  // namespace Kestrel
