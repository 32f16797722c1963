/*
 * Compares the player's average attempts with what the level expects, and scales the terminator
 * and perfect-fit curve values by the result. All data passes through GameStates:
 * SetInvHandDdaConfig stores the settings, CalculateDdaOverrides stores DdaDelta and DdaDeltaAbs,
 * and the perfect-fit step reads all three, so they must run in that order. Both scaling steps
 * multiply their curve value in place, so running one twice on the same value compounds the
 * factor. FromServer lets the server replace single numbers, with the local setting as the
 * fallback.
 */
#include "gameplay/classic/journey_difficulty.h"

#include "gameplay/classic/shape_selection.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "gameplay/scoring/machine_learning.h"
#include "shared/data/journey_file.h"
#include "shared/data/server_records.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// The server's value for the level where it has one; `current` without the app's services.
float FromServer(float (IMachineLearningOutputProvider::*getter)(int, float), float current) {
  const auto provider = MachineLearningOutputProvider::GetMachineLearningOutputProvider();
  return provider ? ((*provider).*getter)(GetMlJourneyLevelQry::Execute(), current) : current;
}

void Warn(std::string_view text) { Log::Warning("{}", text); }

}  // namespace

int GetMlJourneyLevelQry::Execute() { return JourneyLevel::Get().sagaLevel + 1; }

void SetGameStateValuesCmd::SetInvHandDdaConfig() {
  GameStates& states = GameStates::Get();
  if (states.GameMode() != GameModes::Journey) return;
  // An event whose config is empty falls through to the level file, just as no event does. With
  // neither, the config and expected attempts stored earlier stay.
  if (const auto event = JourneyLevel::Get().event; event && !event->InvHandDdaConfig().IsEmpty()) {
    DebugState::LogGameState("[GameState][DDA] Invisible DDA config available from DDA Schema.");
    states.InvHandDdaConfig = std::make_shared<InvHandDdaConfig>(event->InvHandDdaConfig());
    InvHandDdaState::SetCurrentJourneyExpectedAttempts(event->ExpectedAttempts);
  } else if (const auto file = JourneyLevel::Get().levels) {
    DebugState::LogGameState("[GameState][DDA] Invisible DDA config available from GS JSON file (fallback).");
    // A file without settings stores null, which both scaling steps test for before they touch a
    // curve value.
    states.InvHandDdaConfig =
        file->invHandDdaConfig ? std::make_shared<InvHandDdaConfig>(*file->invHandDdaConfig) : nullptr;
    InvHandDdaState::SetCurrentJourneyExpectedAttempts(file->expectedAttempts);
  }
}

// The returns before the delta is stored leave DdaDelta and DdaDeltaAbs as they were; the later
// ones keep the new pair for the perfect-fit step.
void GetShapesBasedOnScoresQry::CalculateDdaOverrides() {
  GameStates& states = GameStates::Get();
  DebugState::LogGameState("[GameState][DDA] Start CalculateDdaOverrides");
  const float average = InvHandDdaState::GetPlayerMovingAvg(true);
  if (average == InvHandDdaState::kNoValue)
    return Warn("[GetShapesBasedOnScoresQry][DDA] Aborted: userMovingAvg is -Infinity");
  // The local value is looked up by the level's own index, while the server is asked by the saga's
  // number.
  const float expected = FromServer(&IMachineLearningOutputProvider::GetExpectedAttempts,
                                    InvHandDdaState::GetExpectedAttemptAtLevelIdx(JourneyLevel::Get().index));
  if (expected == InvHandDdaState::kNoValue)
    return Warn("[GetShapesBasedOnScoresQry][DDA] Aborted: expectedAttempt is -Infinity");
  if (expected == 0)
    return Warn("[GetShapesBasedOnScoresQry][DDA] Aborted: expectedAttempt is 0 (division by zero prevented)");

  // Negative for a player who needs fewer attempts than expected: an average of 2 against 4 gives
  // 2 / 4 - 1 = -0.5, and 6 against 4 gives 0.5.
  states.DdaDelta = average / expected - 1;
  DebugState::LogGameState("[GameState] DdaDelta [{}] = (userMovingAvg [{}] / expectedAttempt [{}]) - 1",
                           *states.DdaDelta, average, expected);
  // The distance in attempts gives the same ratio more weight on longer levels: 2 against 4 and 4
  // against 8 both have a delta of -0.5, but distances of 2 and 4.
  states.DdaDeltaAbs = std::abs(average - expected);

  const std::shared_ptr<InvHandDdaConfig> config = states.InvHandDdaConfig;
  if (!config) return ZentrioLogger::LogError("[GetShapesBasedOnScoresQry][DDA] GameStates.InvHandDdaConfig is null");
  const float max =
      FromServer(&IMachineLearningOutputProvider::GetMaxTerminatorMultiplier, config->maxTerminatorMultiplier);
  const float min = config->minTerminatorMultiplier;
  // Only the harder modifier can come from the server here; in the perfect-fit step it is the
  // easier one.
  const float modifier = states.IsDdaHarder()
                             ? FromServer(&IMachineLearningOutputProvider::GetModifierForHarderTerminator,
                                          config->modifierForHarderTerminator)
                             : config->modifierForEasierTerminator;

  // The minus turns a negative delta into a factor above 1. With a delta of -0.5, a distance of 2,
  // a modifier of 0.5 and an adjustment of 0.4 this is 1 - 0.4 * (0.5 * -0.5 * 2) = 1.2.
  float runtime = 1 - config->modifierForAbsoluteDeltaAdjustment * (modifier * states.DdaDelta * states.DdaDeltaAbs);
  runtime = runtime < min ? min : runtime > max ? max : runtime;
  states.TerminatorDdaMultiplierRuntime = runtime;
  // A factor of 0 or less would wipe out the curve value or turn its sign, so the curve stays
  // unscaled, though the runtime value is already stored.
  if (runtime <= 0)
    return ZentrioLogger::LogError(
        fmt::format("[GetShapesBasedOnScoresQry][DDA] TerminatorDdaMultiplierRuntimeValue: {}", runtime));
  if (runtime >= 1) {
    // The configured multiplier stretches only the part above 1: a runtime of 1.2 with a
    // multiplier of 2 gives 0.2 * 2 + 1 = 1.4. Factors below 1 are applied as they are and leave
    // TerminatorDdaMultiplierResult alone.
    states.TerminatorDdaMultiplierResult = (runtime - 1) * states.TerminatorDdaMultiplierConfig + 1;
    states.TerminatorCurveVal = states.TerminatorCurveVal * states.TerminatorDdaMultiplierResult;
  } else {
    states.TerminatorCurveVal = states.TerminatorCurveVal * runtime;
  }
  DebugState::LogGameState("[GameState][DDA] End CalculateDdaOverrides");
}

