/*
 * Gives each shape of a pool its dynamic score for a board, and keeps the books when one is
 * picked. CalculateShapeScoresCmd resets every shape, scores those that are available and adds up
 * the total weight. BankDraft::Record then counts the use, passes it on to copies and rotations in
 * the pool, and appends the shape to the selection. Weights and curve values come from the shared
 * GameStates, which must be filled for the bank beforehand.
 */
#include "gameplay/classic/shape_scores.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/powerups_gameplay_state.h"

namespace Kestrel {
namespace {

// A shape counts as big above this many blocks, and as complex above this many edges.
constexpr int kPlainShapeLimit = 4;

// With a curve value of 0.5, two uses and a mod value of 10 this gives 10; an unused shape gets 0.
float SeenBeforeMod(const ShapeData& shape) {
  const GameStates& states = GameStates::Get();
  return states.SeenBeforeExactCurve * shape.UsedCount * states.SeenBeforeModValue;
}

float SeenBeforeRotateMod(const ShapeData& shape) {
  const GameStates& states = GameStates::Get();
  return states.SeenBeforeRotatedCurve * shape.UsedCountRotated * states.SeenBeforeRotModValue;
}

// A negative countdown means not started, and is loaded from the configured value. Configured as
// 3, it goes 3 to 2, then 2 to 1, and the third pass clears the modifier and the use count and
// returns the countdown to -1. Values of 0 and 1 both clear on the first pass; a negative one
// never does.
void HandleClearsForShapes(int& countdown, int configured, float& modifier, int& usedCount) {
  if (countdown < 0) countdown = configured;
  // The order of the tests matters: the countdown is only lowered while the modifier is not 0.
  if (modifier == 0 || countdown < 0 || countdown-- >= 2) return;
  modifier = 0;
  countdown = -1;
  usedCount = 0;
}

void Score(ShapeData& shape, const InvisibleHandConfigData& config, WorkingBoard& board) {
  const GameStates& states = GameStates::Get();
  const int blocks = shape.NumberOfBlocks();
  const bool isComplex = shape.Edges > kPlainShapeLimit;

  shape.CanBePlaced = CanShapeBePlacedUtil::Execute(shape, board);
  PerfectFitUtil::CalculatePrefectFit(shape, board);
  if (shape.PerfectFitMod > 0) {
    // The bonuses are added after scaling. A fit of 10 with a mod value of 2 and a full-fit bonus
    // of 50 gives 50 + 20 = 70; a fit of 9 gives 18, before any bonus for a complex shape.
    const float bonus = (shape.PerfectFitMod >= 10 ? states.PerfectFit100PercentBonus : 0) +
                        (isComplex ? states.PerfectFitComplexShapeBonus : 0);
    shape.PerfectFitMod = bonus + shape.PerfectFitMod * states.PerfectFitModValue;
  }

  if (shape.CanBePlaced) {
    shape.CanBePlacedMod = config.canBePlacedMod * states.CanBePlacedCurveVal;
    if (ReviveState::Get().DidRevive) shape.MercyMod = config.mercyMod;
  } else if (OverrideStates::Get().CanGenerateTerminators) {
    // Truncation can turn a small product into 0: 0.75 becomes 0, and selection then does not
    // treat the shape as a terminator.
    shape.TerminatorScore = TruncateToInt(states.TerminatorCurveVal * shape.Score() * states.TerminatorModValue);
  }

  // Once over the limit the whole number counts, not the excess: 5 blocks weigh 5, while 4 weigh
  // 0. Edges work the same way below.
  shape.BigShapeMod = states.BigShapeCurveVal * (blocks > kPlainShapeLimit ? blocks : 0) * states.BigShapeMultiplier;
  shape.ComplexShapeMod = states.ComplexShapeCurveVal * (isComplex ? shape.Edges : 0) * states.ComplexShapeMultiplier;
  shape.SeenBeforeMod = SeenBeforeMod(shape);
  shape.SeenBeforeRotateMod = SeenBeforeRotateMod(shape);
  // Sits between working out the seen-before modifiers and summing them, so that an expired one is
  // already 0 in the score.
  HandleSeenBeforeClearsCmd::Execute(shape);
  const float size = states.MaxBlockCount > 0 ? static_cast<float>(blocks) / states.MaxBlockCount : 0;
  shape.EmptyBoardMod = size * states.BoardEmptinessValMod * config.emptyBoardMod;
  shape.SumModValuesAndSetDynamicScore(PowerupsGameplayState::IsActive(PowerupsConstants::PowerupBankTornado));
}

}  // namespace

void BankDraft::Record(const std::shared_ptr<ShapeData>& shape, ShapeTypes type, std::string note) {
  if (type != ShapeTypes::Terminator) shape->CanBePlaced = true;
  CountUse(*shape);
  Append(shape, type, std::move(note));
}

void BankDraft::CountUse(ShapeData& shape) const {
  const GameStates& states = GameStates::Get();
  shape.IsAlreadyInBank = true;
  ++shape.UsedCount;
  ++shape.SelectedThisRoundCount;
  shape.InBankMod = states.InBankModValue * states.AlreadyInBankCurve;
  // Kept because Append recomputes DynamicScore with the modifiers set here. For the same reason
  // CountUse has to come before Append.
  shape.DynamicScoreWhenSelected = shape.DynamicScore;
  // Needs the use count that was raised above.
  shape.SeenBeforeMod = SeenBeforeMod(shape);
  UpdateShapeValuesCmd::Execute(pool, shape);
  shape.SeenBeforeRotateMod = SeenBeforeRotateMod(shape);
}

void BankDraft::Append(const std::shared_ptr<ShapeData>& shape, ShapeTypes type, std::string note) {
  shape->DebugList.push_back(std::move(note));
  shape->SetShapeType(type, true);
  GameStats::Get().IncOrDecShapeType(type, true);
  selection.push_back(shape);
  shape->SumModValuesAndSetDynamicScore(PowerupsGameplayState::IsActive(PowerupsConstants::PowerupBankTornado));
}

ShapeList WithoutOnlyPerfectFit(const ShapeList& shapes) {
  return ShapesWhere(shapes, [](const ShapeData& shape) { return !shape.OnlyPerfectFit; });
}

void CalculateShapeScoresCmd::Execute(const ShapeList& shapes, const InvisibleHandConfigData& config,
                                      WorkingBoard& board) {
  GameStates& states = GameStates::Get();
  states.TotalWeight = states.AvgShapeScore = 0;
  for (const auto& shape : shapes) {
    shape->ResetBeforeIteration();
    if (states.BankRefreshCount < shape->OnlyShowShapeAfterBrcValue || shape->ForceExcludeFromSelection) {
      shape->DebugList.push_back(fmt::format("OnlyAfterBrc:{}", shape->OnlyShowShapeAfterBrcValue));
      // The lowest float marks a shape as out of the running: ShuffleShapesWithSameScoresCmd drops
      // it as negative. It is left out of TotalWeight, which it would swamp.
      shape->DynamicScore = std::numeric_limits<float>::lowest();
    } else {
      Score(*shape, config, board);
      states.TotalWeight += shape->DynamicScore;
    }
  }
}

void HandleSeenBeforeClearsCmd::Execute(ShapeData& shape) {
  const GameStates& states = GameStates::Get();
  HandleClearsForShapes(shape.ClearSeenBeforeModValueAfterBanks, states.ClearSeenBeforeModValueAfterBanks,
                        shape.SeenBeforeMod, shape.UsedCount);
  HandleClearsForShapes(shape.ClearSeenBeforeRotModValueAfterBanks, states.ClearSeenBeforeRotModValueAfterBanks,
                        shape.SeenBeforeRotateMod, shape.UsedCountRotated);
}

void UpdateShapeValuesCmd::Execute(const ShapeList& allShapes, const ShapeData& shape) {
  if (shape.name.empty()) return;
  const GameStates& states = GameStates::Get();
  // For "L_90" the family is "L_". Without an underscore rfind gives npos, adding 1 wraps to 0,
  // and the empty family matches no rotations.
  const std::string_view family = std::string_view(shape.name).substr(0, shape.name.rfind('_') + 1);
  for (const auto& other : allShapes) {
    if (other->name == shape.name) {
      other->SelectedThisRound = true;
      other->UsedCount = shape.UsedCount;
      other->UsedCountRotated = shape.UsedCountRotated;
      other->IsAlreadyInBank = shape.IsAlreadyInBank;
      other->SeenBeforeMod = shape.SeenBeforeMod;
      other->SeenBeforeRotateMod = shape.SeenBeforeRotateMod;
    } else if (!family.empty() && Contains(other->name, family)) {
      ++other->UsedCountRotated;
      if (states.SeenBeforeRotModValue > 0 && states.SeenBeforeRotatedCurve > 0) other->DidUseRotatedShape = true;
    }
  }
}

void HandleForcedPerfectFitShapeSelectedCmd::Execute() {
  OverrideStates& overrides = OverrideStates::Get();
  // An amount of 2 drops to 1 and the force stays; the next pick drops it to 0 and ends it. With
  // an amount of 0 the flag is left as it is, unlike the complementary fit below, whose flag is
  // cleared.
  if (overrides.ForcedPerfectFitAmount > 0) overrides.ForcePerfectFit = --overrides.ForcedPerfectFitAmount > 0;
}

void HandleForcedComplimentaryFitShapeSelectedCmd::Execute() {
  int& amount = OverrideStates::Get().ForcedComplimentaryFitAmount;
  OverrideStates::Get().ForceComplimentaryFit = amount > 0 && --amount > 0;
}

// Expects a list sorted by score, since only neighbours are compared. Of 9, 5, 5, 2 just the two
// fives can change places. A score of 0 is kept.
void ShuffleShapesWithSameScoresCmd::Execute(ShapeList& shapes) {
  std::erase_if(shapes, [](const auto& shape) { return shape->DynamicScore < 0; });
  for (auto run = shapes.begin(); run != shapes.end();) {
    const auto end =
        std::find_if(run + 1, shapes.end(), [&](auto& shape) { return shape->DynamicScore != (*run)->DynamicScore; });
    Random::Shared().Shuffle(std::span(run, end));
    run = end;
  }
}

}  // namespace Kestrel
