/*
 * Turns the running game into a saved record and a saved record back into a running game.
 * Initialize leads to Load, which picks the record of the current mode and hands it to Restore, or
 * falls back to GenerateNewGame; both fill the shared state objects and the engine before the
 * level controller generates the board. In the other direction events call Save, which turns away
 * moments that must not be kept, and ForceSave, which builds the record with DescribeGame and lets
 * SaveJourney add what belongs to a level. The flag journeyCompleted_ links the two halves of a
 * journey game: once a goal listener has raised it, the next save deletes the game instead of
 * writing it.
 */
#include "gameplay/session/game_persistence_ctrl.h"

#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_reports.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/core/special_shapes.h"
#include "gameplay/powerups/core/powerups_flow.h"
#include "gameplay/powerups/hints/hint_config.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/streak_state.h"
#include "gameplay/session/game_failed.h"
#include "gameplay/session/game_finished.h"
#include "gameplay/session/level_ctrl.h"
#include "gameplay/session/mode_entry.h"
#include "shared/data/config_providers.h"
#include "shared/data/journey.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

using Record = GamePersistenceState::Record;

// Restore reads collectedTilesColor without a test, so a record that lacks it gets an empty one
// here. One that is present is left alone, which makes a second run harmless.
struct CollectedTilesColorCompatibilityStep : IBackwardCompatibilityStep {
  void Execute(GamePersistenceDataModel& record) override {
    if (!record.collectedTilesColor) record.collectedTilesColor.emplace();
  }
};

// The same guarantee for Leaderboards, which Restore also reads without a test.
struct LeaderboardsCompatibilityStep : IBackwardCompatibilityStep {
  void Execute(GamePersistenceDataModel& record) override {
    if (!record.Leaderboards) record.Leaderboards.emplace();
  }
};

// Runs the registered steps in the order in which the container hands them over. The two steps
// here touch different fields, so their order does not matter; a step that builds on another would
// have to mind it.
class BackwardCompatibilityController : public IBackwardCompatibilityController {
 public:
  explicit BackwardCompatibilityController(Container& container)
      : steps_(container.ResolveAll<IBackwardCompatibilityStep>()) {}

  void ApplyBackwardCompatibility(GamePersistenceDataModel& record) override {
    for (const auto& step : steps_) step->Execute(record);
  }

 private:
  std::vector<std::shared_ptr<IBackwardCompatibilityStep>> steps_;
};

GameModes Mode() { return GameStates::Get().GameMode(); }

// Asks for the mode at each call, so a listener registered once clears the save of the mode in
// force when its event comes.
void ClearSave() { GamePersistenceState::ClearSaveForGameMode(Mode()); }

// Null unless the current level cycles through bank colours.
BankColourLevelConfigDataModel* LevelColours() {
  const auto level = JourneyLevel::Get().level;
  return level && level->colourConfig && level->colourConfig->enabled ? level->colourConfig.get() : nullptr;
}

// Restore asks this to decide whether a journey game gets its saved score back. Either a separate
// score goal or a level whose own goal type is Score is enough.
bool LevelHasScoreGoal() {
  return GetScoreGoalQry::Execute() || JourneyLevel::Get().GoalType() == JourneyGoalType::Score;
}

// Null when there is no saved game, or it belongs to another level.
Record TakeJourneyRecord() {
  const Record record = GamePersistenceState::GetJourneyGamePersistenceDataModel();
  if (!record) return nullptr;
  // A save of another level is dropped together with its bank colours. The null answer then sends
  // Load to GenerateNewGame.
  if (record->journeyLevelGuid != JourneyLevel::Get().UniqueId()) {
    ZentrioLogger::Log("[Load][QAV-2746] - Clear", LogContext::GamePersistenceCtrlLoad);
    GamePersistenceState::ClearJourney();
    GamePersistenceState::ClearBankColourConfig();
    GameEvents::Get().NewJourneyGameStarts.Raise();
    return nullptr;
  }
  ZentrioLogger::Log("[Load][QAV-2746] - Load", LogContext::GamePersistenceCtrlLoad);
  // Only after the guid has matched: the mechanics take over the record's progress here, and that
  // of another level must not reach this one.
  for (const Mechanic* mechanic : AllMechanics()) mechanic->restore(*record);
  ZentrioLogger::Log("[QAV-2746][HandleLoadColourConfig]", LogContext::GamePersistenceCtrlLoad);
  // A record with no colours leaves the level's own colour config in place.
  if (auto* colours = LevelColours(); colours && record->colourConfig && !record->colourConfig->colours.empty())
    colours->colourConfig = record->colourConfig;
  return record;
}

