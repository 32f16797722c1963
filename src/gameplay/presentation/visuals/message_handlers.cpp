/*
 * Translates the logic's messages into clips on the tracks of the sequence being built, and
 * applies some of them directly to the board view, the streak displays or the score. Execute
 * dispatches on the message's type to one overload of Handlers, which reaches the board and the
 * builder through the context. Work on a tile goes to that tile's track, so its clips keep their
 * order, while feedback such as sounds and shakes takes a fresh track. Messages that append clips
 * belong between BeginSequence and EndSequence, except the movement power-up, which opens and
 * closes two sequences itself.
 */
#include "gameplay/presentation/visuals/message_handlers.h"

#include "gameplay/presentation/impact_effects.h"
#include "gameplay/presentation/streak_hud.h"
#include "gameplay/presentation/visuals/clips.h"
#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"
#include "gameplay/scoring/score_state.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel::Visuals {

using namespace Layered;
namespace M = Layered::Messages;

// Maps a streak of 1 to minValue and one of StreakCap or more to maxValue, linearly in between. A
// streak of 0 or less is clamped to the minimum. Halfway between 2 and 5 lies 3.5, which gives 4,
// but halfway between 2 and 3 lies 2.5, which gives 2. The cap must stay above 1, as the division
// is by cap - 1.
int MessageHandlers::GetStrengthForStreakCount(int streakCount, float minValue, float maxValue) {
  constexpr int cap = ScreenShakeBroadcastCtrl::StreakCap;
  const float t = std::clamp(float(std::min(streakCount, cap) - 1) / float(cap - 1), 0.f, 1.f);
  return int(std::nearbyint(minValue + (maxValue - minValue) * t));  // halves to the even neighbour
}

// Working storage kept from one message to the next, so that its vectors keep their capacity. Each
// handler empties the list it uses before filling it, and nothing in it may be relied on after the
// message. Execute is const but still writes here through the pointer, so two calls must not
// overlap on one instance.
struct MessageHandlers::Lists {
  struct DropInfo {
    TileDropTarget target;
    Vec2 current, destination;
  };
  // The coordinates are the board column in x and the row in y, taken from the message, while
  // current and target are canvas positions.
  struct Movement {
    TileId tile;
    Vec2i coordinates;
    Vec2 current, target;
  };
  std::vector<DropInfo> drops;
  std::vector<int> topRowOfColumn;  // of the dropping tiles, by column
  std::vector<LinePreviewInfo> lines;
  std::vector<int> columns;
  std::vector<Movement> movements;
};

// One overload per message kind: a kind without one does not compile.
struct MessageHandlers::Handlers {
  // All three are references, so a Handlers object must not outlive the Execute call that makes
  // it.
  const MessageHandlerDependencies& dependencies;
  MessageHandlerContext& context;
  Lists& lists;

  const VisualLayerAssets& Assets() const { return *dependencies.Config->Assets; }
  // The context's facade pointer is dereferenced without a check, so it must be set for every
  // message that touches the board.
  VisualBoardFacade& Board() const { return *context.BoardFacade; }
  SequenceBuilder& Builder() const { return context.Builder; }
  // The centre depends on the tile's size, so callers that place one particular tile pass its
  // size. Without one the base size is used.
  Vec3 CanvasCentre(CellPosition cell, TileSize size = TileSize::Base()) const {
    const Vec2 position = Board().GetCellCanvasPosition(cell, size);
    return {position.x, position.y, 0};
  }

  void operator()(const M::Initialize& message) const {
    for (const Handle<BaseStreakHudCtrl>& hud : dependencies.StreakHuds)
      if (hud && hud->GetNode().IsActive())
        hud->Initialize(message.CurrentStreak, message.NonClearPlacementsUntilStreakReset);
    // The score is stored before the event is raised, so that a listener reading it sees the new
    // value.
    ScoreState::SetCurrentScore(message.CurrentScore, true);
    ScoreEvents::Get().CurrentScoreChangedHudUpdate.Raise();
  }

  void operator()(const M::BeginSequence&) const { context.BeginSequence(); }

  void operator()(const M::EndSequence& message) const {
    context.EndSequence(message.ExitTime, message.StateCheck, message.SequenceTag);
  }