void HandleAndSetDdaPerfectFitMultiplierCmd::Execute() {
  GameStates& states = GameStates::Get();
  const std::shared_ptr<InvHandDdaConfig> config = states.InvHandDdaConfig;
  if (!config)
    return DebugState::LogGameState("[GameState] Don't apply DDA Perfect fit, because Inv Hand DDA config is null");

  const float modifier = states.IsDdaHarder()
                             ? config->modifierForHarderPerfectFit
                             : FromServer(&IMachineLearningOutputProvider::GetModifierForEasierPerfectFit,
                                          config->modifierForEasierPerfectFit);
  // The plus makes this run against the terminator factor: the same delta of -0.5, distance of 2,
  // modifier of 0.5 and adjustment of 0.4 give 1 + (-0.25 * 0.8) = 0.8.
  float runtime = 1 + (states.DdaDelta * modifier) * (states.DdaDeltaAbs * config->modifierForAbsoluteDeltaAdjustment);
  if (const float max =
          FromServer(&IMachineLearningOutputProvider::GetMaxPerfectFitMultiplier, config->maxPerfectFitMultiplier);
      runtime > max) {
    DebugState::LogGameState("[GameState][DDA] Perfect fit multiplier {} clamped to the maximum {}", runtime, max);
    runtime = max;
  } else if (runtime < config->minPerfectFitMultiplier) {
    DebugState::LogGameState("[GameState][DDA] Perfect fit multiplier {} clamped to the minimum {}", runtime,
                             config->minPerfectFitMultiplier);
    runtime = config->minPerfectFitMultiplier;
  }
  states.DdaPerfectFitMultiplierRuntime = runtime;
  // At exactly 1 both branches leave the curve value unchanged, so this agrees with the >= of the
  // terminator step.
  if (runtime > 1) {
    states.DdaPerfectFitMultiplierResult = (runtime - 1) * states.PerfectFitDdaMultiplierConfig + 1;
    states.PerfectFitCurveVal = states.PerfectFitCurveVal * states.DdaPerfectFitMultiplierResult;
  } else {
    states.PerfectFitCurveVal = states.PerfectFitCurveVal * runtime;
  }
}

void TriggerUseMlConfigJourneyLevelCmd::Execute(Corvane::GameEndReason reason) {
  if (reason != Corvane::GameEndReason::Win || GameStates::Get().GameMode() != GameModes::Journey) return;
  if (const auto provider = MachineLearningOutputProvider::GetMachineLearningOutputProvider())
    provider->UseMlConfigJourneyLevel(GetMlJourneyLevelQry::Execute());
}

}  // namespace Kestrel
