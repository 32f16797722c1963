/*
 * Chooses the shapes of the next bank. GetShapesBasedOnScoresQry loads the shared GameStates from
 * the configuration, then has SequentialSelection score the pool and pick in passes, working on a
 * draft copy of the board. A short bank is topped up with fallback shapes, and one in which
 * nothing fits gets a rescue shape; banks of forced sizes skip both. The pool holds shared
 * pointers, so scores, use counts and exclusion flags written during one step are seen by the
 * later ones.
 */
#include "gameplay/classic/shape_selection.h"

#include "gameplay/classic/journey_difficulty.h"
#include "gameplay/classic/selection_strategies.h"
#include "gameplay/classic/terminators.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/special_shapes.h"
#include "shared/services/crash_reporting.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

constexpr std::size_t kBankSize = GameStates::ConstantMaxShapesInBank;

bool Fits(const ShapeData& shape) { return shape.CanBePlaced; }

std::shared_ptr<ShapeData> AnyOf(const ShapeList& shapes) {
  return shapes.empty() ? nullptr : Random::Shared().Pick(shapes);
}

// Serves a single bank: Run moves the selection out of the draft, so each bank needs a new object.
// The configuration is held by reference and must outlive it.
class SequentialSelection {
 public:
  // The draft gets its own list and board, so dropping shapes from its pool does not shorten the
  // caller's list, though the shapes themselves are shared. The forced sizes are copied as well,
  // because they are used up as shapes are picked.
  SequentialSelection(const ShapeList& pool, const InvisibleHandConfigData& config, const WorkingBoard& board,
                      const ForcedShapeSizes& forcedSizes)
      : config_(config),
        draft_{pool, board},
        openSizes_(forcedSizes),
        wanted_(forcedSizes ? forcedSizes->size() : kBankSize) {}

  // Each pass scores the pool afresh, picks, and then reviews the pick. It ends when the bank is
  // full, when no candidates are left, or after the fifth pass, whose picks are kept without a
  // review. The result can therefore be short, and the caller has to deal with that.
  ShapeList Run() {
    constexpr int kBudget = 5;
    ResetBeforeRound(draft_.pool);
    const bool hasSpecialShape = !openSizes_ && SelectSpecialShape();
    // Settled once for the whole bank: picks laid on an empty board later do not switch the draw
    // back to fitting.
    const bool drawByScoreOnly = hasSpecialShape || draft_.board.gridData == 0;
    previousAmount_ = draft_.selection.size();
    // Drawn once for each bank, so that every pass measures the same number against the chance,
    // and repeated passes do not raise the odds.
    complementaryDraw_ = Random::Shared().Value();

    // A reference to the shared counter, not a copy: HandleCompFit reads the current pass from
    // GameStates.
    int& iteration = states_.GetSequentialShapesQryLoopCount = 0;
    while (draft_.selection.size() < wanted_) {
      ++iteration;
      // Remembered so that a pick taken back also gives back the cells it changed.
      const BoardMask before = draft_.board.gridData;
      if (!SelectMore(drawByScoreOnly)) break;
      if (iteration == kBudget) {
        const std::string text = fmt::format(
            "<color=red>NOT A BUG -> [JQ][Game][ShapeBankAlgorithmsCtrl] -> SelectSequentialShapes() -> Could not find "
            "a shape after {} tries iterationCount: {} !!!! Fallback shapes will be used (Sorted by "
            "DynamicScore)</color>",
            kBudget, iteration);
        ZentrioLogger::Log(text);
        CrashlyticsLogExceptionCmd::Execute(std::runtime_error(text));
        break;
      }
      // A bank with a special shape is not compared with the previous bank, so it may repeat the
      // rest of it.
      if (hasSpecialShape) continue;
      NoteLastName();
      ReviewLastShape(before);
    }
    return std::move(draft_.selection);
  }