  // The tile exists on the board as soon as the message is handled, and only its entrance and
  // movement wait for the clips. Later messages of the batch can therefore look it up by its id.
  void operator()(const M::CreateTile& message) const {
    Tile& tile = Board().CreateAndInitializeTile(message.TileInitData, message.Position);
    const float entranceWait = Assets().EntranceDelay * float(message.Timing);
    // A skipped entrance happens here and now, outside any track. The switch on the entry type
    // below still runs for such a tile.
    if (message.SkipEntranceAnimation) {
      tile.GetNode().SetParent(Board().GetLayerParent(tile.Type, false), Node::Keep::WorldPlace);
      tile.Enter(true);
    } else {
      // Only a normal entry waits before its entrance. For the other types the wait, which grows
      // with Timing, goes to the flight or the spawn clip instead, so that it is not counted
      // twice.
      Builder().AppendWithDelay(context.GetTrackIdOrNew(tile.TileId),
                                message.EntryType == TileEntryType::Normal ? entranceWait : 0,
                                Clips::Make(Clips::EnterTile{{}, tile.TileId, false}));
    }
    switch (message.EntryType) {
      case TileEntryType::Normal: break;
      case TileEntryType::FlyIntoBoard: {
        // The tile is moved off the screen right away, and the flight clip then carries it to its
        // cell. That clip follows the entrance on the same track.
        tile.SetPosition(Board().GetRandomPositionOutsideScreen(
            Board().GetTileConfig(tile.Type).FlyFromOutsideBoardOffset, *dependencies.random));
        const Vec3 target = CanvasCentre(message.Position, message.TileInitData.Size);
        Builder().Append(
            context.GetTrackIdOrNew(tile.TileId),
            Clips::Make(Clips::FlyTile{
                {}, tile.TileId, {message.Position, {target.x, target.y}, Assets().DefaultCellMovementConfig}}),
            0.f, entranceWait, 1);
        break;
      }
      case TileEntryType::SpawnFromOtherTile: {
        // The origin is needed both for the starting position and for the track, so a message
        // without one is rejected.
        if (!message.OriginTile) throw std::invalid_argument("A spawned tile needs the tile it comes from");
        Tile& origin = Board().GetTile(*message.OriginTile);
        const Vec2 from = origin.GetCanvasPosition();
        // The new tile is put on top of its origin at once. The same position travels in the clip,
        // as read now and not when the clip starts.
        tile.SetAnchoredPosition(from);
        const Vec3 target = CanvasCentre(message.Position, tile.Size);
        // Queued on the origin's track, which places the spawn after whatever this sequence has
        // already given the origin to do.
        Builder().Append(
            context.GetTrackIdOrNew(origin.TileId),
            Clips::Make(Clips::SpawnTileFromTile{{}, origin.TileId, tile.TileId, {from, {target.x, target.y}}}), 0.f,
            Assets().SpawnFromOtherTileDelay * float(message.Timing), 1);
        break;
      }
      default: throw std::logic_error("Unknown tile entry type");
    }
  }

  // The collection and the exit share the tile's track, so the exit comes after the collection.
  // The delay grows with the collection timing: a timing of 3 waits three times CollectionDelay.
  void operator()(const M::CollectTile& message) const {
    const TrackId track = context.GetTrackIdOrNew(message.TileId);
    Builder().Append(track,
                     Clips::Make(Clips::CollectTile{{},
                                                    message.TileId,
                                                    {Assets().CollectionDelay * float(message.GoalCollectionTiming),
                                                     message.GoalCollections, message.HpChange, message.ShouldClear}}));
    if (message.ShouldClear) {
      // The mark leaves with the sequence when it ends, in its list of killed tiles. It only
      // collects the id here; the exit itself is the clip appended next.
      context.MarkTileAsKilled(message.TileId);
      Builder().Append(track, Clips::Make(Clips::ExitTile{{}, message.TileId, std::nullopt}));
    }
  }

  // Each effect gets a track of its own, so none waits behind another or behind a tile. An
  // unchanged streak adds neither the display update nor the sound, and the sound is added only
  // when the streak grows.
  void operator()(const M::PostClearEffects& message) const {
    if (message.StreakChange != StreakChange::None) {
      Builder().AppendNonBlocking(
          context.GetNextTrackId(),
          Clips::Make(Clips::UpdateStreak{
              {}, message.StreakChange, message.StreakCount, message.NonClearPlacementUntilStreakReset}));
      if (message.StreakChange == StreakChange::Increased)
        Builder().AppendNonBlocking(context.GetNextTrackId(),
                                    Clips::Make(Clips::SequenceClearSound{{}, message.StreakCount}));
    }
    Clips::ScreenEffect effect;
    if (message.Shake) {
      const ScreenShakeData& shake = Assets().SequenceClearShakeConfig;
      // Strength and vibrato are scaled by the same rule, each between its own bounds, so both
      // peak at the capped streak.
      effect.Shake = Clips::ShakeSettings{
          GetStrengthForStreakCount(message.StreakCount, shake.strengthMin, shake.strengthMax),
          GetStrengthForStreakCount(message.StreakCount, float(shake.vibratoMin), float(shake.vibratoMax))};
    }
    if (message.HitStop) effect.HitStopDuration = dependencies.Config->NonShapeSequenceClearHitStopDuration;
    // The clip is appended even when neither part was requested, so every such message uses at
    // least one track.
    Builder().AppendNonBlocking(context.GetNextTrackId(), Clips::Make(std::move(effect)));
  }

