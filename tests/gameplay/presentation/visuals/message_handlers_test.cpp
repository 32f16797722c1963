/*
 * Feeds logic messages to the handlers and checks the sequences of clips that they produce: which
 * tracks there are, what each waits for and what its clips carry. Handle wraps messages in a begin
 * and an end and returns the finished sequence, and Describe turns a track into short strings for
 * comparison. Tiles live in the board facade and survive from one sequence to the next, so a test
 * first creates its tiles and then sends the messages that move them.
 */
#include "gameplay/presentation/visuals/message_handlers.h"

#include "gameplay/presentation/visuals/clips.h"
#include "gameplay/presentation/visuals/tiles/tile_templates.h"
#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"
#include "tests/gameplay/presentation/visuals/visual_layer_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel::Visuals;
namespace Layered = Kestrel::Layered;
namespace M = Kestrel::Layered::Messages;
using Kestrel::MechanicBlockTypes;
using Layered::CellPosition;
using Layered::TileId;

struct MessageHandlersTest : PlainTileBoardTest {
  // The fixed seed makes the handlers' random choices the same in every run.
  Kestrel::Random random{3};
  std::shared_ptr<VisualLayerConfig> config = std::make_shared<VisualLayerConfig>();
  // The config is shared, not fixed at this point, so a test can still change it later, as the
  // movement power-up's does with its assets.
  MessageHandlers handlers{{.Config = config, .random = &random}};
  SequenceBuilder builder;
  std::deque<SequenceData> output;
  MessageHandlerContext context{{}, &facade, builder, 0, output};

  // The messages as one logic sequence.
  const Sequence& Handle(std::vector<Layered::Message> messages) {
    handlers.Execute(context, M::BeginSequence{});
    for (const auto& message : messages) handlers.Execute(context, message);
    handlers.Execute(context, M::EndSequence{});
    // The reference survives later calls, because adding at the end of a deque moves none of its
    // elements. Clearing the output ends it.
    return output.back().Sequence;
  }
  // A track's slots: "wait 0.15", or the clip's kind with "!" when it passes at once and "~d" for a duration.
  static std::vector<std::string> Describe(const Sequence& sequence, TrackId track) {
    std::vector<std::string> slots;
    for (const ClipData& slot : sequence.GetClips(track)) {
      // A slot without a clip is a pure wait and must have a duration, which is read here without
      // a check.
      if (!slot.Element) {
        slots.push_back(fmt::format("wait {:.2f}", *slot.Duration));
        continue;
      }
      std::string text(Kestrel::EnumName(slot.Element->Kind()));
      if (slot.Duration) text += *slot.Duration == 0 ? "!" : fmt::format("~{:.2f}", *slot.Duration);
      // A count of one is left out; a slot with two calls would read "DropTile x2".
      if (slot.CallCount != 1) text += fmt::format(" x{}", slot.CallCount);
      slots.push_back(text);
    }
    return slots;
  }
  // Neither the position nor the kind is checked: the slot must exist and hold a clip of type T,
  // which the tests make sure of by what they sent or by Describe.
  template <class T>
  static const T& ClipAt(const Sequence& sequence, TrackId track, int position) {
    return static_cast<const T&>(*sequence.TryGetClipData(track, position)->Element);
  }
  static M::CreateTile Create(std::uint32_t id, int cell, int timing = 0) {
    return {.TileInitData = {.Id = {id}, .Type = MechanicBlockTypes::Normal, .Variant = {1}},
            .Position = {cell},
            .Timing = timing};
  }
};

using Slots = std::vector<std::string>;

TEST_F(MessageHandlersTest, ATileEntersAfterItsEntranceStepsOrAtOnceWhenItSkipsItsEntrance) {
  M::CreateTile instant = Create(2, 9);
  instant.SkipEntranceAnimation = true;
  const Sequence& sequence = Handle({Create(1, 0, 3), instant});
  // Three entrance steps give 0.15, so one step lasts 0.05 in the default config.
  EXPECT_EQ(Describe(sequence, 0), (Slots{"wait 0.15", "EnterTile"}));
  EXPECT_EQ(sequence.TrackIds.size(), 1u);                 // the instant tile has no slot...
  EXPECT_EQ(facade.GetTile(TileId{2}).GetNode().Parent(),  // ...and is on the board already
            &facade.GetLayerParent(MechanicBlockTypes::Normal, false));
}

