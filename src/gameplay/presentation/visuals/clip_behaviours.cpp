/*
 * Carries out the clips of the visual layer by turning clip records into calls on tiles, HUDs,
 * effects and sounds. CreateClipBehaviours builds the table from the dependencies it is given.
 * Behaviours based on TileClipBehaviour wait until their tile can take a transition; the others
 * keep the default and always agree. Tracks are handled in different ways: ExitTile names one to
 * the tile, AbsorbTiles advances its own or passes it to the indicators, and ShowPowerupIntro
 * queues a routine for it.
 */
#include "gameplay/presentation/visuals/clip_behaviours.h"

#include "gameplay/core/audio_manager.h"
#include "gameplay/core/game_states.h"
#include "gameplay/logic/layered/tile_kind.h"
#include "gameplay/presentation/combo_popups.h"
#include "gameplay/presentation/goal_indicators.h"
#include "gameplay/presentation/impact_effects.h"
#include "gameplay/presentation/line_effects.h"
#include "gameplay/presentation/streak_hud.h"
#include "gameplay/presentation/visuals/clips.h"
#include "gameplay/presentation/visuals/indicator_spawner.h"
#include "gameplay/presentation/visuals/tiles/tile_view_table.h"
#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"
#include "gameplay/scoring/board_clear_state.h"
#include "gameplay/scoring/score_state.h"
#include "shared/data/configs.h"

