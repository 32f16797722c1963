/*
 * Joins the logic's messages to the view, frame by frame. Configure wires the message handlers,
 * the clip playback, the tile pool and the board facade together; until then Tick only clears the
 * click. In Tick the handlers take the messages with the playback's queue at hand, and the
 * playback then runs its frame on the same facade. The set of entered tiles follows them as they
 * enter, leave and are killed, and CheckState compares it with the ids that the logic expects.
 */
#include "gameplay/presentation/visuals/visual_layer.h"

#include "gameplay/presentation/visuals/indicator_spawner.h"
#include "shared/palefern/ui_rect_extensions.h"

namespace Kestrel::Visuals {

void VisualLayer::Configure(std::shared_ptr<const VisualLayerConfig> config, std::vector<TileConfig> tiles,
                            VisualBoardConfig board) {
  config_ = std::move(config);
  random_ = Random();
  // These three come from the assets and replace what the caller put in the board's configuration;
  // its layers, archetypes and functions are kept.
  board.TileSize = config_->Assets->TileSize;
  board.MergePreviewLayer = config_->Assets->MergePreviewLayer;
  board.PreviewCellTemplate = config_->Assets->PreviewCellTemplate;

  MessageHandlerDependencies handlerDependencies = handlerJoins;
  handlerDependencies.Config = config_;
  handlerDependencies.StreakHuds = streakHuds;
  // The handlers are given a pointer into this object, and the hooks and callbacks below capture
  // it, so the layer must stay at its address once configured.
  handlerDependencies.random = &random_;
  handlers_.emplace(std::move(handlerDependencies));

  ClipBehaviourDependencies clipDependencies = clipJoins;
  clipDependencies.Assets = config_->Assets;
  clipDependencies.LineClearEffect = lineClearEffect;
  clipDependencies.IndicatorSpawner = indicatorSpawner;
  clipDependencies.ScoreGoalHud = scoreGoalHudCtrl;
  clipDependencies.StreakComboSpawn = streakComboSpawnCtrl;
  clipDependencies.StreakHuds = streakHuds;
  clipDependencies.ScreenShakeBroadcaster = screenShakeBroadcaster;
  clipDependencies.HitStop = hitStopCtrl;
  clipDependencies.UnderTilesT = underTilesT;
  Playback::Hooks hooks;
  hooks.killTile = [this](TileId tile) {
    facade_->KillTile(tile);
    // Dropped here too, so that CheckState stops counting a killed tile whether or not the tile
    // reported its exit.
    enteredTiles_.erase(tile);
  };
  hooks.afterClips = [this](PlaybackContext& context) {
    if (!indicatorSpawner) return;
    std::deque<IndicatorCompletionState> landed;
    indicatorSpawner->Tick(context.Time, landed);
    for (const IndicatorCompletionState& completion : landed) {
      if (completion.IndicatorType == IndicatorType::CurtainBlock) {
        context.GetTile(completion.TargetTile).AbsorbTile(completion.Velocity);
        for (const TileId related : completion.RelatedTiles) context.GetTile(related).AbsorbTile({});
      }
      // A landing for a sequence that has already ended is dropped with the other stale requests.
      if (const auto track = completion.TrackToAdvance) AdvanceTrack({track->SequenceIndex, track->Track});
    }
  };
  playback_.emplace(CreateClipBehaviours(clipDependencies), std::move(hooks));

  tilePool_.emplace(std::move(tiles), *tilePoolInactiveT, 16);
  if (debugParentT && tileDebugElement)
    tileDebugger_ = std::make_shared<VisualTileDebugger>(tileDebugElement, *debugParentT, debugConfig);
  // The facade keeps a reference to the pool, which therefore has to be in place first.
  facade_ = std::make_unique<VisualBoardFacade>(
      std::make_shared<const VisualBoardConfig>(std::move(board)), *tilePool_,
      VisualBoardNodes{*gridT, *tilesGroundedT, *tilesFlyingT, *tilesInactiveT, *landingIndicatorsT}, indicatorSpawner,
      feedbackManager, tileDebugger_,
      [this](Tile& tile, std::optional<TrackId> track) {
        playback_->OnTileReadyToAdvance(tile.TileId, tile.ActiveSequenceIndex, track);
      },
      [this](Tile& tile) { enteredTiles_.insert(tile.TileId); },
      [this](Tile& tile) { enteredTiles_.erase(tile.TileId); });
}

void VisualLayer::Tick(float deltaTime, std::span<const Layered::Message> messages,
                       const SequenceCompletedCallbacks& callbacks, std::optional<Layered::CellPosition>& clickedCell) {
  clickedCell.reset();
  if (!config_) return;
  time_ += deltaTime;
  tilePool_->Tick();
  MessageHandlerContext context(settings_, facade_.get(), sequenceBuilder_, messageHandlerSequenceIndex_,
                                playback_->Queue());
  for (const Layered::Message& message : messages) {
    if (config_->VerboseLogging)
      LogVisualLayer("Handling message: " +
                     std::visit([](const auto& each) { return TypeName(typeid(each)); }, message));
    // The board is rebuilt before the handlers see the message, so they and the later messages of
    // the same batch work on the new one.
    if (const auto* initialize = std::get_if<Layered::Messages::Initialize>(&message)) InitializeBoard(*initialize);
    handlers_->Execute(context, message);
  }
  // The context starts from the stored index and hands it back, so the numbering carries on from
  // frame to frame.
  messageHandlerSequenceIndex_ = context.SequenceIndex();
  // Runs after the messages, so that what they queue is there for this frame.
  playback_->RunFrame(time_, deltaTime, facade_.get(), config_->VerboseLogging, callbacks);
  if (tileDebugger_) tileDebugger_->Tick();
  // Read last, so a click meets the board as this frame's messages left it; before the first
  // Initialize message no click is reported.
  if (boardReady_ && Input::Get().pointerPressed) clickedCell = facade_->GetCellClick(Input::Get().pointer.position);
}

void VisualLayer::InitializeBoard(const Layered::Messages::Initialize& message) {
  settings_ = {message.ShowTargetScorePoints};
  boardReady_ = true;
  enteredTiles_.clear();
  // Reset before the facade takes back the old tiles, which the new board may pop again.
  playback_->Reset();
  if (indicatorSpawner) indicatorSpawner->Clear();  // landings of the old board must not reach the new one
  LogVisualLayer(fmt::format("Initializing Board with ({}, {})", message.Width, message.Height));
  facade_->Initialize(message.Width, message.Height, config_->Assets->TileSize, message.PossibleMechanics.GetSpan());
  LogVisualLayer("Finished initializing the board.");
}

void VisualLayer::OnDestroy() {
  if (tileDebugger_) tileDebugger_->Dispose();
}

bool VisualLayer::IsRectTransformWithinGrid(const Node& rect, float scaleSource, float scaleTarget) const {
  return Palefern::UiRectExtensions::UiRectContainsInScreenSpace(*gridT, rect, scaleSource, scaleTarget);
}

void VisualLayer::CheckState(const Layered::StateCheck& expected) {
  // The difference needs both sides sorted alike, hence a set. With tiles 1, 2 and 5 entered and
  // 2, 5 and 7 expected, 1 is extra and 7 is missing.
  const std::set<TileId> wanted(expected.TileIds.begin(), expected.TileIds.end());
  std::string text;
  std::vector<TileId> extra;
  std::ranges::set_difference(enteredTiles_, wanted, std::back_inserter(extra));
  if (!extra.empty()) {
    text += "These TileIds should have already been *deleted* from the view:\n";
    // The loop walks a copy, which allows erasing from the set inside it. Extra tiles are removed
    // from the view, while missing ones are only reported.
    for (const TileId tile : extra) {
      text += fmt::format("{}\n", tile.value);
      facade_->KillTile(tile);
      enteredTiles_.erase(tile);
    }
  }
  std::vector<TileId> missing;
  std::ranges::set_difference(wanted, enteredTiles_, std::back_inserter(missing));
  if (!missing.empty()) {
    text += "These TileIds are *missing* from the view:\n";
    for (const TileId tile : missing) text += fmt::format("{}\n", tile.value);
  }
  if (!text.empty())
    LogVisualLayer(
        "Uh oh! The View failed the sanity check, the view and logic layer have become disconnected.\n\n" + text, true);
}

}  // namespace Kestrel::Visuals