 private:
  // Tries the rolled tier and then each lower one, so a roll of 3 may end with a shape of tier 1.
  // The shape goes straight into the selection without Record, so no use is counted for it here.
  bool SelectSpecialShape() {
    if (!CanUnlockSpecialShapesQry::Execute()) return false;
    for (int tier = RollSpecialShapeRarityTierQry::Execute(); tier >= 1; --tier) {
      const ShapeList locked = GetLockedSpecialShapesForTierRangeQry::Execute(tier, tier);
      if (locked.empty()) continue;
      ResetBeforeRound(locked);
      // The locked shapes are scored with a perfect fit forced and terminators off. overrides_
      // refers to the shared state, so it must be restored right after scoring, or the ordinary
      // picks that follow would be made under these settings.
      const OverrideStates usual = overrides_;
      overrides_.CanGenerateTerminators = overrides_.ForceComplimentaryFit = false;
      overrides_.ForcePerfectFit = true;
      CalculateShapeScoresCmd::Execute(locked, config_, draft_.board);
      overrides_ = usual;

      if (const auto shape = AnyOf(ShapesWhere(locked, GetSpecialShapeMeetsUnlockCriteriaQry::Execute))) {
        shape->DebugList.push_back(fmt::format("[Special Shape Tier {} Unlock", tier));
        draft_.selection.push_back(shape);
        UnlockShapeCmd::Execute(shape);
        return true;
      }
    }
    return false;
  }

  // False when there is nothing left to choose from.
  bool SelectMore(bool drawByScoreOnly) {
    // Shapes excluded by the review of the last pass leave the draft's pool here, before they can
    // be scored again.
    std::erase_if(draft_.pool, [](const auto& shape) { return shape->ForceExcludeFromSelection; });
    CalculateShapeScoresCmd::Execute(draft_.pool, config_, draft_.board);

    const bool terminatorsWanted = states_.TerminatorCurveVal > 0;
    // While terminators are wanted, shapes with a terminator score are kept out of this list and
    // can only come in through the unplaceable ones below.
    ShapeList ordered = ShapesByDescending(
        ShapesWhere(draft_.pool,
                    [&](const ShapeData& shape) { return !terminatorsWanted || shape.TerminatorScore == 0; }),
        &ShapeData::DynamicScore);
    if (ordered.empty()) return false;
    // This also drops the negative scores, after the test for an empty list. A true result
    // therefore means that there were candidates, not that a shape was added.
    ShuffleShapesWithSameScoresCmd::Execute(ordered);
    const ShapeList shortList = WithoutOnlyPerfectFit(ordered);

    if (drawByScoreOnly) {
      SelectRandomWeightedShapeWithTotalScoreCmd::Execute(shortList, draft_);
      return true;
    }
    // Only tried while the bank is empty. The pass then carries on to the ordinary picks below, so
    // a terminator does not use up the pass.
    if (terminatorsWanted && draft_.selection.empty()) {
      const ShapeList unplaceable = ShapesWhere(draft_.pool, [](auto& shape) { return shape.TerminatorScore > 0; });
      HandleUnplaceableShapesCmd::Execute(ShapesByDescending(unplaceable, &ShapeData::TerminatorScore), shortList,
                                          draft_);
    }
    if (WantsComplementaryFit())
      HandleCompFit(shortList);
    else
      HandlePlaceableShapesCmd::Execute(std::move(ordered), draft_);
    return true;
  }

  bool WantsComplementaryFit() const {
    const bool forced = overrides_.ForceComplimentaryFit;
    const float chance = states_.ComplementaryFitCurveVal;
    // The chance has to be above 0, because a draw of exactly 0 would otherwise pass against a
    // chance of 0.
    if (!forced && !(states_.TerminatorShapesThisRound >= 1 && chance > 0)) return false;
    // With a chance of 0.3, a draw of 0.25 enables the fit and one of 0.4 does not.
    const bool enabled = forced || complementaryDraw_ <= chance;
    DebugState::LogGameState("[GameState] Complementary fit enabled: {} (drew {} against {})", enabled,
                             complementaryDraw_, chance);
    return enabled;
  }

  void HandleCompFit(const ShapeList& shortList) {
    const std::size_t before = draft_.selection.size();
    HandlePlaceableShapesWithComplementaryFitCmd::Execute(shortList, draft_);
    // Success is judged by the selection having grown, and only then is one of the forced fits
    // used up. Otherwise the pass falls back to a draw by score.
    if (draft_.selection.size() > before) return HandleForcedComplimentaryFitShapeSelectedCmd::Execute();
    const int iteration = states_.GetSequentialShapesQryLoopCount;
    ZentrioLogger::Log(
        fmt::format("<color=cyan>[JQ][GetSequentialShapesQry] ComplementaryFit -> Could not find shapes! "
                    "iterationCount: {}, limit: {}, selectedShapesForThisRound: {}</color>",
                    iteration, 6 - iteration, before));
    SelectRandomWeightedShapeWithTotalScoreCmd::Execute(shortList, draft_);
  }