namespace Kestrel::Visuals {

namespace {

using namespace Clips;

// A clip that gives its tile a transition: it waits while the tile cannot take one.
template <class T>
struct TileClipBehaviour : ClipBehaviour<T> {
  bool CanExecute(const CheckContext& context, const T& clip) const override {
    // Asks the facade directly and not PlaybackContext::GetTile, so that a mere question does not
    // mark the tile as addressed by a sequence. The facade returns a reference, so the tile has to
    // be known there before its clip is checked, even for EnterTile.
    return context.BoardFacade->GetTile(clip.TileId).CanTransitionNow();
  }
};

// Keeping the world place means that the tile does not jump on screen when its parent changes. The
// parent depends on the tile's type and on whether it is in flight.
void MoveUnderLayer(PlaybackContext& context, Tile& tile, bool flying) {
  tile.GetNode().SetParent(context.BoardFacade->GetLayerParent(tile.Type, flying), Node::Keep::WorldPlace);
}

struct EnterTileBehaviour : TileClipBehaviour<EnterTile> {
  void Execute(PlaybackContext& context, TrackRef, const EnterTile& clip) const override {
    Tile& tile = context.GetTile(clip.TileId);
    context.LogVerbose(fmt::format("{} Enters", clip.TileId.value));
    // The move comes first, so that the tile is already under its resting layer when Enter begins.
    MoveUnderLayer(context, tile, false);
    tile.Enter(clip.Instant);
  }
};

struct ExitTileBehaviour : TileClipBehaviour<ExitTile> {
  void Execute(PlaybackContext& context, TrackRef, const ExitTile& clip) const override {
    Tile& tile = context.GetTile(clip.TileId);
    context.LogVerbose(fmt::format("{} Exits", clip.TileId.value));
    // The track to advance comes from the clip, not from the track argument, and the tile receives
    // it with the exit.
    tile.Exit(clip.TrackIdToAdvance);
  }
};

struct FlyTileBehaviour : TileClipBehaviour<FlyTile> {
  void Execute(PlaybackContext& context, TrackRef, const FlyTile& clip) const override {
    Tile& tile = context.GetTile(clip.TileId);
    context.LogVerbose(fmt::format("{} Flies -> {}", clip.TileId.value, clip.Data.CellPosition.value));
    // Unlike EnterTile and SpawnTileFromTile, this leaves the tile under its present parent;
    // DropTile does the same.
    tile.Fly(clip.Data);
  }
};

struct DropTileBehaviour : TileClipBehaviour<DropTile> {
  void Execute(PlaybackContext& context, TrackRef, const DropTile& clip) const override {
    Tile& tile = context.GetTile(clip.TileId);
    context.LogVerbose(
        fmt::format("{} Drops -> ({}, {})", clip.TileId.value, clip.Data.CanvasPosition.x, clip.Data.CanvasPosition.y));
    tile.Drop(clip.Data);
  }
};

struct CollectTileBehaviour : TileClipBehaviour<CollectTile> {
  void Execute(PlaybackContext& context, TrackRef, const CollectTile& clip) const override {
    Tile& tile = context.GetTile(clip.TileId);
    context.LogVerbose(fmt::format("{} Collected {} times, delay is {}", clip.TileId.value, clip.Data.CollectionTimes,
                                   clip.Data.CollectionDelay));
    tile.Collect(clip.Data);
  }
};

struct SpawnTileFromTileBehaviour : TileClipBehaviour<SpawnTileFromTile> {
  void Execute(PlaybackContext& context, TrackRef, const SpawnTileFromTile& clip) const override {
    Tile& tile = context.GetTile(clip.TileId);
    context.LogVerbose(fmt::format("{} Spawns tile {} which flies to ({}, {})", clip.OriginTileId.value,
                                   clip.TileId.value, clip.Data.TargetPosition.x, clip.Data.TargetPosition.y));
    // TileId is the spawned tile, and it is this tile that must be free for a transition;
    // OriginTileId serves only the log here. The tile goes under the flying parent before its
    // flight starts.
    MoveUnderLayer(context, tile, true);
    tile.SpawnFromTile(clip.Data);
  }
};

struct SetTileCullStateBehaviour : TileClipBehaviour<SetTileCullState> {
  void Execute(PlaybackContext& context, TrackRef, const SetTileCullState& clip) const override {
    Tile& tile = context.GetTile(clip.TileId);
    context.LogVerbose(fmt::format("{} Set Cull State : {}", clip.TileId.value, clip.IsCullEnabled));
    // This waits for the tile as a transition does, while the shield and the state flags below are
    // set without waiting.
    tile.SetCullState(clip.IsCullEnabled);
  }
};

// Built on ClipBehaviour directly, so a new shield value reaches the tile even while it cannot
// take a transition.
struct SetTileShieldBehaviour : ClipBehaviour<SetTileShield> {
  void Execute(PlaybackContext& context, TrackRef, const SetTileShield& clip) const override {
    context.LogVerbose(fmt::format("{} Set Shield Value -> {}", clip.TileId.value, clip.NewValue.value));
    context.GetTile(clip.TileId).SetShieldValue(clip.NewValue);
  }
};

struct ChangeTileStateFlagsBehaviour : ClipBehaviour<ChangeTileStateFlags> {
  void Execute(PlaybackContext& context, TrackRef, const ChangeTileStateFlags& clip) const override {
    context.LogVerbose(
        fmt::format("{} State {}= {}", clip.TileId.value, clip.Enable ? "+" : "-", int(clip.TileStateFlags)));
    context.GetTile(clip.TileId).ChangeStateFlags(clip.Enable, clip.TileStateFlags);
  }
};

struct AbsorbTilesBehaviour : ClipBehaviour<AbsorbTiles> {
  // Assets must be set when this is built. The delay is copied here, so a later change of the
  // asset does not reach it. The spawner may be empty, which Execute handles.
  explicit AbsorbTilesBehaviour(const ClipBehaviourDependencies& dependencies)
      : spawner(dependencies.IndicatorSpawner), collectionDelay(dependencies.Assets->CollectionDelay) {}
  void Execute(PlaybackContext& context, TrackRef track, const AbsorbTiles& clip) const override;

  Handle<IndicatorSpawner> spawner;
  float collectionDelay;
};

// Settles what follows a placed figure: the board clear, the score with its pop-up and flying
// points, and the league score. The three parts have their own conditions, so a placement that
// scores nothing can still report a cleared board.
struct PostFigurePlacementBehaviour : ClipBehaviour<PostFigurePlacement> {
  explicit PostFigurePlacementBehaviour(const ClipBehaviourDependencies& dependencies)
      : spawner(dependencies.IndicatorSpawner),
        scoreGoalHud(dependencies.ScoreGoalHud),
        combo(dependencies.StreakComboSpawn),
        addLeagueScore(dependencies.addLeagueScore) {}