  // Every cleared line takes a new track, so several lines cleared together can play side by side.
  void operator()(const M::SequenceClear& message) const {
    Builder().AppendWithDuration(context.GetNextTrackId(), Assets().LineClearEffectSequenceDuration,
                                 Clips::Make(Clips::SequenceClearEffect{{},
                                                                        message.Origin,
                                                                        message.Type,
                                                                        message.Color,
                                                                        CanvasCentre(message.StartPosition),
                                                                        CanvasCentre(message.EndPosition),
                                                                        message.StreakCount}));
  }

  void operator()(const M::ChangeTileStateFlags& message) const {
    Builder().AppendNonBlocking(
        context.GetTrackIdOrNew(message.TileId),
        Clips::Make(Clips::ChangeTileStateFlags{{}, message.TileId, message.Enable, message.TileStateFlags}));
  }

  void operator()(const M::FlyTileToTarget& message) const {
    const Tile& tile = Board().GetTile(message.TileId);
    // The target is computed for the tile's own size, since a larger tile need not have the same
    // centre as a base one.
    const Vec3 target = CanvasCentre(message.TargetCell, tile.Size);
    Builder().AppendNonBlocking(
        context.GetTrackIdOrNew(message.TileId),
        Clips::Make(Clips::FlyTile{
            {}, message.TileId, {message.TargetCell, {target.x, target.y}, Assets().DefaultCellMovementConfig}}));
  }

  void operator()(const M::SetTileShield& message) const {
    Builder().Append(context.GetTrackIdOrNew(message.TileId),
                     Clips::Make(Clips::SetTileShield{{}, message.TileId, message.NewValue}));
  }

  // Sorts the dropping tiles by their canvas position and starts them one after another, each on
  // its own track. If clears will follow, the stagger and the bounce are both left out.
  void operator()(const M::DropTiles& message) const {
    std::vector<Lists::DropInfo>& infos = lists.drops;
    infos.clear();
    for (const TileDropTarget& target : message.DropTargets.GetSpan()) {
      const Vec3 current = CanvasCentre(target.CurrentCell), destination = CanvasCentre(target.TargetCell);
      infos.push_back({target, {current.x, current.y}, {destination.x, destination.y}});
    }
    // Smallest canvas y first, then smallest x. The position in this order sets the start delay,
    // so changing the sort changes the timing.
    std::ranges::stable_sort(infos, [](const Lists::DropInfo& a, const Lists::DropInfo& b) {
      return a.current.y != b.current.y ? a.current.y < b.current.y : a.current.x < b.current.x;
    });
    const int width = std::max(Board().Width, 1);
    std::vector<int>& topRowOfColumn = lists.topRowOfColumn;  // the smallest row of a dropping tile in it
    // The largest int stands for a column without dropping tiles, so the first row found there
    // replaces it.
    topRowOfColumn.assign(std::size_t(width), std::numeric_limits<int>::max());
    for (const Lists::DropInfo& info : infos) {
      // Cells are numbered row by row: on a board 8 wide, cell 19 is row 2, column 3.
      const int row = info.target.CurrentCell.value / width, column = info.target.CurrentCell.value % width;
      topRowOfColumn[std::size_t(column)] = std::min(topRowOfColumn[std::size_t(column)], row);
    }
    for (std::size_t i = 0; i < infos.size(); ++i) {
      const TileDropTarget& target = infos[i].target;
      const int row = target.CurrentCell.value / width, column = target.CurrentCell.value % width;
      // Only the tile with the smallest row in its column may bounce. If tiles drop from rows 2
      // and 5 of one column, the one from row 2 qualifies, unless it dropped to the bottom.
      const bool bounce =
          !target.DroppedToBottom && !message.ClearsWillHappen && topRowOfColumn[std::size_t(column)] == row;
      // The delay counts tiles, not cells: with 0.1 per step the fourth tile in the order starts
      // after 0.3.
      Builder().AppendWithDelay(context.GetTrackIdOrNew(target.TileId),
                                message.ClearsWillHappen ? 0 : Assets().DropDelayPerCell * float(i),
                                Clips::Make(Clips::DropTile{{}, target.TileId, {infos[i].destination, bounce}}));
    }
  }

