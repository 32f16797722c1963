/*
 * Lists, record by record, the fields that take part in JSON for the board mechanics and the
 * bank's colours. The settings of a journey are reached through the list of MechanicConfigs, which
 * names the records that hold them. A field added to a struct takes no part in the JSON until it
 * is named here as well.
 */
#include "shared/data/mechanic_configs.h"

namespace Kestrel {

void MultiplierConfig::Members(JsonMembers& m) { JSON_FIELDS(m, enabled, maxMultiplierCellsOnBoard, probability); }

// Serves the apple entries too, since their type is an alias of this one.
void BoxOnGemProbabilityDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, name, value); }

void BoxMechanicDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, boxOnAppleConfigEnabled, maxBoxesOnScreen, probabilities, boxOnGemProbabilities,
              boxOnAppleProbabilities, probability1Layer, probability2Layer);
}

void ButterflyMechanicDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, butterflyMoveDelayInMoves, butterflyMoveDelayInBanks, maxButterfliesOnScreen, probabilities,
              noMoreButterfliesThanGoal, butterflySpeed, flightScale, flyToHudSpeed, moveToHudScale);
}

void FlowerConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, vineSpawnRadius, maxOnScreen, vineSpawnProbabilities);
}

void AppleCrateSpawningConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, minimumApplesToSpawn, appleSpawnRadius, maxOnScreen, delayBeforeBoardEvaluation,
              delayBetweenBoardEvaluations, applesSpawnInBank, appleSpawnProbabilities);
}

void JourneyAppleSpawningDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, enabled, maxOnScreen, probabilities); }

void JourneyGemSpawningDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, enabled, probabilities); }

void BankColourJourneyConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, coloursReturnAfterColourCurtainsCleared, probabilities);
}

// Not virtual, so a record that extends these settings has to call this from its own Members.
void MechanicConfigs::Members(JsonMembers& m) {
  JSON_FIELDS(m, x2Config, butterflyConfig, boxMechanicConfig, gemSpawningConfig, flowerConfig, appleSpawningConfig,
              appleCrateSpawningConfig, colourConfig);
}

void GSCurtainInteractionConfigDTO::Members(JsonMembers& m) { JSON_FIELDS(m, enabled, mechanic); }

void GSMechanicsConfigDTO::Members(JsonMembers& m) {
  JSON_FIELDS(m, curtainsBlockLineClears, curtainInteractionConfigs);
}

void X2JourneyLevelDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, enabled); }

void BoxJourneyLevelDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, boxesSpawnInBank); }

void ColourConfigDto::Members(JsonMembers& m) {
  JSON_FIELDS(m, colours, bankColourOverrides, combinationIdx, combinations);
}

void BankColourLevelConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, setStartingGridToBankColor, numberOfColours, colours);
}

// The state of the colour cycle takes part in JSON here, beside the journey and level it belongs
// to; BankColourLevelConfigDataModel leaves it out of its list.
void BankColourConfigDto::Members(JsonMembers& m) { JSON_FIELDS(m, journeyId, journeyLevelIdx, colourConfig); }

}  // namespace Kestrel
