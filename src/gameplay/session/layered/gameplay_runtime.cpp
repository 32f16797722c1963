/*
 * Hosts the layered engine: it builds the board and its systems, ticks them each frame and carries
 * their messages to the view. LoadSave only parks a score and streak, which the next SetGridData
 * uses up while it replaces the state, the facade and the systems together. In FrameStep the core
 * fills the message funnel, the replay system may record it or add to it, and the visual layer
 * takes the messages and hands back cell clicks and the ends of sequences, on which the power-up
 * routines wait. In check-only mode, or without a visual layer, the messages are dropped except
 * for those ends.
 */
#include "gameplay/session/layered/gameplay_runtime.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/logic/layered/game_state_factory.h"
#include "gameplay/powerups/board/magnet_result.h"
#include "gameplay/powerups/board/shuffle_result.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/presentation/visuals/tiles/tile_templates.h"
#include "gameplay/presentation/visuals/visual_layer.h"
#include "gameplay/scoring/score_state.h"
#include "shared/content/game_server_state.h"
#include "shared/data/config_providers.h"
#include "shared/data/configs.h"
#include "shared/shell/debug_config.h"
#include "shared/shell/feedback.h"

namespace Kestrel::Layered {
namespace {

// The side of the boards built here. The grids and buffers that read them back are sized by
// kBoardSize and kBoardCells, so the sizes must agree.
constexpr int kSize = 8;

// Expects the cells row by row, at least kBoardSize times kBoardSize of them, since the span is
// read without a bounds check. On a board 8 wide, row 2 and column 3 come from index 2 * 8 + 3 =
// 19.
BoardGrid SpreadToGrid(std::span<const int> values) {
  BoardGrid grid{};
  for (int row = 0; row < kBoardSize; ++row)
    for (int column = 0; column < kBoardSize; ++column) grid[row][column] = values[row * kBoardSize + column];
  return grid;
}

// The inverse of SpreadToGrid, in the same row-by-row order.
std::vector<int> Flatten(const BoardGrid& grid) {
  std::vector<int> values;
  for (const auto& row : grid) values.insert(values.end(), row.begin(), row.end());
  return values;
}

}  // namespace

GameplayRuntime::GameplayRuntime(std::vector<std::shared_ptr<IGameplayTelemetryReceiver>> telemetryReceivers,
                                 bool checkOnlyMode, RecordingMode recordingMode)
    : telemetryReceivers_(std::move(telemetryReceivers)), checkOnlyMode_(checkOnlyMode), recordingMode_(recordingMode) {
  InitIfNeeded();
}

// The order matters: the systems were built on the funnel and the message arena, so they go first,
// and the funnel is emptied before the arenas give up their memory.
GameplayRuntime::~GameplayRuntime() {
  systems_.reset();
  messageFunnel_.Clear();
  frameArena_.Dispose();
  messageArena_.Dispose();
}

// Before the first SetGridData there is nothing to refer to, so this throws instead of following a
// null pointer. Callers that may run earlier have to check first, as FrameStep does.
GameplayCoreSystem& GameplayRuntime::Core() const {
  if (!systems_) throw std::logic_error("The layered engine has no board yet");
  return systems_->Core;
}

const BoardFacade& GameplayRuntime::Facade() const {
  if (!boardFacade_) throw std::logic_error("The layered engine has no board yet");
  return *boardFacade_;
}

void GameplayRuntime::InitIfNeeded() {
  if (tileArchetypes_) return;
  tileArchetypes_ = std::make_shared<const TileArchetypes>(TileArchetypes::Standard());
}

// Works once, and not before a visual layer is there. Because SetGridData and each frame with a
// view call it, a layer that is assigned late is still picked up.
void GameplayRuntime::ConfigureViewIfNeeded() {
  if (viewConfigured_ || checkOnlyMode_ || !visualLayer) return;
  viewConfigured_ = true;
  auto config = std::make_shared<Visuals::VisualLayerConfig>();
  config->Assets = std::make_shared<const Visuals::VisualLayerAssets>(Visuals::LoadVisualLayerAssets());
  config->HoverAlpha = CurrentConfig<Kestrel::GameConfig>()->hoverPreviewAlpha;
  config->NonShapeSequenceClearHitStopDuration = CurrentConfig<EffectsConfig>()->hitStopDuration;
  // Kept so that SetGridData can refresh the goals of a view that is already configured. It has to
  // be taken before config is moved away below.
  viewTargets_ = config->TargetDataModels;
  std::vector<MechanicBlockTypes> layers;
  for (int layer = 0; layer < tileArchetypes_->Count(); ++layer)
    layers.push_back(tileArchetypes_->GetType(TileLayer{static_cast<std::uint16_t>(layer)}));
  Visuals::VisualBoardConfig board = Visuals::TileBoardConfig(
      config, std::move(layers), {tileArchetypes_->GetAll().begin(), tileArchetypes_->GetAll().end()});
  visualLayer->Configure(std::move(config), Visuals::BuildTileConfigs(), std::move(board));
}

void GameplayRuntime::SetGridData(const std::vector<int>& baseLayer, const MechanicMap<std::vector<int>>& specialLayers,
                                  bool isNewGame) {
  InitIfNeeded();
  ConfigureViewIfNeeded();
  // A board's tiles are matched against the goals of its level.
  if (viewTargets_) *viewTargets_ = Visuals::TargetDataModelCache::FromGoalStates();
  const auto [totalCells, totalTiles] =
      MathHelper::CalculateTotalCellsAndTotalTiles(kSize, kSize, tileArchetypes_->Count());
  std::vector<std::pair<MechanicBlockTypes, std::vector<int>>> layers(specialLayers.begin(), specialLayers.end());
  TileValues values = GameStateFactory::GatherTileValues(*tileArchetypes_, totalCells, baseLayer, layers);
  // Remembered for GetSpecialLayerCellValuesAsLookup, which then leaves the normal layer out of
  // what it reports.
  noNormalLayerCompatibility_ = values.NoNormalLayer;
  // The parked save serves one board only. A board set up without a LoadSave before it starts from
  // the default score and streak, not from those of the previous game.
  const CompatibleSave save = pendingSaveData_.value_or(CompatibleSave{});
  pendingSaveData_.reset();

  // The old systems refer to the old state, so they go first; the bank deals after this.
  systems_.reset();
  gameState_ = std::make_unique<GameState>(GameStateFactory::Create(GameStateSettings::Current(checkOnlyMode_),
                                                                    isNewGame, kSize, kSize, tileArchetypes_,
                                                                    values.Values, values.PresentMechanics, save));
  telemetry_ = std::make_unique<TelemetryBroadcaster>(telemetryReceivers_);
  boardFacade_ = std::make_unique<BoardFacade>(*gameState_);
  // The callback holds a plain pointer to the broadcaster, so the two must be replaced together,
  // as they are here.
  boardFacade_->Telemetry = [telemetry = telemetry_.get()](CellPosition cell, TileSize size) {
    telemetry->OnCellChanged(cell, size);
  };
  systems_ = std::make_unique<GameplaySystems>(messageFunnel_, messageArena_, *boardFacade_, *gameState_, *telemetry_,
                                               rngConsistency_.ButterflyFlightRng.New);
  systems_->Core.SynchronizeView();
}

void GameplayRuntime::SetGridData(const GridDataModel& gridDataModel, bool isNewGame) {
  SetGridData(gridDataModel.gridData, {}, isNewGame);
}

void GameplayRuntime::StartNewGame() { SetGridData({}, {}, true); }

// The score on the screen, and the bests that follow it, take a restored game's score at once, as the classic engine's
// do: a best that it passes was beaten by the game that saved it, not by this one, which has yet to beat one.
void GameplayRuntime::LoadSave(const CompatibleSave& save) {
  // Nothing reaches the running board yet: the values wait for the next SetGridData, so this must
  // be called before it. A check-only engine leaves the score on the screen alone, since its
  // boards are not the player's.
  pendingSaveData_ = save;
  if (!checkOnlyMode_) ScoreState::SetCurrentScore(save.Score, true);
}

// Without a board the answer is all defaults, so a caller that wants at least one point, such as
// the saving of games, sees nothing to keep. A parked save does not show here until its board is
// built.
CompatibleSave GameplayRuntime::GetSave() const {
  if (!gameState_) return {};
  const StreakData& streak = gameState_->StreakData;
  return {gameState_->Score, streak.CurrentStreak, streak.StreakResetCounter,
          streak.MaxNonClearPlacementsForStreakReset, streak.MovesContributingToStreakCount};
}

StreakInfo GameplayRuntime::GetStreakInfo() const { return Facade().GetStreakInfo(); }

int GameplayRuntime::GetNumberOfOpenCells() const { return Facade().GetNumberOfEmptyCells(); }

bool GameplayRuntime::IsTilePresent(int x, int y, MechanicBlockTypes type) const {
  // Cells are numbered row by row: on a grid 8 wide, x 3 and y 2 give cell 3 + 2 * 8 = 19.
  return Facade().IsTilePresent(CellPosition{x + y * Facade().GetGridDimensions().first}, type);
}

int GameplayRuntime::GetTileCountOfType(MechanicBlockTypes type) const { return Facade().CountCellsOfType(type); }

// Null until the view is configured, and so throughout check-only mode. The getters below then
// answer with empty sizes or false; in particular no animation counts as playing, so a wait for
// animations is not held up.
const Visuals::VisualLayer* GameplayRuntime::View() const { return viewConfigured_ ? visualLayer.Get() : nullptr; }

Vec2 GameplayRuntime::GetCellSize() const { return View() ? View()->GetCellDimensions() : Vec2{}; }
Vec2 GameplayRuntime::GetCellLocalScale() const { return View() ? View()->GetGridLocalScale() : Vec2{}; }
Vec2 GameplayRuntime::GetGridLossyScale() const { return View() ? View()->GetGridLossyScale() : Vec2{}; }
Rect GameplayRuntime::GetGridWorldRect() const { return View() ? View()->GetGridWorldRect() : Rect{}; }
bool GameplayRuntime::IsUiRectWithinGrid(const Node& shape, float sourceScale, float targetScale) const {
  return View() && View()->IsRectTransformWithinGrid(shape, sourceScale, targetScale);
}
bool GameplayRuntime::AreAnimationsPlaying() const { return View() && View()->AreAnimationsPlaying(); }

Vec2i GameplayRuntime::GetGridDimensions() const {
  const auto [width, height] = Facade().GetGridDimensions();
  return {width, height};
}

BoardGrid GameplayRuntime::GetBaseLayerCellValues() const {
  std::array<int, kBoardCells> values{};
  BoardStateEncoder::GetBaseLayerValues(Facade(), values);
  return SpreadToGrid(values);
}

BoardGrid GameplayRuntime::GetLayerCellValuesAs2dArray(MechanicBlockTypes type) const {
  std::array<int, kBoardCells> values{};
  BoardStateEncoder::GetNonBaseLayerValues(Facade(), type, values);
  return SpreadToGrid(values);
}

MechanicMap<BoardGrid> GameplayRuntime::GetSpecialLayerCellValuesAsLookup() const {
  MechanicMap<BoardGrid> lookup;
  // The normal layer is skipped if the board was set up without one, so a save made from this
  // lookup does not gain a layer that its source lacked.
  for (const MechanicBlockTypes type : Facade().GetActiveTypes())
    if (type != MechanicBlockTypes::Normal || !noNormalLayerCompatibility_)
      lookup.insert_or_assign(type, GetLayerCellValuesAs2dArray(type));
  return lookup;
}

CellValueIterator GameplayRuntime::GetCellValueIterator() const {
  MechanicMap<std::vector<int>> layers;
  // The base layer goes in under the key None, next to the special layers under their own types.
  layers.insert_or_assign(MechanicBlockTypes::None, Flatten(GetBaseLayerCellValues()));
  for (const auto& [type, grid] : GetSpecialLayerCellValuesAsLookup()) layers.insert_or_assign(type, Flatten(grid));
  const auto [width, height] = Facade().GetGridDimensions();
  return CellValueIterator(std::move(layers), width, height);
}

std::vector<Cell> GameplayRuntime::LEGACY_GetLastPlacedShapeHoveredCells() const {
  throw std::logic_error("The layered engine keeps no hovered cells");
}

void GameplayRuntime::SetFigureData(FigureId figure, const ShapeDTO& shape) {
  const std::vector<int> none;
  // A shape without cell data is passed on as an empty list.
  Core().SetFigureData(figure, shape.cols, shape.rows, shape.shapeColor, shape.shapeData ? *shape.shapeData : none);
}

void GameplayRuntime::Inject(Container& container) {
  if (checkOnlyMode_) return;
  // Receivers given to the constructor take precedence over the container's. The broadcaster is
  // built from this list in SetGridData, so receivers resolved here count from the next board on.
  if (telemetryReceivers_.empty()) telemetryReceivers_ = container.ResolveAll<IGameplayTelemetryReceiver>();
  if (!visualLayer) return;
  visualLayer->debugConfig = container.TryResolve<IDebugConfig>();
  if (auto* feedback = dynamic_cast<FeedbackManager*>(container.TryResolve<IFeedbackManager>().get()))
    visualLayer->feedbackManager = *feedback;
}

void GameplayRuntime::OnCreate() { rngConsistency_.Regenerate(Random::Shared()); }

void GameplayRuntime::OnStart() {
  if (UiManager* ui = UiManager::Instance(); ui && !checkOnlyMode_) ui->GridCtrl = {};
}

void GameplayRuntime::Update() {
  const Input& input = Input::Get();
  FrameStep({Time::Get().delta, input.lettersDown, input.leftShiftHeld});
}

// A click that the view reports in one frame reaches the core at the start of the next, and it is
// taken out as it is read, so it is handled once.
void GameplayRuntime::FrameStep(const RuntimeFrameInput& input) {
  // Before the first board set-up there is no core system to tick. Free tiles are for debug mode alone.
  if (systems_)
    systems_->Core.Tick({GameServerState::Get().GameServerConfig.IsDebugModeEnabled(), input.LettersDown,
                         input.LeftShiftHeld, std::exchange(pendingCellClick_, {})});
  // Only looks at the messages and leaves them in the funnel for the view. It stops during
  // playback, which would otherwise record itself.
  if (!replaying_ && recordingMode_ == RecordingMode::Visual)
    for (const Message& message : messageFunnel_.Enumerate()) visualReplaySystem_.ProcessMessage(message);
  // Stands between the recording and the flush, so that what it plays back is shown in the same
  // frame without being recorded.
  visualReplaySystem_.Tick(input.DeltaTime, messageFunnel_);
  if (replaying_ && visualReplaySystem_.IsPlaybackDone()) replaying_ = false;
  if (checkOnlyMode_ || !visualLayer) {
    DropMessages();
  } else {
    ConfigureViewIfNeeded();
    frameMessages_.clear();
    for (auto& message : messageFunnel_.Flush()) frameMessages_.push_back(std::move(message));
    visualLayer->Tick(input.DeltaTime, frameMessages_, sequenceCompletedCallbacks_, pendingCellClick_);
    // Emptied before the arenas below are cleared, so that no message from this frame is left
    // referring to their memory.
    frameMessages_.clear();
  }
  frameArena_.Clear();
  // Visual recording keeps messages beyond their frame, so the memory behind them has to stay.
  if (recordingMode_ != RecordingMode::Visual) messageArena_.Clear();
}

// Without a record, it plays what the replay system already holds. The funnel is cleared so that
// waiting live messages do not mix with the playback.
void GameplayRuntime::TryReplay(std::optional<VisualReplayData> record) {
  if (record) visualReplaySystem_.LoadReplay(std::move(*record));
  visualReplaySystem_.StartReplay();
  replaying_ = true;
  messageFunnel_.Clear();
}

// Even with no view to play a sequence, its end must be reported, or
// WaitForPowerupSequenceCompletion would wait forever.
void GameplayRuntime::DropMessages() {
  for (const Message& message : messageFunnel_.Flush()) {
    const auto* end = std::get_if<Messages::EndSequence>(&message);
    if (!end || !end->SequenceTag) continue;
    if (const auto found = sequenceCompletedCallbacks_.find(*end->SequenceTag);
        found != sequenceCompletedCallbacks_.end() && found->second)
      found->second();
  }
}

// The core applies the moved cells at once; only the visible sequence is waited for. The
// completion callback may be registered after that call, because the messages are not handled
// until FrameStep.
Routine GameplayRuntime::HandleShufflePowerupResultRoutine(std::shared_ptr<ShufflePowerupResultsDataModel> result) {
  Core().UseShufflePowerup(result->movedNonEmptyCells);
  co_await WaitForPowerupSequenceCompletion();
}

Routine GameplayRuntime::HandleMagnetPowerupResultRoutine(std::shared_ptr<MagnetPowerupResultsDataModel> result) {
  Core().UseMagnetPowerup(result->movedNonEmptyCells);
  co_await WaitForPowerupSequenceCompletion();
}

Routine GameplayRuntime::WaitForPowerupSequenceCompletion() {
  // One power-up waits at a time; a second ends at once.
  if (sequenceCompletedCallbacks_.contains(SequenceTag::PowerupComplete)) co_return;
  // Shared with the callback, which can therefore still set it if this routine has been dropped in
  // the meantime.
  auto completed = std::make_shared<bool>(false);
  sequenceCompletedCallbacks_[SequenceTag::PowerupComplete] = [completed] { *completed = true; };
  co_await Until([completed] { return *completed; });
  // Frees the tag for the next power-up. It is done here and not in the callback, which would
  // otherwise destroy itself while it runs.
  sequenceCompletedCallbacks_.erase(SequenceTag::PowerupComplete);
}

// Applies the result with no wait, for a check-only engine. On the engine that the player sees it
// does nothing, since the routine above already applies the result there.
void GameplayRuntime::UseShufflePowerupForChecking(const std::shared_ptr<ShufflePowerupResultsDataModel>& result) {
  if (checkOnlyMode_) Core().UseShufflePowerup(result->movedNonEmptyCells);
}

void GameplayRuntime::UseMagnetPowerupForChecking(const std::shared_ptr<MagnetPowerupResultsDataModel>& result) {
  if (checkOnlyMode_) Core().UseMagnetPowerup(result->movedNonEmptyCells);
}

}  // namespace Kestrel::Layered
