// Picture puzzles: pictures cut into pieces, which the player wins from chests ("gacha") and puts back together. These
// are the feature's configuration file, the player's progress, and the manifest of a picture's generated pieces.
// It offers each record's JSON form (its Members); this game builds the puzzles' configuration, its gacha records and
// the pieces' records in code, and no program of this game reads or writes them.
#pragma once

#include "prelude.h"
#include "shared/data/server_records.h"

namespace Kestrel {

// The folder of the persistent data that holds the pictures cut from puzzles, one folder a puzzle.
struct GetPuzzlesDirQry {
  static std::string Execute() { return "puzzle-pieces"; }
};

// The size of a puzzle's grid, used both in the puzzle's configuration and in the manifest of its
// pieces. Two grids are equal only when rows and columns both agree: 4 by 6 differs from 6 by 4,
// though GetSize gives 24 for each.
struct PuzzleGrid {
  int rows = 0, cols = 0;

  // The product is taken in double because two large ints could overflow, which is undefined
  // behaviour in C++: 50000 by 50000 is 2500000000, more than a 32-bit int holds. Turning the
  // result back into an int is left to TruncateToInt.
  int GetSize() const { return TruncateToInt(static_cast<double>(rows) * cols); }
  // PuzzleManifestDataModel::GetDifferences relies on this. Being defaulted, it takes in any field
  // added to the struct later, which would then make stored manifests differ as well.
  bool operator==(const PuzzleGrid&) const = default;

  void Members(JsonMembers& m);
};

struct IQPuzzlePieceDataModel : GameServerBaseIdDataModel {
  // The order matters where manifests are compared: {1, 2} and {2, 1} count as different pieces,
  // so whoever fills this has to list the cells in a stable order.
  std::vector<int> cells;

  void Members(JsonMembers& m);
};

// One picture with its pieces. The pieces are held by value, so copying a puzzle copies them all.
struct IQPuzzleDataModel : GameServerBaseDataModel {
  // visualDataID is matched to the VisualID of a VisualDataModel.
  std::string visualDataID, rarity;
  int UnlockValue = 0, completionRewardAmount = 0, collectionSortOrder = 0, loweredProbabilityPieces = 0;
  float loweredProbabilityMultiplier = 0;
  std::vector<IQPuzzlePieceDataModel> pieces;
  std::string titleLocalizationKey, assetBundleId;
  PuzzleGrid gridSize;
  std::vector<std::string> grid;

  void Members(JsonMembers& m);
};

struct IQPuzzlePuzzleConfigDataModel {
  bool lockedTextShowsRemainingChests = false;
  int maxIndicators = 0;
  std::vector<IQPuzzleDataModel> grandPrizePuzzles, puzzles;

  void Members(JsonMembers& m);
};

// A weight for one rarity, used for a chest's own pieces and for its video pieces. Nothing in the
// record makes the probabilities of a list add up to 1.
struct RarityProbabilityContainer {
  std::string puzzleRarity;
  float probability = 0;

  void Members(JsonMembers& m);
};

struct IQPuzzleGachaRewardedVideoDataModel {
  bool enabled = false;
  // GetMaxVideoRewardsCount reads only piecesToRewardPerVideoWatched, and only while enabled is
  // true.
  int rewardedVideoAvailablePieces = 0, piecesToRewardPerVideoWatched = 0;
  std::vector<RarityProbabilityContainer> rewardedVideoPieceProbabilities;

  void Members(JsonMembers& m);
};

// The chests of one rarity.
struct IQPuzzleGachaDataModel {
  // The rarity is the key by which a chest's result finds this entry, so it should be unique
  // within gachaDataModels and spelled exactly as in the results.
  std::string rarity, assetBundleId;
  int rewardAmount = 0;  // Pieces in each.
  std::vector<RarityProbabilityContainer> pieceProbabilities;
  // Without a value the chest has no video pieces to offer, which GetMaxVideoRewardsCount treats
  // the same as a section with enabled set to false.
  std::optional<IQPuzzleGachaRewardedVideoDataModel> rewardedVideoConfig;

