// A journey and its levels in the form that the game plays them, and the player's stored progress through them.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"
#include "shared/data/goals.h"
#include "shared/data/mechanic_configs.h"

namespace Kestrel {

// More levels than any saga holds and more pages than any journey: a stored level or page number past it is damage.
constexpr int kMostSagaLevels = 1'000'000;

// Any part may be missing; callers test for it.
struct LevelDataModel : BaseAssetObject {
  std::string version;
  std::shared_ptr<LevelGoalDataModel> levelGoal;
  std::shared_ptr<GridDataModel> startingGridData;
  std::vector<std::shared_ptr<ShapeData>> startingShapes;  // In place of the grid's.
  std::uint16_t difficultyValue = 0;
  DifficultyRatings levelDifficulty = DifficultyRatings::None;
  std::optional<X2JourneyLevelDataModel> x2Config;
  std::shared_ptr<BankColourLevelConfigDataModel> colourConfig;
  BoxJourneyLevelDataModel boxConfig;

  void FixStartingShapes() { startingShapes.resize(std::min<std::size_t>(startingShapes.size(), 3)); }
};

struct JourneyBannerColors {
  Color main = kClear, highlight = kClear;
};

struct JourneyImageData {
  Sprite image;
  std::string description;
  int levelNumber = 0;
};

struct JourneyImagesData {
  std::vector<JourneyImageData> journeyImages;
};

struct AwardImage {
  Sprite image;
  int levelNumber = 0;
  bool didFixedForNewLobby = false;
};

struct AwardImagesData {
  std::string awardGraphicsUri;
  std::vector<AwardImage> awardImages;
};

struct JourneyDataModel : BaseAssetObject, MechanicConfigs {
  AssetLoadTypes assetLoadType = AssetLoadTypes::Memory;
  bool IsLoadedFromJson = false;
  std::optional<JourneyBannerColors> journeyBannerColors;
  std::vector<std::shared_ptr<LevelDataModel>> levels;
  // Only journeys from before the current bundle format have these.
  JourneyImagesData journeyImagesData;
  AwardImagesData awardImagesData;

  int GetLevelCount() const { return levels.size(); }
  // Null when the level has none. The index counts from 0, the images' level numbers from 1.
  const JourneyImageData* GetJourneyImageDataForLevel(int levelIdx) const;
  const AwardImage* GetAwardImageDataForLevel(int levelIdx) const;
};

struct PlayerSagaJourney {
  int journeyId = 0, sequenceIdx = 0;
  std::int64_t priority = 0;
  std::string assetBundleMain, assetBundleRewards, assetBundleVideo;
  int pageCount = 0;
  bool isCompleted = false;
  std::optional<std::vector<std::string>> pageImageNames;

  void Members(JsonMembers& m);
};

// The saga is the sequence of all journeys.
struct PlayerSagaProgressionDataModel {
  int sagaLevelOffset = 0, journeyLevelIdx = -1, journeysCompleted = 0, currentJourneyId = -1, sagaSequenceIdx = -1;
  std::optional<std::vector<std::shared_ptr<PlayerSagaJourney>>> journeys;  // Null until the first synchronisation.

  void Members(JsonMembers& m);
};

// The progress in one journey, and how much of it the lobby has revealed.
struct JourneyDto {
  std::string journeyId;
  int levelCount = 0, currentLevelIndex = 0, lastSeenLevelIndex = -1;
  std::int64_t timeLastPlayed = 0;
  bool journeyCompleted = false;
  int gameServerJourneyVariantId = 0, lobbyLastSeenPageIdx = 0, lobbyLastSeenCellIdx = 0, lobbyLastRevealedCellIdx = 0;

  void Members(JsonMembers& m);
};

// Kept beside a cached journey file.
struct JourneyLevelsJsonManifestDataModel {
  int journeyId = 0;
  std::string downLoadedDatetime;

  void Members(JsonMembers& m);
};

}  // namespace Kestrel