  // Stores the figure's shape and colour on the board under its id. The placement preview looks it
  // up there, so this has to come before an intent that can be placed.
  void operator()(const M::SetFigure& message) const {
    Board().SetFigureHoverInfo(
        message.FigureId, {message.Width, message.Height, static_cast<std::uint64_t>(message.BlockMap), message.Color});
  }

  void operator()(const M::RemoveFigure& message) const { Board().RemoveFigureHoverInfo(message.FigureId); }

  // Redraws the preview from nothing on each change: old hover cells go first, then the line
  // previews and the figure's cells are shown. All of it acts on the view at once, without clips.
  void operator()(const M::FigurePlacementIntentChanged& message) const {
    Board().ClearHoverPreviews();
    const auto preview = [&](std::span<const LinePreviewInfo> lines) {
      if (dependencies.previewLineClears) dependencies.previewLineClears(lines, message.ClearColor);
    };
    // The empty list tells the callback that no line is previewed any more, which is why it is
    // called even when the figure cannot be placed.
    if (message.Type != PlacementIntentType::CanPlace) return preview({});
    std::vector<LinePreviewInfo>& lines = lists.lines;
    lines.clear();
    for (const ClearPreviewData& clear : message.ClearPreviews.GetSpan()) {
      switch (clear.Type) {
        case ClearType::Horizontal: {
          const auto [start, end] = Board().GetHorizontalSequenceBounds(clear.Index);
          lines.push_back({start, end, false});
          break;
        }
        case ClearType::Vertical: {
          const auto [start, end] = Board().GetVerticalSequenceBounds(clear.Index);
          lines.push_back({start, end, true});
          break;
        }
        default: throw std::logic_error("Unknown clear type");
      }
    }
    Board().ShowClearPreviews(message.ClearPreviews.GetSpan(), message.ClearColor);
    preview(lines);
    const FigureHoverInfo& figure = Board().GetFigureHoverInfo(message.FigureId);
    // On a board 8 wide, position 19 gives x0 = 3 and y0 = 2. In a figure 3 wide, the block at r =
    // 1, c = 2 is bit 5 of the map and lands on cell 3 * 8 + 3 + 2 = 29. The remainder by 64 keeps
    // the shift within the width of the map.
    const int x0 = message.Position.value % Board().Width, y0 = message.Position.value / Board().Width;
    for (int r = 0; r < figure.Height; ++r)
      for (int c = 0; c < figure.Width; ++c)
        if (figure.BlockMap >> ((r * figure.Width + c) % 64) & 1)
          Board().SetHoverPreview(CellPosition{(y0 + r) * Board().Width + x0 + c}, int(figure.Color),
                                  dependencies.Config->HoverAlpha);
  }