  int GetMaxVideoRewardsCount() const;
  void Members(JsonMembers& m);
};

struct GachaRarityIndexContainer {
  std::string gachaRarity;
  int scheduleIndex = 0;

  void Members(JsonMembers& m);
};

struct GachaRewardScheduleDataModel {
  int maxScheduleIndex = 0;
  std::vector<GachaRarityIndexContainer> rewardSchedule;

  void Members(JsonMembers& m);
};

struct IQPuzzleGachaJourneyConfigDataModel {
  bool canObtainGacha = false, returnToLobbyAfterGacha = false, gachaProgressBarTextEnabled = false;
  bool useJourneyLevelForGachaBarDisplay = false;
  // Each schedule can be missing on its own, so test the one you need before reading it.
  std::optional<GachaRewardScheduleDataModel> startingGachaRewardSchedule, repeatingGachaRewardSchedule;

  void Members(JsonMembers& m);
};

struct IQPuzzleClassicGachaProbabilityDataModel {
  int maxChests = 0, maxCumulativeScore = 0, minimumScoreRequiredForGachaChance = 0;
  // A curve, where RarityProbabilityContainer has a plain number: the chance has to be evaluated
  // at a point before it can be used.
  Curve probability;

  void Members(JsonMembers& m);
};

struct IQPuzzleGachaClassicConfigDataModel {
  bool canObtainGacha = false, returnToLobbyAfterGacha = false, gachaProgressBarTextEnabled = false;
  std::vector<IQPuzzleClassicGachaProbabilityDataModel> probabilities;
  std::optional<GachaRewardScheduleDataModel> startingGachaSchedule, repeatingGachaSchedule;

  void Members(JsonMembers& m);
};

struct IQPuzzleGachaConfigDataModel {
  int chestsBeforeRvEnabled = 0;
  std::vector<IQPuzzleGachaDataModel> gachaDataModels;
  // The journey and classic sections are independent optionals, so a configuration may hold
  // either, both or neither.
  std::optional<IQPuzzleGachaJourneyConfigDataModel> journeyGachaConfig;
  std::optional<IQPuzzleGachaClassicConfigDataModel> classicGachaConfig;

  void Members(JsonMembers& m);
};

struct IQPuzzleGachaRewardDataModel {
  std::string PuzzleRarity;
  Curve Probability;

  void Members(JsonMembers& m);
};

struct GachaPieceProbabilityContainer {
  IQPuzzlePieceDataModel Piece;
  float Probability = 0;

  void Members(JsonMembers& m);
};

struct RewardedVideoPieceContainer {
  std::string piece;
  bool rewarded = false;

  void Members(JsonMembers& m);
};

// What one chest holds.
struct IQPuzzleGachaResultsDataModel {
  std::string gachaRarity;
  GameModes gachaSource = GameModes::None;
  int journeyLevelRewardedAt = 0;
  std::vector<std::string> piecesAwarded;
  // Unlike piecesAwarded, which is a bare list of ids, each of these carries its own flag, and
  // AllRewarded looks at these alone.
  std::vector<RewardedVideoPieceContainer> rewardedVideoPieces;

  bool AllRewarded() const;
  // 0 when the configuration has no chest of this rarity.
  int GetMaxVideoRewardsCount(const IQPuzzleGachaConfigDataModel& config) const;
  void Members(JsonMembers& m);
};

struct PuzzleGridRangeConfig {
  int minPiecesInc = 0, maxPiecesInc = 0, rows = 0;
  float cellSize = 0;

  void Members(JsonMembers& m);
};

struct PuzzlePiecesBankConfig {
  Vec2 cellSpacing{};
  std::vector<PuzzleGridRangeConfig> gridConfigRanges;

  void Members(JsonMembers& m);
};

struct PuzzleGameConfig {
  // These do not start at zero: a configuration built in code that leaves them alone has a drag
  // offset of 100 in the second component. The limit of 1000 comes with a switch,
  // useMaxDragOffset, which starts as false.
  Vec2 dragOffset{0, 100}, maxDragOffset{0, 1000};
  bool useMaxDragOffset = false;
  float minOverlapNormalizedPercentage = -1;
  std::optional<PuzzlePiecesBankConfig> puzzlePiecesBankConfig;