  void NoteLastName() {
    const std::size_t count = draft_.selection.size();
    if (count > names_.size())
      ZentrioLogger::LogError(fmt::format("Count: {} > selectedShapeNames.Length: {}", count, names_.size()));
    else if (count > 0)
      names_[count - 1] = draft_.selection.back()->name;
    else if (!openSizes_)
      ZentrioLogger::LogError("selectedShapesForThisRound is zero");
  }

  void ReviewLastShape(BoardMask boardBefore) {
    ShapeList& selection = draft_.selection;
    auto& history = states_.ShapeBankHistory;
    if (selection.size() >= wanted_ && history.size() > 1) {
      // A full bank with the same shapes as the previous one loses its last shape, which makes the
      // loop run again for another.
      if (AreShapeBanksEqual(names_, history.back())) TakeBackLastShape(boardBefore);
      previousAmount_ = selection.size();
    } else if (openSizes_ && selection.size() > previousAmount_) {
      std::vector<int>& sizes = *openSizes_;
      if (const auto used = std::ranges::find(sizes, selection.back()->NumberOfBlocks()); used != sizes.end())
        sizes.erase(used);
      for (const auto& shape : draft_.pool)
        if (!std::ranges::count(sizes, shape->NumberOfBlocks())) shape->ForceExcludeFromSelection = true;
    }
  }

  static bool AreShapeBanksEqual(std::vector<std::string>& a, std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    std::ranges::sort(a);
    std::ranges::sort(b);
    return a == b;
  }

  // Reverses the pick's counts, its entry in the statistics and its effect on the board. The
  // exclusion flag keeps the next pass from choosing the same shape again. The pop comes last, as
  // the shape is reached through the selection.
  void TakeBackLastShape(BoardMask boardBefore) {
    ShapeData& shape = *draft_.selection.back();
    shape.ForceExcludeFromSelection = true;
    --shape.UsedCount;
    --shape.SelectedThisRoundCount;
    shape.RemoveLastAddedDebugInfo();
    shape.DebugList.push_back("Removed");
    GameStats::Get().IncOrDecShapeType(shape.ShapeType, false);
    draft_.board.gridData = boardBefore;
    draft_.selection.pop_back();
  }

  GameStates& states_ = GameStates::Get();
  OverrideStates& overrides_ = OverrideStates::Get();
  const InvisibleHandConfigData& config_;
  BankDraft draft_;
  ForcedShapeSizes openSizes_;
  // Fixed at the start, because openSizes_ shrinks with each pick.
  const std::size_t wanted_;
  std::size_t previousAmount_ = 0;
  float complementaryDraw_ = 0;
  // Has a slot for every place in the bank from the start, as the comparison with the history
  // needs lists of equal length.
  std::vector<std::string> names_{kBankSize};
};

// Null when the strategy is none of these or its query finds nothing; the caller then keeps the
// bank as it is.
std::shared_ptr<ShapeData> RescueShape(const ShapeList& pool, RngStrategies strategy) {
  switch (strategy) {
    case RngStrategies::Random: return GetRandomShapeQry::Execute(pool, true);
    case RngStrategies::WeightedRandom:
      return GetRandomWeightedShapeQry::Execute(pool, GameStates::Get().TotalWeight, true);
    case RngStrategies::WeightedRandomWithCherryPicking: return GetRandomShapeWithCherryPickingQry::Execute(pool, true);
  }
  return nullptr;
}

// The perfect fit is decided again, after its value has been scaled.
void AdjustToThePlayer(const InvisibleHandConfigData& config) {
  GameStates& states = GameStates::Get();
  GetShapesBasedOnScoresQry::CalculateDdaOverrides();
  states.PerfectFitCurveVal = Clamp01(config.perfectFitCurve.Evaluate(states.BrcNorm()));
  HandleAndSetDdaPerfectFitMultiplierCmd::Execute();
  states.PerfectFitRnGVal = Random::Shared().Value();
  // Clamped again because the scaling can leave the range: 0.6 doubled is 1.2, which becomes 1.
  states.PerfectFitCurveVal = Clamp01(states.PerfectFitCurveVal);
  states.CanPerfectFit = states.PerfectFitRnGVal <= states.PerfectFitCurveVal;
  DebugState::LogGameState("[GameState][DDA] PerfectFitRnGVal {} against PerfectFitCurveVal {}",
                           states.PerfectFitRnGVal, *states.PerfectFitCurveVal);
}

}  // namespace