// A level keeps the levels file that it was started with, though a newer one is in force by now.
std::optional<GameServerConfigDataModel> JourneyConfigToSave() {
  // Returns nothing for a level without an event or without a levels config. Otherwise the file
  // that the existing save holds wins: if it holds file A and the level now reads file B, A is
  // written again, so each further save carries A along until the saved game is cleared.
  const auto levels = JourneyLevel::Get().levels;
  if (!JourneyLevel::Get().event || !levels || !levels->journeyConfig) return std::nullopt;
  const Record held = GamePersistenceState::GetJourneyGamePersistenceDataModel();
  if (!held || !held->journeyConfig) return levels->journeyConfig;
  if (held->journeyConfig->LevelsFileID != levels->journeyConfig->LevelsFileID) return held->journeyConfig;
  ZentrioLogger::Log("[HandleJourneyConfigData] -> Same", LogContext::GamePersistenceCtrlSave);
  return levels->journeyConfig;
}

// The counterpart of the override block in DescribeGame. A field added to one must be added to the
// other, or it falls back to whatever the running state holds after a load.
void RestoreOverrides(const OverrideStatesDto& saved) {
  OverrideStates& overrides = OverrideStates::Get();
  overrides.CanGenerateTerminators = saved.canGenerateTerminators;
  overrides.TerminatorBlockerStartedAtBrc = saved.terminatorBlockerStartedAtBrc;
  overrides.TerminatorBlockerClearingIn = saved.terminatorBlockerClearingIn;
  overrides.ForcePerfectFit = saved.forcePerfectFit;
  overrides.ForcePerfectFitClearingIn = saved.forcePerfectFitClearingIn;
  DebugState::LogGameState("[GameState][DDA][Terminator] CanGenerateTerminators set to {} in Load Persistence",
                           ToText(saved.canGenerateTerminators));
}

// What the saves of both modes hold.
Record DescribeGame() {
  // Needs an engine that already has its board, since the grids, the score and the streak are all
  // read from it.
  const IGameplayCompatibility& engine = *IGameplayCompatibility::Instance();
  const GameStates& game = GameStates::Get();
  const OverrideStates& overrides = OverrideStates::Get();
  // Taken once, so that the score and the streak values in the record belong to the same moment.
  const CompatibleSave progress = engine.GetSave();
  const Record record = std::make_shared<GamePersistenceDataModel>();

  record->gridData = FlattenGrid(engine.GetBaseLayerCellValues());
  for (const auto& [kind, layer] : engine.GetSpecialLayerCellValuesAsLookup())
    record->mechanicGrids[kind] = FlattenGrid(layer);
  record->shapesBank = ShapeBankDTO{.isSavedBank = true};
  // A used slot is kept as null, so the remaining shapes keep their places: a bank whose middle
  // shape has been placed is saved as shape, null, shape. Each shape object is copied, so
  // replacing a field of the live one later does not alter the record.
  for (const auto& shape : game.ShapesInBank)
    record->shapesBank->shapes.push_back(shape ? std::make_shared<ShapeDTO>(*shape) : nullptr);

  // A start time of 0 stands for a game without one, and Restore turns it back into an empty
  // value. The field linesCleared carries MovesContributingToStreakCount, and Restore hands it
  // back to the engine as the last value of the save.
  record->gameState = GameStateDTO{
      .brc = game.BankRefreshCount,
      .rounds = game.Rounds,
      .shapesPlaced = game.ShapesPlaced,
      .reviveCount = ReviveState::Get().ReviveCount,
      .didRevive = ReviveState::Get().DidRevive,
      .streakCount = progress.StreakCount,
      .streakResetCounter = progress.StreakResetCounter,
      .maxNonClearPlacementsForStreakReset = progress.MaxNonClearPlacementsForStreakReset,
      .linesCleared = progress.MovesContributingToStreakCount,
      .multiplierCells = game.MultiplierCells,
      .gameStartedTimestamp = game.StartedAt ? game.StartedAt->ticks : 0,
  };
  // Filled by position, unlike the game state above, so the values must follow the order in which
  // OverrideStatesDto declares its fields.
  record->overrideStates = OverrideStatesDto{overrides.CanGenerateTerminators, overrides.TerminatorBlockerStartedAtBrc,
                                             overrides.TerminatorBlockerClearingIn, overrides.ForcePerfectFit,
                                             overrides.ForcePerfectFitClearingIn};
  record->scoreState = ScoreStateDTO{progress.Score};
  record->invisibleHandConfigUrl = InvisibleHandConfigState::Get().InvisibleHandCdnUrl;
  record->specialShapeUnlocked = SpecialShapesState::Get().HasUnlockedSpecialShapeThisGame;
  record->specialShapeGuidUnlocked = SpecialShapesState::Get().ShapeGuidUnlockedThisGame;
  record->Leaderboards = LeaderboardsDTO{game.LeaderboardCollectedTiles};
  record->collectedTilesColor = CollectedTilesColorDTO{game.CollectedTilesByColor};
  record->powerupsGameplayData = PowerupsGameplayState::Get().PowerupsGameplayData;
  return record;
}

}  // namespace