TEST_F(MessageHandlersTest, DropsRippleFromTheBottomLeftAndOnlyTheTopTileOfAColumnBounces) {
  Handle({Create(1, 48), Create(2, 49), Create(3, 50), Create(4, 51), Create(5, 41)});
  const auto drops = [](bool clears) {
    std::vector<Layered::TileDropTarget> targets;
    for (int column = 0; column < 4; ++column)  // the bottom row but one, dropping one row
      targets.push_back(
          {.TileId = {std::uint32_t(column + 1)}, .CurrentCell = {48 + column}, .TargetCell = {56 + column}});
    targets.push_back({.TileId = {5}, .CurrentCell = {41}, .TargetCell = {49}});  // above the second
    return M::DropTiles{.DropTargets = Layered::RentedArray<Layered::TileDropTarget>::Detached(targets),
                        .ClearsWillHappen = clears};
  };
  const Sequence& ripple = Handle({drops(false)});
  std::vector<Slots> tracks;
  for (const TrackId track : ripple.TrackIds) tracks.push_back(Describe(ripple, track));
  // The lower row goes first, from left to right, and the row above follows. Tile 5 therefore
  // waits 0.40 as the fifth to drop, not 0.10 as its column 1 would suggest.
  EXPECT_EQ(tracks, (std::vector<Slots>{{"DropTile"},
                                        {"wait 0.10", "DropTile"},
                                        {"wait 0.20", "DropTile"},
                                        {"wait 0.30", "DropTile"},
                                        {"wait 0.40", "DropTile"}}));
  std::vector<bool> bounces;
  // The drop is the last slot of its track, whether or not a wait stands before it.
  for (const TrackId track : ripple.TrackIds)
    bounces.push_back(ClipAt<Clips::DropTile>(ripple, track, int(ripple.GetClips(track).size()) - 1).Data.AllowBounce);
  EXPECT_EQ(bounces, (std::vector{true, false, true, true, true}));  // tile 2 has tile 5 above it

  // When clears are to follow, the ripple and the bounce are both dropped, even for the top tiles,
  // and all the tiles fall together.
  const Sequence& together = Handle({drops(true)});
  for (const TrackId track : together.TrackIds) {
    EXPECT_EQ(Describe(together, track), Slots{"DropTile"});
    EXPECT_FALSE(ClipAt<Clips::DropTile>(together, track, 0).Data.AllowBounce);
  }
}

TEST_F(MessageHandlersTest, EffectsAfterAClearGetTracksOfTheirOwnAndAnEmptyScreenEffectStillPlays) {
  const Sequence& plain = Handle({M::PostClearEffects{}});
  EXPECT_EQ(Describe(plain, 0), Slots{"ScreenEffect!"});
  EXPECT_EQ(plain.TrackIds.size(), 1u);
  EXPECT_FALSE(ClipAt<Clips::ScreenEffect>(plain, 0, 0).Shake ||
               ClipAt<Clips::ScreenEffect>(plain, 0, 0).HitStopDuration);

  const Sequence& streak = Handle({M::PostClearEffects{
      .StreakChange = Layered::StreakChange::Increased, .StreakCount = 14, .Shake = true, .HitStop = true}});
  EXPECT_EQ((std::vector{Describe(streak, 0), Describe(streak, 1), Describe(streak, 2)}),
            (std::vector<Slots>{{"UpdateStreak!"}, {"SequenceClearSound!"}, {"ScreenEffect!"}}));
  const auto& effect = ClipAt<Clips::ScreenEffect>(streak, 2, 0);
  const Kestrel::ScreenShakeData shake;  // the new asset's
  // The streak of 14 reaches the cap, so the strength is the full strengthMax and needs no
  // interpolation here.
  EXPECT_EQ(effect.Shake, (Clips::ShakeSettings{int(shake.strengthMax), shake.vibratoMax}));
  EXPECT_EQ(effect.HitStopDuration, config->NonShapeSequenceClearHitStopDuration);
}