ShapeList GetShapesBasedOnScoresQry::Execute(const ShapeList& pool, const InvisibleHandConfigData& config,
                                             const ForcedShapeSizes& forcedShapeSizes) {
  const IGameplayCompatibility& engine = *IGameplayCompatibility::Instance();
  return Execute(pool, config, WorkingBoard::Of(engine.GetBoardAndLayersData()), engine.GetNumberOfOpenCells(),
                 forcedShapeSizes);
}

ShapeList GetShapesBasedOnScoresQry::Execute(const ShapeList& pool, const InvisibleHandConfigData& config,
                                             const WorkingBoard& board, int openCells,
                                             const ForcedShapeSizes& forcedShapeSizes) {
  GameStates& states = GameStates::Get();
  DebugState::LogGameState("[GameState] Start GetShapesBasedOnScoresQry");
  ReviveState::Get().DidRevive = false;
  // Both countdowns run before the state is filled, so a terminator block that ends now already
  // counts for this bank.
  HandleTerminatorBlockerCmd::Execute();
  HandleForcedPerfectFitCmd::Execute();
  SetGameStateValuesCmd::Execute(pool, config, openCells);
  // Has to follow the general set-up, whose perfect-fit value and draw it replaces.
  if (states.GameMode() == GameModes::Journey) AdjustToThePlayer(config);

  states.IsSelectingShapes = states.IsSelectingShapesSimClears = true;
  ShapeList selection = GetSequentialShapesQry::Execute(pool, config, board, forcedShapeSizes);
  states.IsSelectingShapes = states.IsSelectingShapesSimClears = false;

  if (!forcedShapeSizes) {
    if (selection.size() < kBankSize) GetFallbackShapesQry::Execute(pool, config, board, selection);
    // If no picked shape fits, the first gives way to a rescue shape, so the size of the bank does
    // not change.
    if (!selection.empty() && ShapesWhere(selection, Fits).empty())
      if (auto rescue = RescueShape(pool, config.rngStrategy)) selection.front() = std::move(rescue);
  }
  WorkingBoard realBoard = board;
  // During selection the flags were set against the draft's board, or simply to true by Record.
  // They are worked out again here on the board as it was passed in.
  for (const auto& shape : selection) shape->CanBePlaced = CanShapeBePlacedUtil::Execute(*shape, realBoard);

  // After this a shape's place in the bank no longer tells when it was picked.
  Random::Shared().Shuffle(selection);
  DebugState::LogGameState("[GameState] End GetShapesBasedOnScoresQry");
  return states.SelectedShapesThisRound = selection;
}

void HandleTerminatorBlockerCmd::Execute() {
  OverrideStates& overrides = OverrideStates::Get();
  // A countdown below 1 never ends the block here. Starting at 2, the first bank is still blocked
  // and the second is not.
  if (overrides.CanGenerateTerminators || overrides.TerminatorBlockerClearingIn < 1) return;
  if (--overrides.TerminatorBlockerClearingIn > 0) return;
  overrides.CanGenerateTerminators = true;
  DebugState::LogGameState(
      "[GameState][DDA][Terminator] CanGenerateTerminators set to true in HandleTerminatorBlockerCmd");
}

void HandleForcedPerfectFitCmd::Execute() {
  OverrideStates& overrides = OverrideStates::Get();
  // A force without a countdown is not ended here; HandleForcedPerfectFitShapeSelectedCmd ends it
  // when its amount is used up.
  if (!overrides.ForcePerfectFit || overrides.ForcePerfectFitClearingIn < 1) return;
  if (--overrides.ForcePerfectFitClearingIn > 0) return;
  overrides.ForcePerfectFit = false;
  overrides.ForcedPerfectFitAmount = 0;
}