// The controller collects whatever is registered as IBackwardCompatibilityStep, so a new step
// needs a registration here and no change to the controller.
void BackwardsCompatibilityInstaller::Install(Container& builder) {
  builder.Register<BackwardCompatibilityController>(Lifetime::Scoped).As<IBackwardCompatibilityController>();
  builder.Register<CollectedTilesColorCompatibilityStep>(Lifetime::Scoped).As<IBackwardCompatibilityStep>();
  builder.Register<LeaderboardsCompatibilityStep>(Lifetime::Scoped).As<IBackwardCompatibilityStep>();
}

void ResetStatesBeforeGame() {
  SpecialShapesState::Get().ResetBeforeGame();
  StreakState::ResetBeforeGame();
  GameStates::Get().ResetBeforeGame();
  ReviveState::Get().ResetBeforeGame();
  GameReportEvents::Get().BeforeGame.Raise();
  PowerupsGameplayState::ResetBeforeGame();
}

void GamePersistenceCtrl::Inject(Container& container) {
  backwardCompatibility_ = container.Resolve<IBackwardCompatibilityController>();
}

// The first listeners serve every mode. Those after the mode check watch for a won level, and the
// mode is read once, so it must be set before this component is enabled.
void GamePersistenceCtrl::OnEnable() {
  GameEvents& events = GameEvents::Get();
  Listen(this, events.TriggerSaveGame, &GamePersistenceCtrl::Save);
  Listen(this, events.TriggerForceSaveGame, &GamePersistenceCtrl::ForceSave);
  Listen(this, events.TriggerClearSave, ClearSave);
  // A game lost for good must not come back. With saveOnDisable off, a later request to save
  // clears the file again instead of writing the finished game.
  Listen(this, events.DidNotRevive, [this] {
    ClearSave();
    saveOnDisable = false;
  });
  // The flag is taken down as it is read, so only the first bank after GenerateNewGame is saved
  // this way and later deals are not. It calls ForceSave because Save would refuse a game whose
  // score is still 0.
  Listen(this, events.OnShapesGenerated, [this] {
    if (std::exchange(shouldSaveOnShapesGenerated_, false)) ForceSave();
  });
  // Combining with |= means that a completed level stays completed: a later event can raise the
  // flag but not lower it.
  Listen(this, events.ForceGameSuccess, [this] { journeyCompleted_ |= Mode() == GameModes::Journey; });

  if (Mode() != GameModes::Journey) return;
  Listen(this, ScoreEvents::Get().CurrentScoreChanged, [this] {
    // A goal of 0 or less counts as no score goal. Without that test a score of 0 would meet a
    // goal of 0 and the level would pass for won at its first score change.
    const int goal = JourneyLevel::Get().ScoreGoal();
    journeyCompleted_ |= goal > 0 && ScoreState::GetCurrentScore() >= goal;
  });
  for (const Mechanic* mechanic : AllMechanics()) {
    // An empty text marks a mechanic that is not watched here; for the others the same text is the
    // log line.
    if (mechanic->savedGameWatch.empty()) continue;
    Listen(this, mechanic->allCollected(), [this, mechanic] {
      ZentrioLogger::Log(mechanic->savedGameWatch, LogContext::GamePersistenceCtrl);
      CheckTargetRules(mechanic->goal);
    });
  }
}