  void Members(JsonMembers& m);
};

// Times are in seconds.
struct PuzzleFtueHandMovementDataModel {
  bool ftuePicksUpPiece = false, ftueRepeatsUntilInput = false;
  float delayBetweenFtueRepeats = 0, delayBeforeFade = 0, ftueFadeTime = 0, delayBeforeMovingToPiece = 0;
  float delayBeforePickingUp = 0, delayAfterPickingUp = 0, delayBeforeDropping = 0, handMoveTime = 0;
  int handMoveEase = 0;

  void Members(JsonMembers& m);
};

// The first-time introduction.
struct IQPuzzleFtueConfigDataModel {
  bool enabled = false, ftueShowProgressBar = false;
  int showProgressBarAtJourneyLevel = 0;
  bool ftueProgressBarShowsChest = false, returnToLobbyAfterFtueGacha = false;
  std::string ftuePuzzleId, ftuePieceId;
  std::optional<IQPuzzleGachaResultsDataModel> ftueFirstGachaForcedResults;
  std::optional<PuzzleFtueHandMovementDataModel> puzzleFtueHandMovement;

  void Members(JsonMembers& m);
};

struct IQPuzzleBreadcrumbConfigDataModel {
  bool settingsBreadcrumb = false, homeBreadcrumb = false;
  bool newPieceBreadcrumb = false, newPieceBreadcrumbClearOnCollectionClosed = false;
  bool newPuzzleBreadcrumb = false, newPuzzleBreadcrumbClearOnCollectionClosed = false;
  bool allPuzzlePiecesBreadcrumb = false, allPuzzlePiecesBreadcrumbRemainsUntilPuzzleCompleted = false;

  void Members(JsonMembers& m);
};

// The sections are shared pointers and start as null, so test each before use. Copying this record
// copies only the pointers: a section changed through one copy changes for the others too.
struct IQPuzzleConfigDataModel {
  bool enabled = false;
  std::shared_ptr<IQPuzzlePuzzleConfigDataModel> puzzleConfigDataModel;
  std::shared_ptr<IQPuzzleGachaConfigDataModel> gachaConfigDataModel;
  std::shared_ptr<PuzzleGameConfig> puzzleGameConfig;
  std::shared_ptr<IQPuzzleFtueConfigDataModel> ftueConfigDataModel;
  std::shared_ptr<IQPuzzleBreadcrumbConfigDataModel> breadcrumbConfigDataModel;

  void Members(JsonMembers& m);
};

// Adds one outer level to the JSON, with the whole configuration under a single name.
struct IQPuzzleConfigDataModelAsset {
  IQPuzzleConfigDataModel iqPuzzleConfigDataModel;

  void Members(JsonMembers& m);
};

struct PuzzleProgressionDataModel {
  std::string PuzzleID;
  std::vector<std::string> PiecesUnlocked;
  // Complete is stored, not worked out from PiecesUnlocked, so code that changes one has to see to
  // the other.
  bool Complete = false, SeenBefore = false, NewPieces = false, SeenSinceAllPiecesReceived = false;

  void Members(JsonMembers& m);
};

struct GachaProgressionDataModel {
  int totalGachaReceived = 0;
  // Null when no chest is waiting. A copy of the progression shares this result, so a video piece
  // marked as rewarded in one copy is marked in both.
  std::shared_ptr<IQPuzzleGachaResultsDataModel> pendingGachaResults;  // A chest not yet opened.
  unsigned totalJourneyGachaReceived = 0;
  int lastRewardedGachaJourneyLevel = 0;
  // The saga level whose win drew the last journey chest: a win replayed after a kill draws none again.
  int journeyGachaDrawnAtSagaLevel = -1;
  unsigned totalClassicGachaReceived = 0, classicCurrentProbabilityGachaReceived = 0;
  int cumulativeScoreSinceLastClassicGachaReceived = 0, classicProbabilityIndex = 0;

  void Members(JsonMembers& m);
};

struct IQPuzzleFtueProgressionDataModel {
  bool featureRevealed = false, firstChestOpened = false, collectionOpenedFirstTime = false;
  bool puzzleOpenedFirstTime = false, piecePlacedFirstTime = false, collectionExitedFirstTime = false;
  bool progressBarRevealed = false;