void SetGameStateValuesCmd::Execute(const ShapeList& pool, const InvisibleHandConfigData& config, int openCells) {
  GameStates& states = GameStates::Get();
  Random& random = Random::Shared();
  SetInvHandDdaConfig();
  states.MaxBrc = config.maxBrc;
  const float time = states.BrcNorm();
  // Reads a curve at this bank's point and limits it to 0 to 1. The terminator and complex-shape
  // curves are evaluated directly and may go beyond that range.
  const auto share = [time](const Curve& curve) { return Clamp01(curve.Evaluate(time)); };

  states.BoardStartingPosition = config.boardStartingPosition;
  states.RngStrategy = RngStrategies::WeightedRandomWithCherryPicking;
  // The range is a percentage of the pool, rounded down: 25 percent of 42 shapes is 10.5, so 10. A
  // small pool can end at 0, and then cherry picking finds nothing.
  states.CherryPickingOnlyFromTop = FloorToInt(static_cast<float>(config.cherryPickRange) * pool.size() * 0.01f);
  states.TotalWeight = 0;
  states.MaxBlockCount = 0;
  for (const auto& shape : pool) states.MaxBlockCount = std::max(states.MaxBlockCount, shape->NumberOfBlocks());

  states.SlotsOpen = openCells;
  states.SlotsUsed = GameStates::ConstantTotalSlots - openCells;
  states.BoardEmptinessVal = states.SlotsOpen / GameStates::ConstantTotalSlots;
  states.EmptyBoardCurveVal = share(config.emptyBoardCurve);
  states.BoardEmptinessValMod = states.BoardEmptinessVal * states.EmptyBoardCurveVal;

  const bool terminators = OverrideStates::Get().CanGenerateTerminators;
  DebugState::LogGameState("[GameState] CanGenerateTerminators {}", ToText(terminators));
  // Zeros here switch terminators off for the whole bank, since selection only looks for them
  // while the curve value is above 0.
  states.TerminatorModValue = terminators ? config.terminatorMod : 0;
  states.TerminatorCurveVal = terminators ? config.terminatorCurve.Evaluate(time) : 0;
  if (terminators) states.TerminatorDdaMultiplierConfig = config.terminatorDdaMultiplier;
  states.TerminatorDdaMultiplierRuntime = 0;
  states.SequentialTerminator = config.sequentialTerminator;
  states.ComplementaryFitCurveVal = share(config.complementaryFitCurve);

  states.BigShapeMultiplier = config.bigShapeMultiplier;
  states.BigShapeCurveVal = share(config.bigShapeCurve);
  states.ComplexShapeMultiplier = config.complexShapeMultiplier;
  states.ComplexShapeCurveVal = config.complexShapeCurve.Evaluate(time);
  states.CanBePlacedCurveVal = share(config.canBePlacedCurve);
  states.InBankModValue = config.inBankModValue;
  states.AlreadyInBankCurve = share(config.alreadyInBankCurve);

  states.SeenBeforeModValue = config.seenBeforeModValue;
  states.SeenBeforeExactCurve = share(config.seenBeforeExactCurve);
  states.ClearSeenBeforeModValueAfterBanks = config.clearSeenBeforeModValueAfterBanks;
  states.SeenBeforeRotModValue = config.seenBeforeRotModValue;
  states.SeenBeforeRotatedCurve = share(config.seenBeforeRotatedCurve);
  states.ClearSeenBeforeRotModValueAfterBanks = config.clearSeenBeforeRotModValueAfterBanks;

  states.PerfectFitModValue = config.perfectFitModValue;
  states.PerfectFitComplexShapeBonus = config.perfectFitComplexShapeBonus;
  states.PerfectFit100PercentBonus = config.perfectFit100PercentBonus;
  states.MinimumPerfectFitPercentage = config.minimumPerfectFitPercentage;
  states.MinimumCellsFilledPercentage = config.minimumCellsFilledPercentage;
  states.PerfectFitWeightedRandomness = config.perfectFitWeightedRandomness;
  states.PerfectFitIgnoreSameCellsCalculations = config.perfectFitIgnoreSameCellsCalculations;
  states.PerfectFitDdaMultiplierConfig = config.perfectFitDdaMultiplier;
  states.PerfectFitCurveVal = states.PerfectFitCurveRawVal = share(config.perfectFitCurve);
  states.PerfectFitRnGVal = random.Value();
  // The value acts as a chance: 0.4 against 0.5 allows perfect fits, 0.7 does not.
  states.CanPerfectFit = states.PerfectFitRnGVal <= states.PerfectFitCurveVal;

  states.HorizontalClearCurveVal = share(config.horizontalLineClearCurve);
  states.VerticalClearCurveVal = share(config.verticalLineClearCurve);
  // Separate draws, so a bank can prefer clears in both directions, in one or in neither.
  states.HorizontalClearRnGVal = random.Value();
  states.VerticalClearRnGVal = random.Value();
  states.ShouldPreferHorizontalClears = states.HorizontalClearRnGVal <= states.HorizontalClearCurveVal;
  states.ShouldPreferVerticalClears = states.VerticalClearRnGVal <= states.VerticalClearCurveVal;

  // The other curves' values trace their own changes.
  DebugState::LogGameState(
      "[GameState] EmptyBoardCurveVal {}, SeenBeforeExactCurve {}, SeenBeforeRotatedCurve {}, AlreadyInBankCurve {}, "
      "CanBePlacedCurveVal {}",
      states.EmptyBoardCurveVal, states.SeenBeforeExactCurve, states.SeenBeforeRotatedCurve, states.AlreadyInBankCurve,
      states.CanBePlacedCurveVal);
}