// Leaving the app must not be a way round the offer: the save is one move before the end.
void GamePersistenceCtrl::OnFocus(bool focused) {
  if (!focused && AppState::GetState(AppStateConstants::GameFailed) == GameFailedCtrl::Revive) ClearSave();
}

void GamePersistenceCtrl::CheckTargetRules(JourneyGoalType collected) {
  ZentrioLogger::Log("[CheckTargetRules]", LogContext::GamePersistenceCtrl);
  // An empty answer falls back on the level's single goal type, so collecting that type completes
  // the level. When there is an answer it alone decides: with two goals and one still open it is
  // false, the flag stays as it was, and the call for the second goal settles it.
  const std::optional<bool> allGoals = DidCompleteAllMultiGoalsQry::Execute();
  if (allGoals)
    Log::Info("[JQ][GamePersistenceCtrl][CheckTargetRules] -> did complete all goals: {}", ToText(*allGoals));
  journeyCompleted_ |= allGoals.value_or(collected == JourneyLevel::Get().GoalType());
}

void GamePersistenceCtrl::Initialize() {
  TriggerGameStartedCmd::Execute();
  if (Mode() == GameModes::Tutorial) {
    // Needed besides ResetStatesBeforeGame, which leaves the score alone.
    ScoreState::RestCurrentScore(true);
    return ResetStatesBeforeGame();
  }
  // Both ways through Load call Generate themselves, so the level controller must not deal a bank
  // of its own on start. This has to be set before Load.
  levelCtrl->generateShapesOnStart = false;
  Load();
}

void GamePersistenceCtrl::Load() {
  const bool isJourney = Mode() == GameModes::Journey;
  if (!isJourney && Mode() != GameModes::Classic) return;
  // The mark is taken down as it is read. Save returns early while it is up, so leaving it would
  // keep the new game from being saved.
  if (std::exchange(GamePersistenceState::Get().PlayerCleared, false)) {
    ClearSave();
    if (isJourney) GameEvents::Get().NewJourneyGameStarts.Raise();
  }
  // A new game takes up a newer levels file, also the first game of a run.
  if (isJourney && !GamePersistenceState::GetJourneyGamePersistenceDataModel())
    GameEvents::Get().NewJourneyGameStarts.Raise();
  // TakeJourneyRecord also returns null for a save that it has just discarded, so that case starts
  // a new game too.
  if (const Record record =
          isJourney ? TakeJourneyRecord() : GamePersistenceState::GetClassicGamePersistenceDataModel())
    Restore(record);
  else
    GenerateNewGame();
  SetStraightToGameplayModeCmd::Execute(Mode());
}

