/*
 * Gives the records of shape selection and difficulty adjustment their JSON form, and two of them
 * a text form for people to read. Where key and member share a name, JSON_FIELDS lists them; where
 * they differ, each key is bound by hand, so a member can be renamed there without changing the
 * format. InvHandDdaConfig has both kinds: its own camel-case keys and, through a derived type,
 * the server's snake-case ones.
 */
#include "shared/data/difficulty.h"

namespace Kestrel {

// Run before a new file is applied, because a field which that file omits keeps its old value: a
// multiplier of 1.3 would otherwise carry over, while 1 leaves the weight unscaled. Everything
// else, including the shape overrides and the other curves, is left as it was.
void InvisibleHandConfigData::Reset() {
  horizontalLineClearCurve.keys.clear();
  verticalLineClearCurve.keys.clear();
  perfectFitDdaMultiplier = terminatorDdaMultiplier = 1;
}

void InvisibleHandConfigData::Members(JsonMembers& m) {
  // The keys are the members' own names, so renaming a member changes the format.
  JSON_FIELDS(m, version, maxBrc, brcValueOnClear, clearBankRefreshCountOnRevive, emptyBoardMod, emptyBoardCurve,
              alreadyInBankCurve, canBePlacedMod, canBePlacedCurve, inBankModValue, bigShapeMultiplier, bigShapeCurve,
              complexShapeMultiplier, complexShapeCurve, mercyMod, terminatorMod, sequentialTerminator, terminatorCurve,
              terminatorDdaMultiplier, complementaryFitCurve, boardStartingPosition, perfectFitModValue,
              perfectFitComplexShapeBonus, perfectFit100PercentBonus, minimumPerfectFitPercentage,
              minimumCellsFilledPercentage, perfectFitWeightedRandomness, perfectFitIgnoreSameCellsCalculations,
              perfectFitCurve, perfectFitDdaMultiplier, seenBeforeModValue, clearSeenBeforeModValueAfterBanks,
              seenBeforeRotModValue, clearSeenBeforeRotModValueAfterBanks, seenBeforeExactCurve, seenBeforeRotatedCurve,
              rngStrategy, cherryPickRange, shapes, horizontalLineClearCurve, verticalLineClearCurve);
}

void InvisibleHandConfig::Shape::Members(JsonMembers& m) { JSON_FIELDS(m, instanceID); }

// The keys begin in lower case and the members in upper case, so each pair is bound by hand.
void InvisibleHandConfig::CurvePoint::Members(JsonMembers& m) {
  m("serializedVersion", SerializedVersion);
  m("time", Time);
  m("value", Value);
  m("inSlope", InSlope);
  m("outSlope", OutSlope);
  m("tangentMode", TangentMode);
  m("weightedMode", WeightedMode);
  m("inWeight", InWeight);
  m("outWeight", OutWeight);
}

void InvisibleHandConfig::Curve::Members(JsonMembers& m) {
  m("serializedVersion", SerializedVersion);
  // Only the "m_" keys carry that prefix; serializedVersion does not.
  m("m_Curve", CurvePoints);
  m("m_PreInfinity", PreInfinity);
  m("m_PostInfinity", PostInfinity);
  m("m_RotationOrder", RotationOrder);
}

void InvisibleHandConfig::Members(JsonMembers& m) {
  m("version", Version);
  m("clearBankRefreshCountOnRevive", ClearBandRefreshCountOnRevive);
  m("brcValueOnClear", BrcValueOnClear);
  m("generateUnplacableShapesWhenBrcIsAbove", GenerateUnplacableShapesWhenBrcIsAbove);
  m("emptyBoardMod", EmptyBoardMod);
  m("canBePlacedMod", CanBePlacedMod);
  m("bigShapeMultiplier", BigShapeMultiplier);
  m("mercyMod", MercyMod);
  m("terminatorMod", TerminatorMod);
  m("maxBrc", MaxBrc);
  m("inBankModValue", InBankModValue);
  m("perfectFitModValue", PerfectFitModValue);
  m("seenBeforeModValue", SeenBeforeModValue);
  // SeenBeforeModValye differs by one letter from the member above but holds the rotated value, so
  // take care not to swap them.
  m("seenBeforeRotModValue", SeenBeforeModValye);
  // Unlike the other keys here, this one begins with a capital.
  m("OnReviveOnlyGenTheseShapes", OnReviveOnlyGenTheseShapes);
  // Kept as a plain integer here, whereas InvisibleHandConfigData holds an RngStrategies value.
  m("rngStrategy", RngStrategy);
  m("cherryPickRange", CherryPickRange);
  // This curve and those below are optional, so an absent curve can be told from one that has no
  // points.
  m("emptyBoardCurve", EmptyBoardCurve);
  m("terminatorCurve", TerminatorCurve);
  m("bigShapeCurve", BigShapeCurve);
  m("complexShapeCurve", ComplexShapeCurve);
  m("seenBeforeExactCurve", SeenBeforeExactCurve);
  m("perfectFitCurve", PerfectFitCurve);
  m("complimentaryFitCurve", ComplimentaryFitCurve);
  m("seenBeforeRotatedCurve", SeenBeforeRotatedCurve);
  m("alreadyInBankCurve", AlreadyInBankCurve);
  m("canBePlacedCurve", CanBePlacedCurve);
}

void InvisibleHandConfigItemOverride::Members(JsonMembers& m) { JSON_FIELDS(m, chance, url); }

bool InvHandDdaConfig::IsEmpty() const {
  // A new float field must be added here too, or a record that sets nothing else would still count
  // as empty.
  const auto values = {currentLevelWeight,
                       reviveWeight,
                       modifierForHarderTerminator,
                       modifierForEasierTerminator,
                       modifierForAbsoluteDeltaAdjustment,
                       minTerminatorMultiplier,
                       maxTerminatorMultiplier,
                       modifierForEasierPerfectFit,
                       modifierForHarderPerfectFit,
                       minPerfectFitMultiplier,
                       maxPerfectFitMultiplier};
  // The game count is compared exactly and the floats approximately, so tiny rounding remainders
  // count as zero. A default record is empty; one with reviveWeight 0.5 is not.
  return numberOfPreviousGames == 0 && std::ranges::all_of(values, [](float value) { return Approximately(value, 0); });
}

std::string InvHandDdaConfig::ToString() const {
  std::string text = "InvHandDdaConfig:";
  // Members is not virtual, so the names are the camel-case ones even when this is called on an
  // InvHandDdaConfigGameServer. A field added to Members appears in the text without a change
  // here.
  const Json fields = ToJson(*this);
  for (const auto& [name, value] : fields.Entries())
    text += fmt::format("\n  {}: {}", name, ToText(value.As<double>()));
  return text;
}

void InvHandDdaConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, currentLevelWeight, reviveWeight, modifierForHarderTerminator, modifierForEasierTerminator,
              modifierForAbsoluteDeltaAdjustment, minTerminatorMultiplier, maxTerminatorMultiplier,
              numberOfPreviousGames, modifierForEasierPerfectFit, modifierForHarderPerfectFit, minPerfectFitMultiplier,
              maxPerfectFitMultiplier);
}

