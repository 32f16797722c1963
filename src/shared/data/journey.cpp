#include "shared/data/journey.h"

namespace Kestrel {
namespace {

template <class Image>
const Image* ImageForLevel(const std::vector<Image>& images, int levelIdx) {
  const auto found = std::ranges::find(images, levelIdx + 1, &Image::levelNumber);
  return found == images.end() ? nullptr : &*found;
}

}  // namespace

const JourneyImageData* JourneyDataModel::GetJourneyImageDataForLevel(int levelIdx) const {
  return ImageForLevel(journeyImagesData.journeyImages, levelIdx);
}

const AwardImage* JourneyDataModel::GetAwardImageDataForLevel(int levelIdx) const {
  return ImageForLevel(awardImagesData.awardImages, levelIdx);
}

void PlayerSagaJourney::Members(JsonMembers& m) {
  JSON_FIELDS(m, journeyId, sequenceIdx, priority, assetBundleMain, assetBundleRewards, assetBundleVideo, pageCount,
              isCompleted, pageImageNames);
}

void PlayerSagaProgressionDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, sagaLevelOffset, journeyLevelIdx, journeysCompleted, currentJourneyId, sagaSequenceIdx, journeys);
}

void JourneyDto::Members(JsonMembers& m) {
  JSON_FIELDS(m, journeyId, levelCount, currentLevelIndex, lastSeenLevelIndex, timeLastPlayed, journeyCompleted,
              gameServerJourneyVariantId, lobbyLastSeenPageIdx, lobbyLastSeenCellIdx, lobbyLastRevealedCellIdx);
}

void JourneyLevelsJsonManifestDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, journeyId, downLoadedDatetime); }

}  // namespace Kestrel