void GamePersistenceCtrl::Restore(const Record& record) {
  // Must come first: the lines below read the leaderboards and the collected colours directly, and
  // this is what makes sure that they exist.
  backwardCompatibility_->ApplyBackwardCompatibility(*record);
  SpecialShapesState& specialShapes = SpecialShapesState::Get();
  // The reset comes before the two assignments, or it would wipe what has just been restored.
  specialShapes.ResetBeforeGame();
  specialShapes.HasUnlockedSpecialShapeThisGame = record->specialShapeUnlocked;
  specialShapes.ShapeGuidUnlockedThisGame = record->specialShapeGuidUnlocked;

  const GameStateDTO& saved = record->gameState.value();
  GameStates& game = GameStates::Get();
  game.BankRefreshCount = saved.brc;
  game.Rounds = saved.rounds;
  game.ShapesPlaced = saved.shapesPlaced;
  game.MultiplierCells = saved.multiplierCells;
  // The old start time goes first, so ticks outside 1 to kMaxTicks leave the game without one
  // instead of building an impossible date.
  game.StartedAt.reset();
  if (const std::int64_t ticks = saved.gameStartedTimestamp; ticks > 0 && ticks <= DateTime::kMaxTicks)
    game.StartedAt = DateTime{ticks, DateKind::Local};
  game.LeaderboardCollectedTiles = record->Leaderboards->CollectedTiles;
  game.CollectedTilesByColor = record->collectedTilesColor->CollectedTilesByColor;
  ReviveState::Get().ReviveCount = saved.reviveCount;
  ReviveState::Get().DidRevive = saved.didRevive;
  InvisibleHandConfigState::Get().InvisibleHandUrlFromLoaded = record->invisibleHandConfigUrl;
  if (record->overrideStates) RestoreOverrides(*record->overrideStates);
  // A use that a kill left pending was settled at start (PendingPowerupUseSettlement).
  if (const auto& powerups = record->powerupsGameplayData) {
    // Only these two counts are taken over; the rest of the live power-up data stays as it is.
    PowerupsGameplayPersistenceDataModel& counts = PowerupsGameplayState::Get().PowerupsGameplayData;
    counts.PowerupsUsed = powerups->PowerupsUsed;
    counts.PowerupsRewarded = powerups->PowerupsRewarded;
  }
  // Before the hints start, so that their suppression starts from these.
  PowerupHintsState::Load(record->powerupHintsData ? &*record->powerupHintsData : nullptr);

  // The saved score comes back only where it counts. A save with 120 points resumes at 120 in
  // classic or on a level with a score goal, and at 0 on a level that only asks for collecting;
  // the streak is restored in each case. LoadSave has to precede Generate, because the layered
  // engine holds the values back until its board is built.
  const bool keepsScore = record->scoreState && (Mode() == GameModes::Classic || LevelHasScoreGoal());
  IGameplayCompatibility::Instance()->LoadSave({keepsScore ? record->scoreState->score : 0, saved.streakCount,
                                                saved.streakResetCounter, saved.maxNonClearPlacementsForStreakReset,
                                                saved.linesCleared});
  game.GameStartType = GameStartTypes::Continue;
  levelCtrl->Generate(record);
}

void GamePersistenceCtrl::GenerateNewGame() {
  GameStates& game = GameStates::Get();
  const bool isJourney = Mode() == GameModes::Journey;
  if (isJourney) {
    GameStats::Get().IncPlayerTotalJourneyPlaySessions();
    // SaveJourney stamps this guid on the records that it writes, and TakeJourneyRecord compares
    // the stamp with the level being entered.
    GamePersistenceState::Get().CurrentlySavedJourneyLevelGuid = JourneyLevel::Get().UniqueId();
  } else {
    GameStats::Get().IncPlayerTotalClassicPlaySessions();
  }
  // A restart keeps its start type. If it still has the tutorial as its previous mode, that is
  // moved on to the current mode, which makes followsTutorial false below, so the tutorial's
  // points do not carry into a second attempt.
  if (game.GameStartType != GameStartTypes::Restart)
    game.GameStartType = GameStartTypes::New;
  else if (game.PreviousGameMode() == GameModes::Tutorial)
    game.SetPreviousGameMode(Mode());

  // The first game goes on from the tutorial's score.
  const bool followsTutorial = game.PreviousGameMode() == GameModes::Tutorial;
  // With 40 points from the tutorial, a first classic game goes on from 40, and a first journey
  // game does so only if the config keeps that progress; otherwise it starts at 0. A game that
  // does not follow the tutorial starts at 0.
  if (!followsTutorial || (isJourney && !CurrentConfig<OnboardingConfig>()->progressKeptFromTutorialIntoJourney))
    ScoreState::RestCurrentScore(true);
  // The layered engine keeps a score of its own, which a new board starts at nothing: it is handed the points kept.
  if (IGameplayCompatibility::NewGameplay() && ScoreState::GetCurrentScore() > 0)
    IGameplayCompatibility::Instance()->LoadSave({.Score = ScoreState::GetCurrentScore()});
  // Comes after the decisions above, which read the previous mode and the score, and before the
  // board is generated, so that it is dealt from fresh counters.
  ResetStatesBeforeGame();
  levelCtrl->Generate(nullptr);
  // Saved at once, so that the game keeps the difficulty that it was dealt with. The tutorial's points are saved only
  // once there is a bank to go with them.
  shouldSaveOnShapesGenerated_ = !InvisibleHandConfigState::Get().ClassicDdaConfigOverrideUrl.empty() ||
                                 (followsTutorial && ScoreState::GetCurrentScore() > 0);
}

