/*
 * Records the messages of a short game, writes them as text and plays them back by the clock.
 * SetUp feeds three frames to the recorder, whose record holds messages and their times in two
 * parallel lists; the serializer turns it into JSON, then gzip and Base64. A player with a loaded
 * record puts the messages into a funnel as its clock reaches their times, and the result is
 * compared with what was sent.
 */
#include "gameplay/logic/layered/visual_replay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/bytes.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;

struct Funnel {
  std::vector<Message> queue;
  void Enqueue(Message message) { queue.push_back(std::move(message)); }
};

// Messages are compared by their JSON, so a difference in a field that is not written goes unseen.
std::vector<std::string> Texts(std::span<const Message> messages) {
  std::vector<std::string> texts;
  for (const Message& message : messages) texts.push_back(WriteMessage(message).Dump());
  return texts;
}

// A placement that clears a row, recorded as the runtime records it: each frame's messages, then the clock's advance.
struct VisualReplayTest : testing::Test {
  ArrayArena arena;
  VisualReplaySystem recorder;
  Funnel none;
  std::vector<Message> sent;

  void SetUp() override {
    // The pool's array behind the previews is longer than the three it carries now.
    arena.Rent<ClearPreviewData>(5);
    // Hands the five-item array back, so that the next rent can reuse it with only three items in
    // use.
    arena.Clear();
    const auto previews = arena.RentFor(std::vector<ClearPreviewData>{{0}, {8}, {3, ClearType::Vertical}});
    Frame(0.5f, {Messages::Initialize{8, 8, false, 120, 2, 3,
                                      arena.RentFor(std::vector{MechanicBlockTypes::Normal, MechanicBlockTypes::Gem})},
                 Messages::SetFigure{FigureId{1}, 2, 1, 0b11, ShapeColor::Blue}});
    Frame(0.75f,
          {Messages::FigurePlacementIntentChanged{PlacementIntentType::WillPlace, FigureId{1}, CellPosition{6},
                                                  ShapeColor::Blue, previews},
           Messages::BeginSequence{},
           Messages::CreateTile{{TileId{9}, MechanicBlockTypes::Normal, TileVariant{3}}, CellPosition{6}},
           Messages::SequenceClear{0, ClearType::Horizontal, ShapeColor::Blue, 2, CellPosition{0}, CellPosition{7}},
           Messages::CollectTile{TileId{4}, 1, 1, 0, HpChange{TileHp{1}, 1}, false},
           Messages::DropTiles{arena.RentFor(std::vector<TileDropTarget>{{TileId{5}}}), true}});
    Frame(0.25f, {Messages::PostFigurePlacement{{10, 10, 130, 130, 2}, 1, false, ShapeColor::Blue, CellPosition{6}},
                  Messages::EndSequence{0, SequenceTag::PowerupComplete, StateCheck{{TileId{5}}}}});
  }
  // Messages are taken before the clock moves, so they carry the time at which their frame starts:
  // the frames begin at 0, 0.5 and 0.5 + 0.75 = 1.25 s.
  void Frame(float deltaTime, std::vector<Message> messages) {
    for (const Message& message : messages) recorder.ProcessMessage(message);
    recorder.Tick(deltaTime, none);
    sent.insert(sent.end(), messages.begin(), messages.end());
  }
};