  void Members(JsonMembers& m);
};

// The player's puzzle file.
struct IQPuzzleProgressionDataModel {
  std::vector<PuzzleProgressionDataModel> puzzleProgressions;
  GachaProgressionDataModel gachaProgression;
  IQPuzzleFtueProgressionDataModel ftueProgression;
  int piecesUnlockedSinceLastMainMenuIndicators = 0;
  bool initialAssetsDownloaded = false;
  int puzzleUnlockValue = 0;
  bool returnToLobbyBreadcrumbActive = false;

  void Members(JsonMembers& m);
};

// A cell of a picture on the puzzle board: covered by no piece, free, under another piece, under its own.
enum class PuzzleGridCellStates { None = -1, NotVisible, Visible, VisibleAndFilled, VisibleAndFilledWithCorrectPiece };

// The states count up from None at -1, so InBank is 0 and OnBoardAndCorrectSpot is 2. A state put
// in the middle would shift the numbers after it.
enum class PuzzlePiecePlacementStates { None = -1, InBank, OnBoard, OnBoardAndCorrectSpot };
// This list has to be kept in step with the enumerators above.
ENUM_NAMES(PuzzlePiecePlacementStates, None, InBank, OnBoard, OnBoardAndCorrectSpot)

struct PuzzlePieceProgressDTO {
  std::string pieceId;
  Vec3 position{};
  PuzzlePiecePlacementStates puzzlePiecePlacementState = PuzzlePiecePlacementStates::InBank;
  std::vector<int> overlappingGridCellIdxes;

  void Members(JsonMembers& m);
};

struct PuzzlePlacementProgressDTO {
  std::string puzzleId;
  // Change a piece through its pointer. Putting a new object in its place would cut the entry off
  // from the piece on the board, whose later moves would no longer show here.
  std::vector<std::shared_ptr<PuzzlePieceProgressDTO>> pieces;  // Shared with the pieces on the board.

  void Members(JsonMembers& m);
};

// Has no Members, unlike PuzzlePieceProgressDTO, so it has no JSON form of its own.
struct PuzzlePieceProgressRTO {
  bool isPlaced = false, isInCorrectSpot = false;
};

struct PuzzlePieceConfig {
  std::string guid;
  Vec2 position{}, size{};
  std::string spriteName;

  void Members(JsonMembers& m);
};

struct PuzzlePiecesConfig {
  std::string version, guid;
  float scale = 0;
  std::vector<PuzzlePieceConfig> pieces;

  void Members(JsonMembers& m);
};

struct PuzzlePieceGridData {
  std::vector<int> piecesData;
  int rows = 0, cols = 0, minRowIdx = 0, maxRowIdx = 0, minColIdx = 0, maxColIdx = 0;

  void Members(JsonMembers& m);
};

// The outcome of comparing a stored manifest with a new one. GetDifferences returns each of these
// except DifferentImages.
enum class PuzzleManifestDifferences {
  None,
  OtherIsNull,
  DifferentImages,
  DifferentGridSizes,
  MorePieces,
  LessPieces,
  DifferentPieceData
};
ENUM_NAMES(PuzzleManifestDifferences, None, OtherIsNull, DifferentImages, DifferentGridSizes, MorePieces, LessPieces,
           DifferentPieceData)

// Stored with a puzzle's generated pieces, to tell when they are out of date.
struct PuzzleManifestDataModel {
  PuzzleGrid gridSize;
  // The position in the list counts: entries are compared index by index, so the same pieces in
  // another order are reported as DifferentPieceData. An entry may be empty, and is then never
  // equal to its counterpart.
  std::vector<std::optional<IQPuzzlePieceDataModel>> pieces;

  // Call it on the stored manifest and pass the new one. The other way round, MorePieces and
  // LessPieces would change places. The pointer may be null and is not kept.
  PuzzleManifestDifferences GetDifferences(const PuzzleManifestDataModel* newManifest) const;
  void Members(JsonMembers& m);
};

}  // namespace Kestrel