  // Builds two sequences, the intro and then the movements. It must not arrive while another
  // sequence is open, because BeginSequence discards what has been built so far.
  void operator()(const M::UseMovementPowerup& message) const {
    const int width = std::max(Board().Width, 1);
    context.BeginSequence();
    std::vector<int>& columns = lists.columns;
    columns.clear();
    // Columns are listed once each, in order of appearance: on a board 8 wide, cells 3, 11 and 4
    // give columns 3 and 4.
    for (const TileMovementData& movement : message.Movements.GetSpan())
      if (std::ranges::find(columns, movement.CurrentPosition.value % width) == columns.end())
        columns.push_back(movement.CurrentPosition.value % width);
    Builder().Append(context.GetNextTrackId(), Clips::Make(Clips::ShowPowerupIntro{{}, message.Shuffle, columns}));
    context.EndSequence(0, std::nullopt, std::nullopt);

    context.BeginSequence();
    const auto& config = message.Shuffle ? Assets().MovementConfigForShuffle : Assets().MovementConfigForMagnet;
    using Entry = Lists::Movement;
    std::vector<Entry>& entries = lists.movements;
    entries.clear();
    for (const TileMovementData& movement : message.Movements.GetSpan()) {
      const Tile& tile = Board().GetTile(movement.TileId);
      const Vec3 target = CanvasCentre(movement.NewPosition, tile.Size);
      // The start used for sorting is where the tile is on the canvas now, while the coordinates
      // come from the cell named in the message.
      entries.push_back({movement.TileId,
                         {movement.CurrentPosition.value % width, movement.CurrentPosition.value / width},
                         tile.GetCanvasPosition(),
                         {target.x, target.y}});
    }
    if (config->orderCells) {
      // Negating the value turns the ascending sort into a descending one. The row settings govern
      // x and the column settings govern y, here and in the delays below.
      const auto key = [&](const Entry& entry, bool x) {
        const float value = x ? entry.current.x : entry.current.y;
        return (x ? config->rowDescending : config->columnDescending) ? -value : value;
      };
      // The sort is stable, so tiles with equal keys stay in the message's order. Without
      // orderCells the message's order is used throughout.
      std::ranges::stable_sort(entries, [&](const Entry& a, const Entry& b) {
        const bool xFirst = config->rowFirst;
        if (key(a, xFirst) != key(b, xFirst)) return key(a, xFirst) < key(b, xFirst);
        return key(a, !xFirst) < key(b, !xFirst);
      });
    }
    // Counts how often the column and the row differ from the previous entry, and the delay grows
    // with both counts. For (2,0), (2,1), (3,1) with 0.1 between rows and 0.05 between columns,
    // the delays are 0, 0.05 and 0.15. Returning to an earlier column counts as another change, so
    // the result depends on the order above.
    int previousColumn = -1, previousRow = -1, xChanges = 0, yChanges = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Entry& entry = entries[i];
      if (i > 0) {
        xChanges += entry.coordinates.x != previousColumn;
        yChanges += entry.coordinates.y != previousRow;
      }
      previousColumn = entry.coordinates.x;
      previousRow = entry.coordinates.y;
      Builder().AppendWithDelay(
          context.GetTrackIdOrNew(entry.tile),
          config->delayBetweenRows * float(xChanges) + config->delayBetweenColumns * float(yChanges),
          Clips::Make(Clips::FlyTile{{}, entry.tile, {CellPosition{0}, entry.target, config}}));
    }
    context.EndSequence(0.5f, std::nullopt, std::nullopt);
  }

  void operator()(const M::PostFigurePlacement& message) const {
    Builder().AppendNonBlocking(context.GetNextTrackId(),
                                Clips::Make(Clips::PostFigurePlacement{{},
                                                                       message.ScoringData,
                                                                       message.LinesClearedCount,
                                                                       message.WasBoardCleared,
                                                                       message.ClearColor,
                                                                       message.Origin,
                                                                       context.Settings.ShowTargetScorePoints}));
  }

  // The track belongs to the entry colour, so absorptions of one colour in a sequence share it and
  // follow each other. The call requirement is the number of absorbed tiles, for example 4 for
  // four tiles.
  void operator()(const M::AbsorbTiles& message) const {
    const TrackId track = context.GetTrackIdOrNew(message.EntryColor);
    const auto absorbed = message.TilesToAbsorb.GetSpan();
    const auto related = message.RelatedAbsorberIds.GetSpan();
    Builder().AppendWithCallRequirement(
        track, int(absorbed.size()),
        Clips::Make(Clips::AbsorbTiles{
            {}, message.MainAbsorberTileId, {absorbed.begin(), absorbed.end()}, {related.begin(), related.end()}}));
    // The exit names the track explicitly because it sits in the colour's track. Left unset, it
    // would refer to the absorber's own.
    if (message.ShouldClear)
      Builder().Append(track, Clips::Make(Clips::ExitTile{{}, message.MainAbsorberTileId, track}));
  }

  void operator()(const M::SetTileCullState& message) const {
    Builder().AppendNonBlocking(context.GetTrackIdOrNew(message.TileId),
                                Clips::Make(Clips::SetTileCullState{{}, message.TileId, message.IsCullEnabled}));
  }
};

MessageHandlers::MessageHandlers(MessageHandlerDependencies dependencies)
    : dependencies(std::move(dependencies)), lists(std::make_unique<Lists>()) {}
// Defined here because Lists is complete only in this file, and the unique_ptr needs the complete
// type to destroy it.
MessageHandlers::~MessageHandlers() = default;

// The visitor is a temporary that lives for this one message. What carries over between messages
// is in the context and on the board.
void MessageHandlers::Execute(MessageHandlerContext& context, const Message& message) const {
  std::visit(Handlers{dependencies, context, *lists}, message);
}

}  // namespace Kestrel::Visuals