TEST_F(VisualReplayTest, AReplayTextReadsBackAsTheRecordedGame) {
  const VisualReplayData& record = recorder.GetCurrentReplay();
  EXPECT_THAT(record.Timings, testing::ElementsAre(0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.25f, 1.25f));

  const std::string json = ReplaySerializer::Serialize(record);
  EXPECT_THAT(json, testing::StartsWith(R"({"Timings":[0.0,0.0,0.5,)"));
  EXPECT_THAT(json, testing::HasSubstr(R"("ClearPreviews":[{"Index":0,"Type":0},{"Index":8,"Type":0},)"
                                       R"({"Index":3,"Type":1}],"t":14})"));
  EXPECT_THAT(json, testing::HasSubstr(R"("PossibleMechanics":{"Length":2})"));
  EXPECT_THAT(json, testing::Not(testing::HasSubstr("StateCheck")));

  const std::string text = ReplaySerializer::SerializeAndCompress(record);
  EXPECT_EQ(text.find_first_of("\n\r"), text.npos);
  EXPECT_EQ(Gunzip(FromBase64(text)), json);

  const VisualReplayData back = ReplaySerializer::DeserializeCompressed(text);
  EXPECT_EQ(back.Timings, record.Timings);
  std::vector<Message> messages;
  // value() throws on an empty entry, so a kind that could not be read back fails the test here.
  for (const auto& message : back.Messages) messages.push_back(message.value());
  std::vector<std::string> expected = Texts(sent);
  for (std::string& text : expected)  // The arrays written as their length come back empty.
    text = std::regex_replace(text, std::regex(R"("Length":\d+)"), R"("Length":0)");
  EXPECT_EQ(Texts(messages), expected);
  const auto& intent = std::get<Messages::FigurePlacementIntentChanged>(messages[2]);
  EXPECT_EQ(intent.ClearPreviews.GetSpan().size(), 3u);  // Detached, it keeps its items past the frame.
  EXPECT_EQ(intent.ClearPreviews.Generation(), RentedArray<ClearPreviewData>::kDetached);

  // Four Base64 characters are three bytes, so the rest still decodes but has lost the start of
  // its gzip header.
  EXPECT_THROW(ReplaySerializer::DeserializeCompressed(text.substr(4)), BadData);
}

TEST_F(VisualReplayTest, PlaybackReleasesEachMessageOnceItsMomentIsReached) {
  Funnel funnel;
  VisualReplaySystem player;
  player.StartReplay();
  EXPECT_TRUE(player.IsPlaybackDone());  // An empty record.

  VisualReplayData record = recorder.GetCurrentReplay();
  record.Messages.insert(record.Messages.begin() + 1, std::nullopt);  // A kind this game does not know.
  // The times run parallel to the messages, so the empty entry needs one too, or the later
  // messages would go out at the wrong moments.
  record.Timings.insert(record.Timings.begin() + 1, 0);
  player.LoadReplay(record);
  player.StartReplay();
  // The clock moves on first and what is due then goes out: the two messages of time 0, with the
  // empty entry passed over.
  player.Tick(0.25f, funnel);
  EXPECT_EQ(funnel.queue.size(), 2u);
  player.Tick(0.5f, funnel);
  EXPECT_EQ(funnel.queue.size(), 8u);
  // At 1.0 s nothing new is due.
  player.Tick(0.25f, funnel);
  EXPECT_EQ(funnel.queue.size(), 8u);
  EXPECT_FALSE(player.IsPlaybackDone());
  player.Tick(0.25f, funnel);  // The clock reaches 1.25 s.
  EXPECT_TRUE(player.IsPlaybackDone());
  EXPECT_EQ(Texts(funnel.queue), Texts(sent));

  player.StartReplay();  // From the start again.
  player.Tick(0, funnel);
  EXPECT_EQ(funnel.queue.size(), 12u);  // The first frame's two once more.
}

TEST(TempRngConsistencyTest, EachGameDrawsANewSeedForBothGenerators) {
  Random source(7);
  TempRngConsistency rng;
  rng.Regenerate(source);
  const TempRngConsistency::Pair first = rng.ButterflyFlightRng;
  rng.Regenerate(source);
  auto& [old, current] = rng.ButterflyFlightRng;
  // Compared before any draw, since drawing changes a generator's state. The copy in first is
  // unaffected by the second Regenerate.
  EXPECT_NE(current, first.New);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(old.Next(), current.Next());
}

}  // namespace
}  // namespace Testing
