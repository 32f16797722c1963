/*
 * Checks the bookkeeping between message handlers and finished sequences. Within a sequence the
 * context gives a tile or a colour one lasting track id, while clips are appended to the builder
 * that it shares. Ending the sequence moves the builder's content to the output with an index, a
 * lookup of tiles and the tiles to kill, and leaves the builder empty for the next one.
 */
#include "gameplay/presentation/visuals/message_handler_context.h"

namespace Testing {
namespace {

using namespace Kestrel::Visuals;
using Kestrel::ShapeColor;
namespace Layered = Kestrel::Layered;

struct Mark : ClipOfKind<ClipKind::ScreenEffect> {};

TEST(MessageHandlerContextTest, TracksAreNumberedPerSequenceAndEachSequenceIsHandedOverWithItsTilesToKill) {
  SequenceBuilder builder;
  std::deque<SequenceData> output;
  // Numbering starts at the given 7 and goes up by one with each sequence that ends: 7, then 8,
  // with 9 as the next.
  MessageHandlerContext context({}, nullptr, builder, 7, output);
  const auto clip = std::make_shared<Mark>();

  context.BeginSequence();
  const TrackId tile = context.GetTrackIdOrNew(Layered::TileId{5});
  builder.Append(tile, clip);
  EXPECT_EQ(context.GetTrackIdOrNew(Layered::TileId{5}), tile);
  const TrackId red = context.GetTrackIdOrNew(ShapeColor::Red);
  builder.Append(red, clip);
  EXPECT_EQ(context.GetTrackIdOrNew(ShapeColor::Red), red);
  const TrackId effect = context.GetNextTrackId();
  builder.AppendNonBlocking(effect, clip);
  EXPECT_EQ(std::tuple(tile, red, effect), std::tuple(0, 1, 2));
  context.MarkTileAsKilled(Layered::TileId{5});
  context.MarkTileAsKilled(Layered::TileId{5});
  context.EndSequence(0.5f, Layered::StateCheck{{Layered::TileId{9}}}, Layered::SequenceTag::PowerupComplete);

  ASSERT_EQ(output.size(), 1u);
  const SequenceData& data = output.front();
  EXPECT_EQ(data.SequenceIndex, 7);
  EXPECT_EQ(data.Sequence.TrackIds, (std::vector<TrackId>{0, 1, 2}));
  EXPECT_EQ(data.Sequence.ExitTime, 0.5f);
  EXPECT_EQ(data.TrackLookupQueue.at(Layered::TileId{5}), 0);
  EXPECT_EQ(data.TilesToKill.size(), 2u);
  EXPECT_EQ(data.SequenceTag, Layered::SequenceTag::PowerupComplete);
  EXPECT_TRUE(builder.Empty());
  EXPECT_FALSE(context.InSequence());

  context.BeginSequence();  // ids and lookups start afresh
  // Red had track 1 in the sequence before, behind the tile.
  EXPECT_EQ(context.GetTrackIdOrNew(ShapeColor::Red), 0);
  builder.Append(0, clip);
  context.EndSequence(0, std::nullopt, std::nullopt);
  EXPECT_EQ(output.back().SequenceIndex, 8);
  // A colour's track does not enter this lookup: Red was given one in this sequence, yet the queue
  // is empty.
  EXPECT_TRUE(output.back().TrackLookupQueue.empty());
  EXPECT_EQ(context.SequenceIndex(), 9);
}

}  // namespace
}  // namespace Testing
