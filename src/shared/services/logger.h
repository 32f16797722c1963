// The game's one logger. A line is "[JQ]", up to two context tags in brackets, a blank and the text:
//
//   ZentrioLogger::Log(fmt::format("Saved {} moves", count), LogContext::GameStats);
#pragma once

#include "prelude.h"

// The tags, listed once for both the enum and its texts.
// clang-format off
#define LOG_CONTEXTS \
  None, FlowerSpawnCtrl, DownloadAndCacheFtueVideoCtrl, CheckAndPlayFtueVideoCtrl, HandlePlaceableShapesCmd, \
  HandleSeqTerminator, SelectShapesForHorizontalClearsCmd, GameFailedCtrl, GameOverCtrl, LevelGoalCtrl, LevelCtrl, \
  ShapeBankShapePlacedCtrl, GetColourOverrideForBankQry, IsNewDay, GridAlphaMapCtrl, GameStats, GamePersistenceCtrl, \
  GamePersistenceCtrlLoad, GemModule, GamePersistenceCtrlSave, GoalHudCtrl, UpsertJourneyRevives, \
  InitIQPuzzleConfigCmd, HandleJourneyCompleted, InitActivationJourneyCmd, JourneyCtrl, JourneyThumbnailCtrl, \
  JourneyTickCtrl, GetCustomManifestForJourney, JourneyGameServerState, JourneyStateDataService, JourneyState, \
  GetCurrentLevelScoreGoal, JourneySurfacingState, SlackDestination, DownloadState, InitTelemetryCtrl, \
  PerformanceMonitor, InitPowerupsConfigCmd, PowerupFunctionalityCtrl, PowerupsButtonCtrl, CreatePuzzlePiecesCmd, \
  LoadAndShowPuzzleCmd, PuzzleGameGridCtrl, MovePieceBackToBank, AP, PuzzlePieceBankGridItemCtrl, \
  PuzzleGameGridState, PuzzlePiecesPersistentDataState, SagaState, LoadAdditiveScenesCtrl, CaptureAndSave, \
  ShowBannerAdCmd, ShowInterstitialCmd, AppModule, GameTutorialCtrl, HandleJourneyImage, InfiniteScrollCtrl, \
  LobbyGridReveal, InputBlockerState, AssetBundleProgressCtrl, SpriteAtlasCtrl, AwardsService, InitClassicConfigCmd, \
  PuzzleManifestDataModel, HandleCrvDebugLogsCmd, Popups, GamePersistenceState, GameplayMechanicFtueVideoCtrl, \
  GetVideoForMechanic, GridCtrl, GridTileUiPreviewCtrl, ShapeBankCtrl, GetShapesBasedOnScoresQry, BoardUtils, \
  SetAlphaTexturePixels, InitGameServerCtrl, SaveResourcesToPersistentDataCmd, InvHandConfigUtils, HapticState, \
  InvHandDdaState, ProgressionDebugCtrl, SaveInvHandConfig, GachaChestDisplayCtrl, LoadCachedConfigForUrl, \
  GachaPuzzleRewardAnimationCtrl, LoadJourneyLevelsCmd, JourneyAwardImagesCtrl, GetJourneyImageQry, \
  GetNextSagaJourney, JourneyPaginationState, JourneyCachingState, ClassicNewGameButtonCtrl, \
  LobbyAnimationEventsCtrl, LobbyJourneyPageCtrl, HttpReqHandler, CreatePuzzleGridImageCmd, OnDoneGeneratingPieces, \
  PuzzleGameState, PuzzleProgressImageState, QueueState, InvisibleHandConfigData, RestClient, LoadSceneCtrl, \
  ScoreState, ShapeDatabaseService, ShapeState, SpecialShapesState, SetJourneyBundleId, EndlessScrollSlotListCtrl, \
  Saga, TriggerDownloadEventCmd, HandleGemGoals, AppleCrateCtrl, AppleHudItemViewCtrl, AppleCrateSpawnCtrl, \
  AppleSpawnCtrl, AssetBundleState, LoadCommonAssetBundlesCmd, LoadCurrentJourneyRewardsAssetBundles, \
  IsJsonJourneyDataValidQry, LoadShippedBundleQry, CreateNewAwardSetCmd, AwardVisualCtrl, \
  GetBlockValueFromStringQry, ButterflyHudItemViewCtrl, SetCrashMetadataJourneyLevelURLCmd, ButterflyState, \
  CurtainSpawnCtrl, MachineLearning, Leaderboards, Config, Gameplay, LogicLayer, VisualLayer, Sequencer, Tile
// clang-format on

namespace Kestrel {

enum class LogContext { LOG_CONTEXTS };

struct IZentrioLoggerService {
  virtual ~IZentrioLoggerService() = default;
  virtual void LogException(std::exception_ptr exception) = 0;
  virtual void LogError(std::string_view text) = 0;
  virtual void Log(std::string_view text) = 0;
};

struct EngineLoggerService : IZentrioLoggerService {
  // The game caught it, so it is logged at the exception level without counting as a fault of the frame loop.
  void LogException(std::exception_ptr exception) override;
  void LogError(std::string_view text) override;
  void Log(std::string_view text) override;
};

struct ZentrioLogger : StaticState<ZentrioLogger> {
  using Context = LogContext;

  static void Log(std::string_view text, Context context1 = Context::None, Context context2 = Context::None);
  static void LogError(std::string_view text, Context context1 = Context::None, Context context2 = Context::None);
  // Inside a `catch`, the exception being handled needs no naming.
  static void LogException(std::exception_ptr exception = std::current_exception());

  static std::shared_ptr<IZentrioLoggerService> DefaultLoggerService();

  // Markup for consoles that show colour (log_extras.cpp). The lines themselves have none.
  static void AppendTagColor(std::string& line, Context context);
  static void CloseTagColor(std::string& line);

  std::shared_ptr<IZentrioLoggerService> LoggerService = DefaultLoggerService();
};

}  // namespace Kestrel