  void Execute(PlaybackContext& context, TrackRef, const PostFigurePlacement& clip) const override {
    if (clip.WasBoardCleared) boardClear.TryPlayBoardClearAnimation();
    const ScoringData& scoring = clip.ScoringData;
    // Without points the current score is not written, and neither a pop-up nor a score indicator
    // appears.
    if (scoring.ScoredPoints > 0) {
      ScoreState::SetCurrentScore(scoring.NewScore, true);
      // The pop-ups stand over the figure's cell as they stand over a dropped shape on the classic board: inside it.
      if (combo)
        combo->HandleScoreChanged(scoring.NewScore, scoring.ScoredPoints, scoring.Streak, clip.WasBoardCleared,
                                  combo->PopupPosition(context.BoardFacade->GetCellScreenPosition(clip.Origin)),
                                  clip.ClearColor, scoring.DisplayPoints, clip.LinesClearedCount);
      if (clip.ShowTargetScorePoints && spawner) SpawnScoreIndicator(context, clip.Origin, scoring.ScoredPoints);
    }
    // This depends on cleared lines and not on points. A placement that scores without clearing a
    // line adds nothing to the league.
    if (clip.LinesClearedCount >= 1 && addLeagueScore) {
      const Vec2 world = context.BoardFacade->GetCellScreenPosition(clip.Origin);
      addLeagueScore({world.x, world.y, 0});
    }
  }

  // The points fly from the placement's cell to the score goal; the spawner's pool places them in its container.
  void SpawnScoreIndicator(const PlaybackContext& context, CellPosition origin, int points) const {
    auto item = std::make_shared<ScoreIndicatorSpawnableItem>();
    const Vec2 world = context.BoardFacade->GetCellScreenPosition(origin);
    const IndicatorPoolCtrl* pool = spawner->GetPool(IndicatorType::Score);
    // The start point has to be in the space of the node that will hold the indicator: the pool's
    // container, or the pool's own node when it has no container. With no pool to ask, the cell's
    // canvas position is used.
    item->fromPoint = !pool                 ? context.BoardFacade->GetCellCanvasPosition(origin)
                      : pool->PoolContainer ? pool->PoolContainer->WorldToLocal(world)
                                            : pool->GetNode().WorldToLocal(world);
    item->pointsScored = points;
    item->scoreHud = scoreGoalHud;
    // The arguments that AbsorbTiles fills with a start time, a track and an absorber stay empty
    // here, so no track is tied to this flight.
    spawner->SpawnIndicator(std::nullopt, std::move(item), std::nullopt, {}, {});
  }

  Handle<IndicatorSpawner> spawner;
  Handle<ScoreGoalHudCtrl> scoreGoalHud;
  Handle<StreakComboSpawnCtrl> combo;
  BoardClearAnimationHandler boardClear;
  std::function<void(Vec3)> addLeagueScore;
};

struct UpdateStreakBehaviour : ClipBehaviour<UpdateStreak> {
  explicit UpdateStreakBehaviour(std::vector<Handle<BaseStreakHudCtrl>> huds) : huds(std::move(huds)) {}

  void Execute(PlaybackContext&, TrackRef, const UpdateStreak& clip) const override {
    for (const Handle<BaseStreakHudCtrl>& hud : huds) {
      // A HUD that is gone or whose node is inactive gets no calls, so its beat and its events
      // stay untouched.
      if (!hud || !hud->GetNode().IsActive()) continue;
      switch (clip.StreakChange) {
        case StreakChange::None: break;
        // Reset and Increased share a path because SetStreakCount tells them apart by the count:
        // below 1 ends the streak, 1 starts it and more updates it. It is silent; the sound has
        // its own clip, SequenceClearSound.
        case StreakChange::Reset:
        case StreakChange::Increased: hud->SetStreakCount(clip.NewStreak); break;
        case StreakChange::Missed: hud->OnStreakMissed(clip.NonClearPlacementsUntilStreakReset); break;
        default: throw std::logic_error("Unknown streak change");
      }
    }
  }

  std::vector<Handle<BaseStreakHudCtrl>> huds;
};

struct SequenceClearEffectBehaviour : ClipBehaviour<SequenceClearEffect> {
  explicit SequenceClearEffectBehaviour(Handle<LineClearEffectCtrl> effect) : effect(std::move(effect)) {}