void GamePersistenceCtrl::Save() {
  // Here a request to save becomes a deletion, whatever the mode or the score.
  if (!saveOnDisable) return ClearSave();
  // The engine's score: the layered engine's reaches the screen only as the move's clips play.
  const auto& engine = IGameplayCompatibility::Instance();
  // The isSaving_ test turns away a request that arrives while ForceSave is still at work, for
  // instance from a listener that the save itself sets off.
  if (Mode() == GameModes::Tutorial || !engine || engine->GetSave().Score < 1 || isSaving_ ||
      GamePersistenceState::Get().PlayerCleared)
    return;
  // A move is kept once the bank has let its shape go, and one that empties the bank with the bank dealt after it: a
  // mechanic that settles in between keeps nothing, so that a kill then comes back before that move, with the shapes
  // that the player had, never with one twice or another bank.
  if ((shapeBankCtrl && shapeBankCtrl->placing) ||
      std::ranges::none_of(GameStates::Get().ShapesInBank, [](const auto& shape) { return shape != nullptr; }))
    return;
  // A move that reaches the level's score goal wins it, on the layered engine once its clips have played: it is not
  // kept, so that a kill before the win comes back before that move, as on the classic engine.
  if (const int goal = JourneyLevel::Get().ScoreGoal();
      Mode() == GameModes::Journey && goal > 0 && engine->GetSave().Score >= goal)
    return;
  ForceSave();
}

// Skips the tests of Save, so it also keeps a game with no points or one in the middle of a move.
// Only a power-up that holds the saves back stops it.
void GamePersistenceCtrl::ForceSave() {
  if (GameSavesHeldByPowerup()) return;
  isSaving_ = true;
  Guarded([&] {
    if (Mode() == GameModes::Classic) {
      auto record = DescribeGame();
      record->preSeededClassicGrid = ClassicState::Get().IsPreSeededClassicGame;
      GamePersistenceState::SaveClassic(std::move(record));
    } else if (Mode() == GameModes::Journey)
      SaveJourney(DescribeGame());
    else
      GamePersistenceState::LogModeNotKept(Mode());
  });
  // If this stayed up, Save would return early from then on.
  isSaving_ = false;
}

void GamePersistenceCtrl::SaveJourney(const Record& record) const {
  // A won level leaves no save to resume. The bank colours are stored separately, so they have to
  // be cleared as well.
  if (journeyCompleted_) {
    GamePersistenceState::ClearJourney();
    return GamePersistenceState::ClearBankColourConfig();
  }
  // A reference, so filling it in here lasts beyond this save. It can be empty because Restore
  // does not set it, only GenerateNewGame does.
  std::string& levelGuid = GamePersistenceState::Get().CurrentlySavedJourneyLevelGuid;
  if (levelGuid.empty()) levelGuid = JourneyLevel::Get().UniqueId();
  record->journeyLevelGuid = levelGuid;
  record->journeyConfig = JourneyConfigToSave();
  // The mirror image of the restore loop in TakeJourneyRecord: what a mechanic saves here it has
  // to read back there.
  for (const Mechanic* mechanic : AllMechanics()) mechanic->save(*record);
  record->powerupHintsData = *PowerupHintsState::Instance().PowerupHints;
  if (const auto* colours = LevelColours(); colours && colours->colourConfig) {
    record->colourConfig = colours->colourConfig;
    // Without a bank controller, the overrides already in the config are written unchanged.
    if (shapeBankCtrl) record->colourConfig->bankColourOverrides = shapeBankCtrl->bankColourOverrides;
  }
  GamePersistenceState::SaveJourney(record);
  GamePersistenceState::SaveJourneyBankColour(*record);
}

}  // namespace Kestrel