// Replaces the base's list rather than extending it: calling the base as well would add each value
// a second time under its camel-case key. A field added to InvHandDdaConfig therefore needs its
// own line here.
void InvHandDdaConfigGameServer::Members(JsonMembers& m) {
  m("current_level_weight", currentLevelWeight);
  m("revive_weight", reviveWeight);
  m("modifier_for_harder_terminator", modifierForHarderTerminator);
  m("modifier_for_easier_terminator", modifierForEasierTerminator);
  m("modifier_for_absolute_delta_adjustment", modifierForAbsoluteDeltaAdjustment);
  m("min_terminator_multiplier", minTerminatorMultiplier);
  m("max_terminator_multiplier", maxTerminatorMultiplier);
  m("number_of_previous_games", numberOfPreviousGames);
  m("modifier_for_easier_perfect_fit", modifierForEasierPerfectFit);
  m("modifier_for_harder_perfect_fit", modifierForHarderPerfectFit);
  m("min_perfect_fit_multiplier", minPerfectFitMultiplier);
  m("max_perfect_fit_multiplier", maxPerfectFitMultiplier);
}

void InvHandDdaLevelStat::Members(JsonMembers& m) {
  // weightedAttempts is left out, so a freshly read record has 0 there until it is worked out
  // again.
  JSON_FIELDS(m, journeyId, levelIdx, sagaLevelIdx, sagaSeqIdx, levelId, attempts, revives);
}

// The current level and each entry of levelStats are optional, so check that a stat is present
// before using it.
void InvHandDdaStats::Members(JsonMembers& m) { JSON_FIELDS(m, currentIdx, currentLevelStats, levelStats); }
void InvHandDdaClassicConfigRangeDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, min, max); }
void InvHandDdaClassicConfigItemDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, name, url, range); }

void InvHandDdaClassicConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, trackLastAttemptsCount, numberOfClassicGamesBeforeActivation, calculateStrategy,
              configRanges);
}

std::string ExpectedAttemptsDataModel::ToString() const {
  // What counts is whether a maximum is present, not its value, so a maximum of 0 still prints as
  // a closed range. Levels 10 to 20 begin "(10-20:", and 10 without a maximum begins "(10+:".
  if (MaxLevel) return fmt::format("({}-{}: {})", MinLevel, *MaxLevel, ToText(Value));
  return fmt::format("({}+: {})", MinLevel, ToText(Value));
}

void ExpectedAttemptsDataModel::Members(JsonMembers& m) {
  m("min_level", MinLevel);
  m("max_level", MaxLevel);
  m("value", Value);
}

void JourneyDifficultyTagConfigContainer::Members(JsonMembers& m) { JSON_FIELDS(m, name, difficulty, enabled); }
// The enabled flag here belongs to the whole set, and each tag in the list has another of its own.
void JourneyDifficultyTagConfigDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, enabled, difficultyTags); }

}  // namespace Kestrel
