// What the bank does once a shape has landed: counting the move, keeping the game going, and its part in ending it.
#include "gameplay/classic/placement.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/core/game_end.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_length.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_reports.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/powerups_events.h"
#include "gameplay/core/puzzle_providers.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "gameplay/scoring/score_state.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"
#include "shared/shell/action_queue.h"
#include "shared/shell/app_state.h"
#include "shared/shell/date_time_provider.h"

namespace Kestrel {
namespace {

constexpr const char* kScreenName = "Game_Screen";
// Counted in frames, not time, so the wait it gives shortens as the frame rate rises.
constexpr int kSettleFrames = 5;
// Each wait that uses this starts its own budget, so a refresh that goes through both
// WaitForDynamicGridElements and BoardAtRest can take about twice as long.
constexpr float kLongestSettleSeconds = 10;

GameModes Mode() { return GameStates::Get().GameMode(); }

void ForcePowerupButtonsInteractive(bool interactive) {
  PowerupsEvents::Get().ForcePowerupButtonsInteractive.Raise(interactive);
}

// Until nothing but a power-up has moved on the board for a few frames, or for as long as a settling may take. What
// moves may clear rows still: apples that a crate threw, and the board's evaluation that their landing starts.
Routine BoardAtRest() {
  const auto moving = [] { return DynamicGridElementState::DynamicElementsUpdatingWithExclusion({"Powerup"}); };
  // The budget is shared by all passes. If the board moves for 4 s, stops, and moves again within
  // the settle frames, the second wait has 6 s left. The settle frames are not charged to it, and
  // a board already at rest returns without waiting a frame.
  for (float budget = kLongestSettleSeconds; budget > 0 && moving();) {
    for (; budget > 0 && moving(); budget -= Time::Get().unscaledDelta) co_await NextFrame();
    co_await Frames(kSettleFrames);
  }
}

void ReportGameStart() {
  GameStats::Get().IncPlayerTotalPlaySessions();
  // The exchange clears the flag as it reads it, so one revive yields one "revive" start and later
  // starts go out with an empty reason.
  const bool revived = std::exchange(ReviveState::Get().GenerateReviveGameStartEvent, false);
  GameReportEvents::Get().GameStarted.Raise(revived ? "revive" : "");
}

// A count of zero or less leaves the matching overrides as they are, rather than resetting them.
void HandleReviveConfig() {
  const ReviveConfig config = GetReviveConfigQry::Execute(Mode());
  OverrideStates& overrides = OverrideStates::Get();
  if (config.reviveTerminatorIgnoreBanks > 0) {
    overrides.CanGenerateTerminators = false;
    // OnRevived may have scaled BankRefreshCount down just before, and it is the scaled count that
    // is recorded here.
    overrides.TerminatorBlockerStartedAtBrc = GameStates::Get().BankRefreshCount;
    // A setting of 2 is stored as 3, whereas the perfect-fit count below is stored as configured.
    overrides.TerminatorBlockerClearingIn = config.reviveTerminatorIgnoreBanks + 1;
    DebugState::LogGameState("[GameState][DDA][Terminator] CanGenerateTerminators set to false in HandleReviveConfig");
  }
  if (config.revivePerfectFitBanks > 0) {
    overrides.ForcePerfectFit = true;
    overrides.ForcePerfectFitClearingIn = config.revivePerfectFitBanks;
  }
}

}  // namespace

void ShapeBankCtrl::OnCreate() {
  SceneComponentInstance::OnCreate();
  GameEvents& events = GameEvents::Get();
  events.Revived.Subscribe(*this, &ShapeBankCtrl::OnRevived);
  events.DidNotRevive.Subscribe(*this, &ShapeBankCtrl::DidNotRevive);
  events.NoMoreRevives.Subscribe(*this, &ShapeBankCtrl::NoMoreRevives);
}

void ShapeBankCtrl::OnStart() {
  // TriggerGameEndEvent tests this copy, so a game that began as the tutorial is never reported as
  // discontinued, whatever the mode is by then.
  gameModeOnStart_ = Mode();
  // From zero, CountMove treats the next placement as the session's first, even in a game that
  // already has a StartedAt.
  GameStates::Get().ShapesPlacedThisSession = 0;
}

void ShapeBankCtrl::ShapeOnPointerDown(DraggableShapeCtrl& shape) {
  CurrentDraggableShapeCtrl = shape;
  for (const auto& other : currentShapes_)
    if (other && other.Get() != &shape) other->CanDrag = false;
}

// In the tutorial the other shapes stay locked after a release, since the lock set by
// ShapeOnPointerDown is not undone here. Elsewhere a shape that cannot be placed stays locked too.
void ShapeBankCtrl::ShapeOnPointerUp() {
  CurrentDraggableShapeCtrl = nullptr;
  if (Mode() == GameModes::Tutorial) return;
  for (const auto& shape : currentShapes_)
    if (shape && shape->CanBePlaced()) shape->CanDrag = true;
}

void ShapeBankCtrl::ShapePlaced(DraggableShapeCtrl& shape) {
  try {
    ForcePowerupButtonsInteractive(false);
    // Raised while the shape is still whole and its node alive, so listeners can read it.
    // shapesUsed_ has not gone up yet, hence the + 1: the last shape of a bank is announced as 3.
    GameEvents::Get().OnShapePlaced.Raise(shape, shapesUsed_ + 1);

    // The tests of the remaining shapes skip any shape with this flag, so it must be set before
    // AnyRemainingShapeFits is called below.
    shape.isPlacedOnBoard = true;
    ShapeData& data = *shape.ShapeData;
    data.isSavedShape = data.isPowerupShape = false;
    if (auto& inBank = GameStates::Get().ShapesInBank; shape.shapeIdx < std::ssize(inBank))
      inBank[shape.shapeIdx] = nullptr;
    // Must be cleared before the save is requested below, because a game is not to be saved while
    // it is set.
    placing = false;
    // The statistics read the data through the shape, so they come before its node is destroyed.
    GameStats::Get().IncShapeBlockStats(data.NumberOfBlocks());
    GameStats::Get().IncShapeEdgesStats(data.Edges);
    shape.GetNode().Destroy();

    // Counted before the save below is raised, so the move's counters are up to date by then.
    CountMove();
    ++shapesUsed_;
    // The layered engine has settled the whole move already, and only its clips play on: the move is kept at once, and
    // only then, so a game killed while they play comes back after it. A move that empties the bank is kept with the
    // bank dealt after it, as on the classic engine: a kill before that deal comes back before the move, with the bank
    // the player had, and never deals another one. As on the classic engine, a move after which no shape left in the
    // bank fits is not kept: a game killed during the revive offer comes back one move before its end.
    if (IGameplayCompatibility::NewGameplay() && shapesUsed_ < kSlots && AnyRemainingShapeFits())
      GameEvents::Get().TriggerSaveGame.Raise();
    if (!LevelCompleted()) HandleBankRefresh();
  } catch (const std::exception&) {
    // The exception may have come before the flag was cleared above; left set, it would go on
    // holding back saves.
    placing = false;
    ZentrioLogger::LogError("[ShapePlaced]", LogContext::ShapeBankShapePlacedCtrl);
    ZentrioLogger::LogException();
  }
}

void ShapeBankCtrl::CountMove() {
  GameStates& state = GameStates::Get();
  ++state.ShapesPlaced;
  // Only the first placement of a session goes past this block. Later ones do nothing more, except
  // that the first after a revive reports the new start: the revive itself only raises the flag.
  if (++state.ShapesPlacedThisSession > 1) {
    if (ReviveState::Get().GenerateReviveGameStartEvent) ReportGameStart();
    return;
  }
  // A game that already has a start time keeps it, while the round's startTime below is set anew
  // in each session.
  if (!state.StartedAt) state.StartedAt = GetNowQry::Execute();
  if (Mode() != GameModes::Tutorial) {
    ReportGameStart();
    GameReportEvents::Get().FirstGameStarted.Raise();
  }
  GameStats::Get().CurrentRound.startTime = GetNowQry::Execute();
  if (Mode() == GameModes::Journey) InvHandDdaState::UpsertCurrentJourneyAttempts(false);
}

// Goes by the app's state and not by the level's goals, so it turns true only once the success
// state has been entered.
bool ShapeBankCtrl::LevelCompleted() { return AppState::GetState(AppState::DefaultContent) == "game-success"; }

Routine ShapeBankCtrl::HandleBankRefresh() {
  // A placement made meanwhile is counted by the refresh that is already waiting.
  if (std::exchange(handlingBankRefresh_, true)) co_return;
  DebugState::LogGameState("[GameState] Start Handle Bank Refresh");
  // Whatever starts moving within these frames is caught by the wait that follows.
  co_await Frames(kSettleFrames);
  co_await WaitForDynamicGridElements();
  co_await Frames(kSettleFrames);
  // A bank that nothing fits waits for the board to come to rest: the level is lost only if nothing fits it then.
  if (shapesUsed_ < kSlots && !AnyRemainingShapeFits()) co_await BoardAtRest();
  // The guard stays up: a level that is won refreshes no more.
  if (LevelCompleted()) co_return;
  // Nothing suspends from here on. With the guard down, the next placement starts a refresh of its
  // own.
  handlingBankRefresh_ = false;

  // Slots that were empty from the start count as used: a bank dealt with one empty slot is spent
  // after two placements.
  if (shapesUsed_ >= kSlots) {
    DebugState::LogGameState("[GameState] Start Generate New Shapes");
    // Called before the counters go up, so whatever it reads of them on its way in still belongs
    // to the outgoing bank.
    Generate(true);
    ++GameStates::Get().BankRefreshCount;
    ++GameStates::Get().Rounds;
    ForcePowerupButtonsInteractive(true);
    DebugState::LogGameState("[GameState] End Generate New Shapes");
    co_return;
  }

  if (CanRemainingShapesBePlaced()) {
    ForcePowerupButtonsInteractive(true);
    if (!IGameplayCompatibility::NewGameplay()) GameEvents::Get().TriggerSaveGame.Raise();  // Kept as it landed.
    GameEvents::Get().OnShapesStateChanged.Raise();
  } else {
    Log::Info("[JQ][QAV-2619][ShapeBankCtrl][HandleBankRefresh] -> Cant place remaining shapes. GameMode: {}", Mode());
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayLosingMove();
    TriggerFailedRoutine();
  }
  DebugState::LogGameState("[GameState] End Handle Bank Refresh");
}

// The budget keeps an element that never finishes from holding up the bank for good; when it runs
// out, the refresh carries on regardless.
Routine ShapeBankCtrl::WaitForDynamicGridElements() {
  for (float budget = kLongestSettleSeconds;
       budget > 0 && DynamicGridElementState::DynamicElementsPreventingShapeGeneration();
       budget -= Time::Get().unscaledDelta)
    co_await NextFrame();
}

// Each shape is tested alone against the same board. Two shapes that need the same gap both count
// as fitting, though only one can go there.
bool ShapeBankCtrl::CanRemainingShapesBePlaced() {
  const BoardAndLayersData board = IGameplayCompatibility::Instance()->GetBoardAndLayersData();
  const bool alwaysDraggable = CurrentConfig<GameConfig>()->unplaceableShapesCanBeDragged;
  bool anyFits = false;
  for (const auto& shape : currentShapes_) {
    if (!shape || shape->isPlacedOnBoard) continue;
    const bool fits = CanShapeBePlacedUtil::Execute(*shape->ShapeData, board);
    // The setting affects dragging only. It does not enter anyFits, so a game can be lost while
    // every shape can still be dragged.
    shape->ShapeData->CanBePlaced = fits || alwaysDraggable;
    shape->HandleCanBePlaced();
    // No early exit on the first fit, because each remaining shape needs its own flag and look
    // updated.
    anyFits |= fits;
  }
  return anyFits || Mode() == GameModes::Tutorial;
}

// Has no exception for the tutorial, and gives false for a bank with no shapes left, so callers
// check shapesUsed_ first.
bool ShapeBankCtrl::AnyRemainingShapeFits() const {
  const BoardAndLayersData board = IGameplayCompatibility::Instance()->GetBoardAndLayersData();
  return std::ranges::any_of(currentShapes_, [&board](const auto& shape) {
    return shape && !shape->isPlacedOnBoard && CanShapeBePlacedUtil::Execute(*shape->ShapeData, board);
  });
}

// The board is not tested again after the delay: once started, this ends in the failed state.
Routine ShapeBankCtrl::TriggerFailedRoutine() {
  GameEvents::Get().GameFailedTriggeredPreDelay.Raise();
  co_await Seconds(CurrentConfig<GameConfig>()->delayAfterNoPlaceableShapes);
  ChangeAppStateCmd::Execute(AppState::DefaultContent, AppStateConstants::GameFailed);
}

void ShapeBankCtrl::OnRevived() {
  int& bankRefreshCount = GameStates::Get().BankRefreshCount;
  // The count is scaled and rounded down: with a factor of 0.5, a count of 7 becomes 3. A factor
  // of 0 starts it over.
  if (const InvisibleHandConfigData& config = *InvisibleHandConfigState::Get().InvisibleHandConfigData;
      config.clearBankRefreshCountOnRevive)
    bankRefreshCount = FloorToInt(config.brcValueOnClear * static_cast<float>(bankRefreshCount));
  if (Mode() == GameModes::Journey) InvHandDdaState::UpsertJourneyRevives();

  ReviveState& revive = ReviveState::Get();
  ++revive.ReviveCount;
  ++GameStats::Get().CurrentRound.numberOfRevives;
  revive.DidRevive = revive.GenerateReviveGameStartEvent = true;
  // Has to come before Generate, so that the overrides are in place when the dealing starts.
  HandleReviveConfig();
  Generate(true);
}

void ShapeBankCtrl::DidNotRevive() {
  // Keeps TriggerGameEndEvent from also reporting this game as discontinued.
  didNotRevive_ = true;
  GameReportEvents::Get().LostScreenShown.Raise("Game_End");
}

void ShapeBankCtrl::NoMoreRevives() {
  if (Mode() != GameModes::Classic) return;
  // Taken before the stopwatch is paused and before BeforeReport runs, so nothing that call
  // changes shows in it. Only the chest progression is read afterwards.
  GameEndedEvent game = DescribeGameEnd("lose");
  GameLenghtStopwatch::GetGameLenghtStopwatch()->Pause();
  if (gameEnd_) gameEnd_->BeforeReport(Corvane::GameEndReason::Lose);
  if (puzzleChests_) game.PuzzleChestProgression = puzzleChests_->GetPuzzleChestProgression(Mode());
  GameReportEvents::Get().GameEnded.Raise(game);
  if (gameEnd_) gameEnd_->AfterReport(Corvane::GameEndReason::Lose);
}

OrderedMap<std::string, int> ShapeBankCtrl::GetRemainingShapesForAnalytics() const {
  using enum ShapeTypes;
  constexpr std::array kTelling{Terminator, PerfectFit, ComplementaryFit, WeightedRandom};
  OrderedMap<std::string, int> counts;
  for (const auto& shape : currentShapes_) {
    // Shapes without a recorded type are left out, so the counts may add up to less than the
    // number of shapes remaining.
    if (!shape || shape->isPlacedOnBoard || shape->ShapeData->ShapeTypeList.empty()) continue;
    const auto& types = shape->ShapeData->ShapeTypeList;
    // The shape's own list decides, not the order of kTelling: a shape listing WeightedRandom
    // before Terminator counts as WeightedRandom. With none of the four, its first type is used.
    // Either way a shape is counted once.
    const auto telling = std::find_first_of(types.begin(), types.end(), kTelling.begin(), kTelling.end());
    ++counts[std::string(EnumName(telling != types.end() ? *telling : types.front()))];
  }
  return counts;
}

GameEndedEvent ShapeBankCtrl::DescribeGameEnd(std::string reason) const {
  // Designated initialisers must follow the order in which GameEndedEvent declares its fields.
  return {.SceneName = kScreenName,
          .GameMode = Mode(),
          .GameLength = static_cast<double>(GameLenghtStopwatch::GetGameLenghtStopwatch()->Seconds()),
          .Reason = std::move(reason),
          .RemainingShapes = GetRemainingShapesForAnalytics(),
          .CollectedTilesByColor = GameStates::Get().CollectedTilesByColor};
}

void ShapeBankCtrl::TriggerGameEndEvent(bool saveToQueue) {
  if (gameModeOnStart_ == GameModes::Tutorial || didNotRevive_ || LevelCompleted()) return;
  const GameEndedEvent game = DescribeGameEnd("discontinue");
  const int score = ScoreState::GetCurrentScore();

  // A score of zero is never queued. Losing focus at score 0 reports the game at once, if a shape
  // was placed this session; at score 120 the report goes into the queue.
  if (!saveToQueue || score <= 0) {
    if (GameStates::Get().ShapesPlacedThisSession < 1 || GamePersistenceState::Get().PlayerCleared) return;
    GameReportEvents::Get().GameEnded.Raise(game);
    return;
  }
  try {
    AddToPersistentQueueCmd::Execute(
        {kGameEndedAction, JsonObject{
                               {"screenName", game.SceneName},
                               {"gameMode", static_cast<int>(game.GameMode)},
                               {"totalSeconds", static_cast<int>(game.GameLength)},
                               {"reason", game.Reason},
                               {"timestamp", DateTime::Now().ticks},
                               {"score", score},
                               {"remainingShapes", ToJson(game.RemainingShapes)},
                               {"collectedTilesByColor", ToJson(game.CollectedTilesByColor)},
                           }});
    // Relies on the new entry being the last in the queue. If adding it throws, this is skipped
    // and the index stays as it was.
    actionQueueIdx_ = std::ssize(QueueState::GetActionQueue()) - 1;
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("TriggerGameEndEvent -> {}", error.what()));
  }
}

// An index of 0 is valid, so -1 stands for no queued report. The exchange resets it, so that
// regaining focus again cannot remove someone else's entry.
void ShapeBankCtrl::OnFocus(bool focused) {
  if (!focused)
    TriggerGameEndEvent(true);
  else if (actionQueueIdx_ >= 0)
    QueueState::RemoveIdxFromActionQueue(std::exchange(actionQueueIdx_, -1));
}

}  // namespace Kestrel
