/*
 * Gives the record of a game in progress its JSON form. GamePersistenceDataModel is the root: its
 * Members names every part, and each part's own Members lists the fields below it, down to the
 * progress of single goals. Once the fields have been handled, the root also passes the size of
 * the board and of each mechanic's grid to CheckBoardCells. A field that is added to a struct but
 * not to its list here would not be saved.
 */
#include "shared/data/saved_game.h"

namespace Kestrel {

void GameStateDTO::Members(JsonMembers& m) {
  JSON_FIELDS(m, brc, rounds, shapesPlaced, reviveCount, didRevive, streakCount, streakResetCounter,
              maxNonClearPlacementsForStreakReset, linesCleared, multiplierCells, gameStartedTimestamp);
}

void OverrideStatesDto::Members(JsonMembers& m) {
  JSON_FIELDS(m, canGenerateTerminators, terminatorBlockerStartedAtBrc, terminatorBlockerClearingIn, forcePerfectFit,
              forcePerfectFitClearingIn);
}

void ScoreStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, score); }

void LeaderboardsDTO::Members(JsonMembers& m) { JSON_FIELDS(m, CollectedTiles); }

void CollectedTilesColorDTO::Members(JsonMembers& m) { JSON_FIELDS(m, CollectedTilesByColor); }

void GemGoalStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, gemGuid, gemId, collected); }

void GemGoalsStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, gems); }

void BalloonGoalStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, balloonGuid, balloonId, collected); }

void BalloonGoalsStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, balloons); }

void ButterflyGoalStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, butterflyGuid, butterflyId, collected); }

void ButterflyGoalsStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, butterflies); }

void FlowerGoalStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, guid, amountCollected); }

void FlowerGoalsStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, flowers); }

void AppleGoalStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, guid, amountCollected); }

void AppleGoalsStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, appleGoals); }

void FireworksGoalStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, collected); }

void BoxMechanicGoalStateDto::Members(JsonMembers& m) { JSON_FIELDS(m, collected); }

void CurtainGoalStateDTO::Members(JsonMembers& m) { JSON_FIELDS(m, guid, amountOnGrid, amountCollected); }

void PendingPowerupUseDTO::Members(JsonMembers& m) { JSON_FIELDS(m, powerupID, totalAmountUsed); }

void PowerupsGameplayPersistenceDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, PowerupsUsed, PowerupsRewarded);
  // Kept out of JSON_FIELDS because it needs a flag of its own: with OmitNull, a game with no
  // power-up running has no PendingUse entry at all instead of a null one.
  m("PendingUse", PendingUse, JsonFlags::OmitNull);
}

void PowerupHintsPersistenceDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, hintGamesSupressed, failedAttempts); }

void GamePersistenceDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, journeyConfig, journeyLevelGuid, gameState, overrideStates, scoreState, gemGoals, balloonGoals,
              fireworksGoal, butterflyGoals, boxGoal, flowerGoals, appleGoals, curtainGoal, shapesBank, Leaderboards,
              collectedTilesColor, invisibleHandConfigUrl, gridData, preSeededClassicGrid, specialShapeUnlocked,
              specialShapeGuidUnlocked, mechanicGrids, colourConfig, powerupsGameplayData, powerupHintsData);
  // This has to follow JSON_FIELDS: when a game is read, gridData gets its cells there, and an
  // earlier call would pass the size from before the read.
  CheckBoardCells(m, gridData.size());
  // Each grid is checked by itself, so one of the wrong size is not hidden by the others. A game
  // without mechanic grids makes no calls here.
  for (const auto& [kind, cells] : mechanicGrids) CheckBoardCells(m, cells.size());
}

}  // namespace Kestrel