TEST_F(MessageHandlersTest, ShakeStrengthFollowsTheStreakUpToItsCap) {
  // The strength rises evenly over the 13 steps from streak 1 to streak 14 and is clamped outside
  // them. Streak 7 gives 10 + 10 × 6 / 13 = 14.6, rounded to 15, and streak 8 gives 15.4, which is
  // 15 as well; −3 counts as 1 and 40 as 14.
  const std::pair<int, int> cases[] = {{-3, 10}, {1, 10}, {2, 11}, {7, 15}, {8, 15}, {14, 20}, {40, 20}};
  for (const auto [streak, strength] : cases)
    EXPECT_EQ(MessageHandlers::GetStrengthForStreakCount(streak, 10, 20), strength) << streak;
  // Halves go to the even neighbour.
  EXPECT_EQ(MessageHandlers::GetStrengthForStreakCount(1, 0.5f, 13.5f), 0);
  // From 0.5 to 13.5 each step adds exactly 1, so every streak falls on a half: streak 2 gives 1.5
  // and goes up to 2, while streak 1 gives 0.5 and goes down to 0.
  EXPECT_EQ(MessageHandlers::GetStrengthForStreakCount(2, 0.5f, 13.5f), 2);
  EXPECT_EQ(MessageHandlers::GetStrengthForStreakCount(14, 0.5f, 13.5f), 14);
}

TEST_F(MessageHandlersTest, AMovementPowerUpPlaysItsIntroBeforeTheTilesMoveColumnByColumn) {
  Handle({Create(1, 9), Create(2, 1), Create(3, 0), Create(4, 17)});
  // Removes the sequence that created the tiles, so that the power-up's own two are at 0 and 1.
  output.clear();
  auto shuffle = std::make_shared<Kestrel::CellMovementConfig>();
  // With both flags set, the tiles are taken column by column. The delay between rows then falls
  // between two columns, and the delay between columns between one tile and the next.
  shuffle->orderCells = shuffle->rowFirst = true;
  shuffle->delayBetweenRows = 0.1f;
  shuffle->delayBetweenColumns = 0.01f;
  auto assets = std::make_shared<VisualLayerAssets>();
  assets->MovementConfigForShuffle = shuffle;
  config->Assets = assets;
  std::vector<Layered::TileMovementData> moves;
  for (const auto& [id, from] : {std::pair{1u, 9}, {2u, 1}, {3u, 0}, {4u, 17}})
    moves.push_back({.TileId = {id}, .CurrentPosition = {from}, .NewPosition = {63 - from}});
  // Sent without Handle, because this message opens and closes its own sequences: one for the
  // intro and one for the movement.
  handlers.Execute(
      context, M::UseMovementPowerup{.Shuffle = true,
                                     .Movements = Layered::RentedArray<Layered::TileMovementData>::Detached(moves)});

  ASSERT_EQ(output.size(), 2u);
  EXPECT_EQ(Describe(output[0].Sequence, 0), Slots{"ShowPowerupIntro"});
  // Each column is named once, in the order in which the moves first touch it: tile 1 brings
  // column 1, tile 3 brings column 0.
  EXPECT_EQ(ClipAt<Clips::ShowPowerupIntro>(output[0].Sequence, 0, 0).AffectedVerticalSequences, (std::vector{1, 0}));
  const Sequence& moving = output[1].Sequence;
  EXPECT_EQ(moving.ExitTime, 0.5f);
  // Column 0 from the bottom (tile 3 at row 0 is above), then column 1 from the bottom up.
  std::vector<Slots> tracks;
  for (const TrackId track : moving.TrackIds) tracks.push_back(Describe(moving, track));
  // Tile 3 starts at once. The change to column 1 adds 0.1 and each further tile 0.01, so tile 4
  // at row 2 waits 0.1 + 0.01 = 0.11, tile 1 at row 1 waits 0.12 and tile 2 at row 0 waits 0.13.
  EXPECT_EQ(tracks, (std::vector<Slots>{
                        {"FlyTile"}, {"wait 0.11", "FlyTile"}, {"wait 0.12", "FlyTile"}, {"wait 0.13", "FlyTile"}}));
  // Tracks are numbered in the order of flight and not of the moves in the message: tile 3, listed
  // third, has track 0, and tile 1, listed first, has track 2.
  EXPECT_EQ(output[1].TrackLookupQueue.at(TileId{3}), 0);
  EXPECT_EQ(output[1].TrackLookupQueue.at(TileId{1}), 2);
}

}  // namespace
}  // namespace Testing