  void Execute(PlaybackContext& context, TrackRef, const SequenceClearEffect& clip) const override {
    context.LogVerbose(fmt::format("Sequence Clear {} at {} ({})", int(clip.Type), clip.Origin, int(clip.Color)));
    if (effect)
      effect->TriggerEffect({clip.StartPosition.x, clip.StartPosition.y}, {clip.EndPosition.x, clip.EndPosition.y},
                            clip.Color, clip.StreakCount);
  }

  Handle<LineClearEffectCtrl> effect;
};

struct SequenceClearSoundBehaviour : ClipBehaviour<SequenceClearSound> {
  void Execute(PlaybackContext&, TrackRef, const SequenceClearSound& clip) const override {
    if (AudioManager* audio = AudioManager::Instance()) audio->TriggerStreakAudio(clip.StreakCount, true);
  }
};

struct ScreenEffectBehaviour : ClipBehaviour<ScreenEffect> {
  ScreenEffectBehaviour(Handle<ScreenShakeBroadcastCtrl> shake, Handle<HitStopCtrl> hitStop)
      : shake(std::move(shake)), hitStop(std::move(hitStop)) {}

  // Shake and hit stop are independent: a clip may carry both, one or neither, and a missing value
  // or an empty handle skips just that half.
  void Execute(PlaybackContext&, TrackRef, const ScreenEffect& clip) const override {
    if (clip.Shake && shake) shake->ShakeNew(clip.Shake->Strength, clip.Shake->Vibrato);
    if (clip.HitStopDuration && hitStop) hitStop->Trigger(*clip.HitStopDuration);
  }

  Handle<ScreenShakeBroadcastCtrl> shake;
  Handle<HitStopCtrl> hitStop;
};

// A coroutine that ends at once. It gives the track a routine to wait for when no intro is set, so
// the track still moves on.
Routine NoIntro() { co_return; }

// A magnet's columns go to its intro as rectangles of the board, laid under the tiles.
struct ShowPowerupIntroBehaviour : ClipBehaviour<ShowPowerupIntro> {
  explicit ShowPowerupIntroBehaviour(const ClipBehaviourDependencies& dependencies)
      : intro(dependencies.powerupIntro), underTilesT(dependencies.UnderTilesT) {}

  void Execute(PlaybackContext& context, TrackRef track, const ShowPowerupIntro& clip) const override {
    std::vector<Rect> columns;
    // A shuffle affects no particular columns, so its intro gets an empty list.
    if (!clip.Shuffle)
      for (const int column : clip.AffectedVerticalSequences) {
        const auto [topLeft, bottomRight] = context.BoardFacade->GetVerticalSequenceBounds(column);
        // Recombines the two corners with y pointing up: a top left of (10, 90) and a bottom right
        // of (30, 20) become the corners (10, 20) and (30, 90).
        columns.push_back({{topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}});
      }
    // The routine is queued and starts later, so the lambda holds its own copies and does not
    // refer to the clip, which may be gone by then.
    context.RunRoutineTrack(
        track, [intro = intro, shuffle = clip.Shuffle, columns = std::move(columns), underTilesT = underTilesT] {
          return intro ? intro(shuffle, columns, underTilesT) : NoIntro();
        });
  }