ShapeList GetSequentialShapesQry::Execute(const ShapeList& pool, const InvisibleHandConfigData& config,
                                          const WorkingBoard& board, const ForcedShapeSizes& forcedShapeSizes) {
  return SequentialSelection(pool, config, board, forcedShapeSizes).Run();
}

void GetFallbackShapesQry::Execute(const ShapeList& pool, const InvisibleHandConfigData& config, WorkingBoard board,
                                   ShapeList& sequentialShapes) {
  // Filtered and ordered by the scores that the last pass left behind. The scoring that follows is
  // done on the board as it was passed in, without the picks, and refreshes which shapes can be
  // placed.
  const ShapeList candidates = ShapesByDescending(
      ShapesWhere(pool, [](const ShapeData& shape) { return shape.TerminatorScore == 0 && !shape.OnlyPerfectFit; }),
      &ShapeData::DynamicScore);
  if (!candidates.empty()) CalculateShapeScoresCmd::Execute(pool, config, board);
  ShapeList fitting = ShapesWhere(candidates, [](const ShapeData& shape) {
    return shape.CanBePlaced && GameStates::Get().BankRefreshCount >= shape.OnlyShowShapeAfterBrcValue;
  });
  if (fitting.empty())
    ZentrioLogger::LogError("[Execute] No placeable shapes???", LogContext::GetShapesBasedOnScoresQry);
  Random::Shared().Shuffle(fitting);

  // The fitting shapes are used only if they and the picks together exceed the bank size. In a
  // bank of three, one pick and three fitting shapes are enough, but one and two are not; then the
  // candidates are taken from the highest score down, whether they fit or not.
  const bool enoughFit = sequentialShapes.size() + fitting.size() > kBankSize;
  for (const auto& shape : enoughFit ? fitting : candidates)
    if (sequentialShapes.size() < kBankSize) sequentialShapes.push_back(shape);
  // Marks the whole bank, including the shapes picked before the fallback.
  for (const auto& shape : sequentialShapes) shape->DebugList.push_back("!!! FallbackShape !!!");
}

std::shared_ptr<ShapeData> GetRandomShapeQry::Execute(const ShapeList& shapes, bool handlePlaceable) {
  const ShapeList fitting = ShapesWhere(shapes, Fits);
  // Draws among the fitting shapes only if there are more of them than a bank holds; otherwise any
  // shape of the list may come up.
  return AnyOf(handlePlaceable && fitting.size() > kBankSize ? fitting : shapes);
}

std::shared_ptr<ShapeData> GetRandomShapeWithCherryPickingQry::Execute(const ShapeList& shapes, bool handlePlacable) {
  // The lower limit of 0 matters because a negative number would become a huge unsigned size.
  const std::size_t top = std::max(GameStates::Get().CherryPickingOnlyFromTop, 0);
  ShapeList best = ShapesByDescending(handlePlacable ? ShapesWhere(shapes, Fits) : shapes, &ShapeData::DynamicScore);
  // With too few fitting shapes the list as given takes over, in its own order: if the top is 10
  // and only 7 fit, the first 10 of the list are used.
  if (best.size() < top) best = shapes;
  best.resize(std::min(top, best.size()));
  // An even draw among those left, with no weighting by score. The result is null if none has a
  // positive score and an in-bank modifier of at least 0.
  return AnyOf(
      ShapesWhere(best, [](const ShapeData& shape) { return shape.DynamicScore > 0 && shape.InBankMod >= 0; }));
}

}  // namespace Kestrel
