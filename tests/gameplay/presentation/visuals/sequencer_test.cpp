#include "gameplay/presentation/visuals/sequencer.h"

namespace Testing {
namespace {

using namespace Kestrel::Visuals;

struct Mark : ClipOfKind<ClipKind::ScreenEffect> {
  explicit Mark(int id) : id(id) {}
  int id;
};

ClipPtr M(int id) { return std::make_shared<Mark>(id); }
int IdOf(const IClip* clip) { return clip ? static_cast<const Mark*>(clip)->id : -1; }

struct TrackSequencerTest : ::testing::Test {
  SequenceBuilder builder;
  Sequencer sequencer;
  std::vector<StartedClip> started;

  void Start() {
    sequencer.SetSequence(builder.Build());
    builder.Clear();
  }
  // The ids of the clips that start in one tick, as "track:clip".
  std::vector<std::string> Tick(float deltaTime = 0.01f, std::vector<TrackId> requests = {}) {
    started.clear();
    last = sequencer.Tick(deltaTime, requests, started);
    std::vector<std::string> ids;
    for (const auto& [track, clip] : started) ids.push_back(fmt::format("{}:{}", track, IdOf(clip.get())));
    return ids;
  }
  SequencerResult last = SequencerResult::NothingPlaying;
};

using Ids = std::vector<std::string>;

TEST_F(TrackSequencerTest, BuildsFlatArraysIndexedByTrackAndWaitsOnlyForPositiveDelays) {
  builder.Append(0, M(1), 0.5f, 0.25f, 2);
  builder.AppendWithDelay(1, 0, M(2));
  builder.AppendWithDelay(1, -1, M(3));
  builder.AppendNonBlocking(0, M(4));
  builder.AppendWithCallRequirement(2, 3, M(5));
  builder.SetExitTime(0.5f);
  const Sequence sequence = builder.Build();
  builder.Clear();

  EXPECT_EQ(sequence.TrackIds, (std::vector<TrackId>{0, 1, 2}));
  EXPECT_EQ(sequence.Ranges, (std::vector<IndexRange>{{0, 3}, {3, 5}, {5, 6}}));
  EXPECT_EQ(sequence.ExitTime, 0.5f);
  const auto track0 = sequence.GetClips(0);
  ASSERT_EQ(track0.size(), 3u);
  EXPECT_EQ(track0[0].Element, nullptr);  // the wait in front of a delayed slot
  EXPECT_EQ(track0[0].Duration, 0.25f);
  EXPECT_EQ(IdOf(track0[1].Element.get()), 1);
  EXPECT_EQ(track0[1].Duration, 0.5f);
  EXPECT_EQ(track0[1].CallCount, 2);
  EXPECT_EQ(track0[2].Duration, 0.0f);
  EXPECT_EQ(IdOf(sequence.GetClips(1)[0].Element.get()), 2);  // no wait for a delay of 0 or less
  EXPECT_EQ(sequence.GetClips(1)[0].Duration, std::nullopt);
  EXPECT_EQ(sequence.GetClips(2)[0].CallCount, 3);
  EXPECT_EQ(sequence.TryGetClipData(2, 1), nullptr);
  EXPECT_TRUE(sequence.GetClips(7).empty());  // a track the sequence does not have
}

TEST_F(TrackSequencerTest, NonBlockingSlotsPlayOnePerTrackPerTickAndFinishWithTheLastTrack) {
  EXPECT_EQ(Tick(), Ids{});
  EXPECT_EQ(last, SequencerResult::NothingPlaying);
  for (int i = 0; i < 3; ++i) builder.AppendNonBlocking(0, M(i));
  builder.AppendNonBlocking(1, M(10));
  Start();
  EXPECT_EQ(Tick(), (Ids{"0:0", "1:10"}));
  EXPECT_EQ(Tick(), (Ids{"0:1"}));
  EXPECT_EQ(last, SequencerResult::Running);
  EXPECT_EQ(Tick(), (Ids{"0:2"}));
  EXPECT_EQ(last, SequencerResult::Running);
  EXPECT_EQ(Tick(), Ids{});
  EXPECT_EQ(last, SequencerResult::Finished);
  EXPECT_FALSE(sequencer.IsPlaying());
}

TEST_F(TrackSequencerTest, RequestsEndASlotByItsCallCountAndASurplusIsDropped) {
  builder.AppendWithCallRequirement(0, 3, M(1));
  builder.Append(0, M(2));
  builder.Append(0, M(3));
  Start();
  EXPECT_EQ(Tick(), (Ids{"0:1"}));
  EXPECT_EQ(Tick(0.01f, {0, 0}), Ids{});
  EXPECT_EQ(Tick(0.01f, {0}), (Ids{"0:2"}));
  EXPECT_EQ(Tick(0.01f, {0, 0, 0}), (Ids{"0:3"}));  // two requests too many: the next slot waits for its own
  EXPECT_EQ(sequencer.GetActiveClip(0), sequencer.ActiveSequence()->GetClips(0)[2].Element.get());
  EXPECT_EQ(Tick(0.01f, {0, 5, -1}), Ids{});  // a track the sequence does not have is ignored
  EXPECT_EQ(last, SequencerResult::Finished);
}

TEST_F(TrackSequencerTest, ATimerThatRunsOutForcesItsTrackOnOnceEvenWithARequest) {
  builder.AppendWithDuration(0, 0.5f, M(1));
  builder.Append(0, M(2));
  builder.Append(0, M(3));
  Start();
  EXPECT_EQ(Tick(0.25f), (Ids{"0:1"}));
  EXPECT_EQ(Tick(0.25f), Ids{});
  EXPECT_EQ(Tick(0.25f, {0}), (Ids{"0:2"}));  // not 0:3: the forced count replaces the request
  EXPECT_EQ(IdOf(sequencer.GetActiveClip(0)), 2);
}

TEST_F(TrackSequencerTest, ATimerOutlivesItsSlotAndStillForcesTheTrackOn) {
  builder.Append(0, M(1), 0.5f, 0, 1);
  builder.Append(0, M(2));
  builder.Append(0, M(3));
  Start();
  EXPECT_EQ(Tick(0.25f), (Ids{"0:1"}));
  EXPECT_EQ(Tick(0.25f, {0}), (Ids{"0:2"}));  // ended early by a request
  EXPECT_EQ(Tick(0.25f), (Ids{"0:3"}));       // the first slot's timer runs out
}

TEST_F(TrackSequencerTest, ExitTimeCountsFromTheTickInWhichTheLastTrackFinished) {
  builder.AppendWithDelay(0, 0.25f, M(1));
  builder.SetExitTime(0.5f);
  Start();
  EXPECT_EQ(Tick(0.125f), Ids{});  // the wait starts
  EXPECT_EQ(Tick(0.125f), Ids{});
  EXPECT_EQ(Tick(0.125f), (Ids{"0:1"}));
  EXPECT_EQ(Tick(0.125f, {0}), Ids{});             // the track finishes: 0.125 off the exit time
  EXPECT_EQ(IdOf(sequencer.GetActiveClip(0)), 1);  // a finished track answers its last clip
  for (int i = 0; i < 2; ++i) {
    Tick(0.125f);
    EXPECT_EQ(last, SequencerResult::Running);
  }
  Tick(0.125f);
  EXPECT_EQ(last, SequencerResult::Finished);
}

TEST_F(TrackSequencerTest, AWaitHasNoActiveClipAndANewSequenceStartsAfresh) {
  builder.AppendWithDelay(0, 1, M(1));
  Start();
  Tick();
  EXPECT_EQ(sequencer.GetActiveClip(0), nullptr);
  builder.AppendNonBlocking(0, M(7));
  builder.AppendNonBlocking(1, M(8));
  Start();
  EXPECT_EQ(Tick(2), (Ids{"0:7", "1:8"}));  // the old wait's timer is gone
  EXPECT_EQ(Tick(2), Ids{});
  EXPECT_EQ(last, SequencerResult::Finished);
}

}  // namespace
}  // namespace Testing