  std::function<Routine(bool, std::vector<Rect>, Handle<Node>)> intro;
  Handle<Node> underTilesT;
};

// Each absorbed cell flies to the absorber, leaving at collection-delay steps on the layer's clock; each landing moves
// the track on by one, and the slot needs as many as there are cells.
void AbsorbTilesBehaviour::Execute(PlaybackContext& context, TrackRef track, const AbsorbTiles& clip) const {
  context.LogVerbose(fmt::format("{} Absorbs {} tiles", clip.DestinationTileId.value, clip.TilesToAbsorb.size()));
  Tile& destination = context.GetTile(clip.DestinationTileId);
  const TileViews* views = TileKindOf(destination.Type).views;
  const auto flight = views ? views->absorbedFlight : nullptr;
  // A flight needs a launcher for the destination's kind, a spawner and a CurtainBlock pool. If
  // one is missing, the track must still get its full number of advances, or the slot would never
  // be complete.
  if (!flight || !spawner || !spawner->GetPool(IndicatorType::CurtainBlock)) {
    // nothing can fly: every cell counts as landed
    for (std::size_t i = 0; i < clip.TilesToAbsorb.size(); ++i) context.AdvanceTrack(track);
    return;
  }
  for (std::size_t i = 0; i < clip.TilesToAbsorb.size(); ++i) {
    auto item = flight(context.BoardFacade->GetCellCanvasPosition(clip.TilesToAbsorb[i].Position),
                       context.BoardFacade->GetLayerParent(MechanicBlockTypes::Normal, false),  // the origin's space
                       clip.TilesToAbsorb[i].Variant.value, destination.GetAbsorptionDestination());
    // Start times are absolute on the layer's clock: at Time 12 with a delay of 0.1, the first
    // three cells leave at 12, 12.1 and 12.2. The track goes along with the item, so nothing is
    // advanced here.
    spawner->SpawnIndicator(context.Time + collectionDelay * float(i), std::move(item),
                            Kestrel::TrackIdRef{track.SequenceIndex, track.Track}, clip.DestinationTileId,
                            clip.RelatedAbsorberIds);
  }
}

}  // namespace

// The config is fetched once, when PostFigurePlacementBehaviour is built with this handler as its
// member.
BoardClearAnimationHandler::BoardClearAnimationHandler() : config(BoardClearState::BoardClearMechanicConfig()) {}

bool BoardClearAnimationHandler::BoardClearIsAvailableInCurrentGame() const {
  // The general switch comes first; the mode and goal lists are looked at only when it is on.
  return config->enabled &&
         GameHelpers::IsAvailableInCurrentGameMode(BoardClearConfigExt::IsEnabledInGameModes(*config),
                                                   BoardClearConfigExt::IsEnabledInGoalTypes(*config));
}

bool BoardClearAnimationHandler::BankNumberIsHighEnough() const {
  // The bound is inclusive: with a minBrc of 3, a count of 3 passes and 2 does not.
  return GameStates::Get().BankRefreshCount >= config->minBrc;
}

void BoardClearAnimationHandler::TryPlayBoardClearAnimation() const {
  if (BoardClearIsAvailableInCurrentGame() && BankNumberIsHighEnough()) PlayAnimation();
}

// Only raises the event; what is seen on screen is up to its listeners.
void BoardClearAnimationHandler::PlayAnimation() const { BoardClearEvents::Get().BoardCleared.Raise(); }

ClipBehaviours CreateClipBehaviours(const ClipBehaviourDependencies& dependencies) {
  ClipBehaviours behaviours;
  const auto add = [&]<class B>(std::unique_ptr<B> behaviour) {
    // The slot comes from the behaviour's own Kind(), so the order of the calls below does not
    // matter, but a second behaviour of one kind would replace the first. Reading Kind() here is
    // fine, because std::move is a mere cast and the pointer changes hands only in the assignment.
    behaviours[int(behaviour->Kind())] = std::move(behaviour);
  };
  add(std::make_unique<EnterTileBehaviour>());
  add(std::make_unique<ExitTileBehaviour>());
  add(std::make_unique<FlyTileBehaviour>());
  add(std::make_unique<DropTileBehaviour>());
  add(std::make_unique<CollectTileBehaviour>());
  add(std::make_unique<SpawnTileFromTileBehaviour>());
  add(std::make_unique<SetTileCullStateBehaviour>());
  add(std::make_unique<SetTileShieldBehaviour>());
  add(std::make_unique<ChangeTileStateFlagsBehaviour>());
  add(std::make_unique<AbsorbTilesBehaviour>(dependencies));
  add(std::make_unique<PostFigurePlacementBehaviour>(dependencies));
  add(std::make_unique<UpdateStreakBehaviour>(dependencies.StreakHuds));
  add(std::make_unique<SequenceClearEffectBehaviour>(dependencies.LineClearEffect));
  add(std::make_unique<SequenceClearSoundBehaviour>());
  add(std::make_unique<ScreenEffectBehaviour>(dependencies.ScreenShakeBroadcaster, dependencies.HitStop));
  add(std::make_unique<ShowPowerupIntroBehaviour>(dependencies));
  // A kind that was added without a behaviour fails here, when the table is built, and not as a
  // null pointer in the middle of playback.
  for (int kind = 0; kind < kClipKindCount; ++kind)
    if (!behaviours[kind]) throw std::logic_error(fmt::format("No behaviour for clip kind {}", kind));
  return behaviours;
}

}  // namespace Kestrel::Visuals
