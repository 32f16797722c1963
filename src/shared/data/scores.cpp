/*
 * Lists the JSON fields of the player's scores, of the report on a finished game and of the revive
 * and hint counts.
 */
#include "shared/data/scores.h"

namespace Kestrel {

void Score::Members(JsonMembers& m) { JSON_FIELDS(m, timeStampUnixSeconds, amount); }

// The six Score fields each become a nested object through Score::Members, so a field added there
// appears in all of them.
void ScoreDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, lastScoreType, lastScore, dailyScore, weeklyScore, monthlyScore, yearlyScore, bestEverScore,
              previousHighScoresIdx, previousHighScores);
}

void GameEndedEvent::Members(JsonMembers& m) {
  JSON_FIELDS(m, SceneName, GameMode, GameLength, Reason, RemainingShapes, CollectedTilesByColor,
              PuzzleChestProgression, SagaChestProgression);
}

void LiveOpsAttributesDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, revivesSeen, revivesUsed, powerupHintsSeen, powerupHintsUsed);
}

}  // namespace Kestrel
