/*
 * Gives the puzzle feature's records their JSON form, works out how many pieces a watched video
 * may add to a chest, and tells whether a stored manifest of a puzzle's pieces still agrees with a
 * new one. The Members methods nest: the top configuration names its sections, and each section
 * has a Members of its own, down to single pieces and probabilities. A chest's result names its
 * kind of chest by rarity alone, so its video count is looked up in the configuration by that
 * text. Nothing here keeps state between calls.
 */
#include "shared/data/puzzles.h"

#include "shared/services/logger.h"

namespace Kestrel {

int IQPuzzleGachaDataModel::GetMaxVideoRewardsCount() const {
  // A missing video section and a disabled one both give 0. The optional is tested first because
  // it may be read only when it holds a value. With piecesToRewardPerVideoWatched at 2, the result
  // is 2 while enabled is true and 0 otherwise.
  return rewardedVideoConfig && rewardedVideoConfig->enabled ? rewardedVideoConfig->piecesToRewardPerVideoWatched : 0;
}

bool IQPuzzleGachaResultsDataModel::AllRewarded() const {
  // all_of is true for an empty list, so a chest without video pieces counts as fully rewarded.
  // Two pieces with one flag still false give false.
  return std::ranges::all_of(rewardedVideoPieces, &RewardedVideoPieceContainer::rewarded);
}

int IQPuzzleGachaResultsDataModel::GetMaxVideoRewardsCount(const IQPuzzleGachaConfigDataModel& config) const {
  // Rarities are compared as exact text and the first match wins, so a second entry of the same
  // rarity would be ignored. The iterator has to be checked against end() before it is followed.
  const auto chest = std::ranges::find(config.gachaDataModels, gachaRarity, &IQPuzzleGachaDataModel::rarity);
  return chest == config.gachaDataModels.end() ? 0 : chest->GetMaxVideoRewardsCount();
}

// Returns the first difference it meets, so one result can hide others: a new manifest with
// another grid size and more pieces gives DifferentGridSizes. The null test has to stay first,
// since every later step reads through the pointer.
PuzzleManifestDifferences PuzzleManifestDataModel::GetDifferences(const PuzzleManifestDataModel* newManifest) const {
  using enum PuzzleManifestDifferences;
  if (!newManifest) return OtherIsNull;
  if (newManifest->gridSize != gridSize) return DifferentGridSizes;
  // More and less are seen from the new manifest: 12 stored pieces against 15 new ones give
  // MorePieces. Past this test both lists have the same length, which lets the loop below use one
  // index for both.
  if (newManifest->pieces.size() != pieces.size())
    return newManifest->pieces.size() > pieces.size() ? MorePieces : LessPieces;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto &stored = pieces[i], &fresh = newManifest->pieces[i];
    // Both entries must hold a piece before their cells are read. A piece whose id alone has
    // changed passes, while a position that is empty on both sides counts as a difference.
    if (fresh && stored && fresh->cells == stored->cells) continue;
    // The new entry is tested first, so "1" also covers a position that is empty on both sides,
    // and "2" means that only the stored one is empty.
    const char* reason = !fresh ? "1" : !stored ? "2" : "cells dont match";
    ZentrioLogger::Log(fmt::format("[GetDifferences] {}", reason), LogContext::PuzzleManifestDataModel);
    return DifferentPieceData;
  }
  return None;
}

void PuzzleGrid::Members(JsonMembers& m) { JSON_FIELDS(m, rows, cols); }

void IQPuzzlePieceDataModel::Members(JsonMembers& m) {
  // This Members takes the place of the base's method of the same name, so the base's has to be
  // called by its full name, or the fields it lists would be left out.
  GameServerBaseIdDataModel::Members(m);
  JSON_FIELDS(m, cells);
}

void IQPuzzleDataModel::Members(JsonMembers& m) {
  // The fields of the server record come first, then those of the puzzle. Each entry of pieces
  // brings in its own base fields in the same way.
  GameServerBaseDataModel::Members(m);
  JSON_FIELDS(m, visualDataID, rarity, UnlockValue, completionRewardAmount, collectionSortOrder,
              loweredProbabilityPieces, loweredProbabilityMultiplier, pieces, titleLocalizationKey, assetBundleId,
              gridSize, grid);
}

void IQPuzzlePuzzleConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, lockedTextShowsRemainingChests, maxIndicators, grandPrizePuzzles, puzzles);
}

void RarityProbabilityContainer::Members(JsonMembers& m) { JSON_FIELDS(m, puzzleRarity, probability); }

void IQPuzzleGachaRewardedVideoDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, rewardedVideoAvailablePieces, piecesToRewardPerVideoWatched, rewardedVideoPieceProbabilities);
}

void IQPuzzleGachaDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, rarity, assetBundleId, rewardAmount, pieceProbabilities, rewardedVideoConfig);
}

void GachaRarityIndexContainer::Members(JsonMembers& m) { JSON_FIELDS(m, gachaRarity, scheduleIndex); }

void GachaRewardScheduleDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, maxScheduleIndex, rewardSchedule); }

void IQPuzzleGachaJourneyConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, canObtainGacha, returnToLobbyAfterGacha, gachaProgressBarTextEnabled,
              useJourneyLevelForGachaBarDisplay, startingGachaRewardSchedule, repeatingGachaRewardSchedule);
}

void IQPuzzleClassicGachaProbabilityDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, maxChests, maxCumulativeScore, minimumScoreRequiredForGachaChance, probability);
}

void IQPuzzleGachaClassicConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, canObtainGacha, returnToLobbyAfterGacha, gachaProgressBarTextEnabled, probabilities,
              startingGachaSchedule, repeatingGachaSchedule);
}

void IQPuzzleGachaConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, chestsBeforeRvEnabled, gachaDataModels, journeyGachaConfig, classicGachaConfig);
}

// These names start with capitals, unlike puzzleRarity and probability in
// RarityProbabilityContainer, so the two records are not interchangeable as JSON.
void IQPuzzleGachaRewardDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, PuzzleRarity, Probability); }

void GachaPieceProbabilityContainer::Members(JsonMembers& m) { JSON_FIELDS(m, Piece, Probability); }

void RewardedVideoPieceContainer::Members(JsonMembers& m) { JSON_FIELDS(m, piece, rewarded); }

void IQPuzzleGachaResultsDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, gachaRarity, gachaSource, journeyLevelRewardedAt, piecesAwarded, rewardedVideoPieces);
}

void PuzzleGridRangeConfig::Members(JsonMembers& m) { JSON_FIELDS(m, minPiecesInc, maxPiecesInc, rows, cellSize); }

void PuzzlePiecesBankConfig::Members(JsonMembers& m) { JSON_FIELDS(m, cellSpacing, gridConfigRanges); }

void PuzzleGameConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, dragOffset, maxDragOffset, useMaxDragOffset, minOverlapNormalizedPercentage, puzzlePiecesBankConfig);
}

void PuzzleFtueHandMovementDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, ftuePicksUpPiece, ftueRepeatsUntilInput, delayBetweenFtueRepeats, delayBeforeFade, ftueFadeTime,
              delayBeforeMovingToPiece, delayBeforePickingUp, delayAfterPickingUp, delayBeforeDropping, handMoveTime,
              handMoveEase);
}

void IQPuzzleFtueConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, ftueShowProgressBar, showProgressBarAtJourneyLevel, ftueProgressBarShowsChest,
              returnToLobbyAfterFtueGacha, ftuePuzzleId, ftuePieceId, ftueFirstGachaForcedResults,
              puzzleFtueHandMovement);
}

void IQPuzzleBreadcrumbConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, settingsBreadcrumb, homeBreadcrumb, newPieceBreadcrumb, newPieceBreadcrumbClearOnCollectionClosed,
              newPuzzleBreadcrumb, newPuzzleBreadcrumbClearOnCollectionClosed, allPuzzlePiecesBreadcrumb,
              allPuzzlePiecesBreadcrumbRemainsUntilPuzzleCompleted);
}

void IQPuzzleConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, puzzleConfigDataModel, gachaConfigDataModel, puzzleGameConfig, ftueConfigDataModel,
              breadcrumbConfigDataModel);
}

void IQPuzzleConfigDataModelAsset::Members(JsonMembers& m) { JSON_FIELDS(m, iqPuzzleConfigDataModel); }

void PuzzleProgressionDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, PuzzleID, PiecesUnlocked, Complete, SeenBefore, NewPieces, SeenSinceAllPiecesReceived);
}

void GachaProgressionDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, totalGachaReceived, pendingGachaResults, totalJourneyGachaReceived, lastRewardedGachaJourneyLevel,
              totalClassicGachaReceived, classicCurrentProbabilityGachaReceived,
              cumulativeScoreSinceLastClassicGachaReceived, classicProbabilityIndex, journeyGachaDrawnAtSagaLevel);
}

void IQPuzzleFtueProgressionDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, featureRevealed, firstChestOpened, collectionOpenedFirstTime, puzzleOpenedFirstTime,
              piecePlacedFirstTime, collectionExitedFirstTime, progressBarRevealed);
}

void IQPuzzleProgressionDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, puzzleProgressions, gachaProgression, ftueProgression, piecesUnlockedSinceLastMainMenuIndicators,
              initialAssetsDownloaded, puzzleUnlockValue, returnToLobbyBreadcrumbActive);
}

void PuzzlePieceProgressDTO::Members(JsonMembers& m) {
  JSON_FIELDS(m, pieceId, position, puzzlePiecePlacementState, overlappingGridCellIdxes);
}

void PuzzlePlacementProgressDTO::Members(JsonMembers& m) { JSON_FIELDS(m, puzzleId, pieces); }

void PuzzlePieceConfig::Members(JsonMembers& m) { JSON_FIELDS(m, guid, position, size, spriteName); }

void PuzzlePiecesConfig::Members(JsonMembers& m) { JSON_FIELDS(m, version, guid, scale, pieces); }

void PuzzlePieceGridData::Members(JsonMembers& m) {
  JSON_FIELDS(m, piecesData, rows, cols, minRowIdx, maxRowIdx, minColIdx, maxColIdx);
}

// GetDifferences judges by these same two fields, though of each piece it looks at the cells
// alone.
void PuzzleManifestDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, gridSize, pieces); }

}  // namespace Kestrel
