/*
 * Steps a playback by hand, frame by frame, and checks when queued sequences start, advance and
 * end. Clips made by N go into the fixture's builder, Queue turns them into the next numbered
 * sequence, and Frame moves the playback on. The recorders write the name of each started clip
 * into the fixture's list, which the tests compare with the expected order. Direct calls to
 * AdvanceTrack and OnTileReadyToAdvance stand for tiles that let a track go.
 */
#include "gameplay/presentation/visuals/playback.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel::Visuals;
namespace Layered = Kestrel::Layered;

// Every clip kind is served by this behaviour, which records the clips that start and can be told to hold
// requests back.
struct Recorder : IClipBehaviour {
  // Both references point into the fixture, which declares the list and the flag before the
  // playback that owns the recorders, so they outlive them.
  Recorder(ClipKind kind, std::vector<std::string>& started, const bool& busy)
      : kind(kind), started(started), busy(busy) {}
  ClipKind Kind() const override { return kind; }
  bool CanExecute(const CheckContext&, const IClip&) const override { return !busy; }
  void Execute(PlaybackContext& context, TrackRef track, const IClip& clip) const override;

  ClipKind kind;
  std::vector<std::string>& started;
  const bool& busy;
};

struct Named : ClipOfKind<ClipKind::ShowPowerupIntro> {
  Named(std::string name, TimedRoutine routine = {}) : name(std::move(name)), routine(std::move(routine)) {}
  std::string name;
  TimedRoutine routine;
};

void Recorder::Execute(PlaybackContext& context, TrackRef track, const IClip& clip) const {
  // The cast is unchecked, so a test may queue nothing but clips made by N.
  const auto& named = static_cast<const Named&>(clip);
  started.push_back(named.name);
  // Without a routine the track waits for its slot's duration or a request; with one, the end of
  // the routine moves the track on.
  if (named.routine) context.RunRoutineTrack(track, named.routine);
}

ClipPtr N(std::string name, TimedRoutine routine = {}) { return std::make_shared<Named>(std::move(name), routine); }

// Throws only after a wait, so the error arises in a later app frame and not inside Execute.
Routine Failing() {
  co_await NextFrame();
  throw std::runtime_error("the intro broke");
}

struct PlaybackTest : AppTest {
  static constexpr float kFrame = 1.f / 60;

  std::vector<std::string> started;
  std::vector<int> killed;
  bool busy = false;
  SequenceBuilder builder;
  int nextIndex = 0;
  SequenceCompletedCallbacks callbacks;
  float time = 0;
  Playback playback{[this] {
                      ClipBehaviours behaviours;
                      for (int kind = 0; kind < kClipKindCount; ++kind)
                        behaviours[kind] = std::make_unique<Recorder>(ClipKind(kind), started, busy);
                      return behaviours;
                    }(),
                    {.killTile = [this](TileId tile) { killed.push_back(int(tile.value)); }}};

  // Queues what the builder holds as the next sequence.
  int Queue(std::vector<int> tilesToKill = {}, bool stateCheck = false, std::optional<Layered::SequenceTag> tag = {}) {
    // Indices count from 0 in each test and keep rising across Reset, so a request can still name
    // a sequence that was dropped.
    SequenceData data{.SequenceIndex = nextIndex++, .Sequence = builder.Build()};
    for (const int tile : tilesToKill) data.TilesToKill.push_back(TileId(tile));
    if (stateCheck) data.StateCheck.emplace();
    data.SequenceTag = tag;
    playback.Queue().push_back(std::move(data));
    builder.Clear();
    return data.SequenceIndex;
  }
  // Steps the playback alone; a routine that waits for a frame needs RunFrames of the app as well.
  void Frame(float deltaTime = kFrame) {
    time += deltaTime;
    playback.RunFrame(time, deltaTime, nullptr, false, callbacks);
  }
};

using Names = std::vector<std::string>;

TEST_F(PlaybackTest, SequencerTimeRunsAtLeastTwiceAsFastAsTheFrameClock) {
  Frame();
  EXPECT_FALSE(playback.AreAnimationsPlaying());
  // At normal speed 3.5 frames would take four frames after the start. At double speed the frames
  // after the start add up to 2 and then 4, so the clip ends in the second of them.
  builder.AppendWithDuration(0, 3.5f * kFrame, N("clear"));
  builder.AppendNonBlocking(0, N("after"));
  builder.AppendNonBlocking(1, N("score"));
  Queue();
  builder.AppendNonBlocking(0, N("next"));
  Queue();
  Frame();
  EXPECT_EQ(started, (Names{"clear", "score"}));
  Frame();
  EXPECT_EQ(started.size(), 2u);
  Frame();  // two frames after it started, a clip of three and a half has ended
  EXPECT_EQ(started, (Names{"clear", "score", "after"}));
  EXPECT_TRUE(playback.AreAnimationsPlaying());
  // One frame both closes the finished sequence and starts the one queued behind it.
  Frame();
  EXPECT_EQ(started.back(), "next");
  Frame();
  EXPECT_FALSE(playback.AreAnimationsPlaying());
}

TEST_F(PlaybackTest, AnimationsPlayUntilTheLastClipEnds) {
  builder.AppendNonBlocking(0, N("score"));
  builder.Append(1, N("exit"));  // blocks until its tile signals
  Queue({}, true);
  // The score needs no signal, yet the blocking exit on track 1 keeps the whole sequence playing.
  for (int frame = 0; frame < 5; ++frame) {
    Frame();
    EXPECT_TRUE(playback.AreAnimationsPlaying());
  }
  EXPECT_EQ(started, (Names{"score", "exit"}));
  busy = true;  // the tile is busy: the request waits
  playback.OnTileReadyToAdvance(TileId(4), 0, 1);
  Frame();
  EXPECT_TRUE(playback.AreAnimationsPlaying());
  busy = false;
  // No second signal is sent: the request made while busy was kept and goes through now.
  Frame();
  EXPECT_FALSE(playback.AreAnimationsPlaying());
}

TEST_F(PlaybackTest, RequestsOfAnEarlierSequenceOrFromAnotherSequencesTileAreDropped) {
  builder.Append(0, N("a"));
  Queue();
  builder.Append(0, N("b"));
  Queue();
  Frame();
  playback.AdvanceTrack({0, 0});
  Frame();
  EXPECT_EQ(started, (Names{"a", "b"}));
  playback.AdvanceTrack({0, 0});                   // the same track number, of the sequence before
  playback.OnTileReadyToAdvance(TileId(1), 0, 0);  // a tile last moved by sequence 0
  Frame();
  EXPECT_TRUE(playback.AreAnimationsPlaying());
  // The same tile and track are accepted once the sequence index is 1, that of the active
  // sequence.
  playback.OnTileReadyToAdvance(TileId(1), 1, 0);
  Frame();
  EXPECT_FALSE(playback.AreAnimationsPlaying());
}

TEST_F(PlaybackTest, TilesToKillWaitForASequenceWithAStateCheckAndDieOnce) {
  int tagged = 0;
  callbacks[Layered::SequenceTag::PowerupComplete] = [&] { ++tagged; };
  builder.AppendNonBlocking(0, N("a"));
  Queue({3, 5});
  Frame();
  EXPECT_TRUE(killed.empty());
  builder.AppendNonBlocking(0, N("b"));
  // The 3 and 5 carried over from the first sequence join 5, 7 and 3, and each tile is killed once
  // although two of them are listed twice.
  Queue({5, 7, 3}, true, Layered::SequenceTag::PowerupComplete);
  Frame();
  EXPECT_EQ(killed, (std::vector{3, 5, 7}));
  EXPECT_EQ(tagged, 1);
  Frame();
  EXPECT_EQ(tagged, 1);
}

TEST_F(PlaybackTest, AFailedRoutineIsLoggedAndStillMovesItsTrackOn) {
  builder.Append(0, N("intro", [] { return Failing(); }));
  Queue();
  builder.AppendNonBlocking(0, N("moves"));
  Queue();
  Frame();
  EXPECT_EQ(started, Names{"intro"});
  // The app frames carry the routine past its wait to the throw. The playback acts on it in the
  // next Frame, which ends sequence 0 and starts the second.
  RunFrames(2);
  Frame();
  EXPECT_EQ(started, (Names{"intro", "moves"}));
  Frame();
  EXPECT_FALSE(playback.AreAnimationsPlaying());
  EXPECT_TRUE(Logged("The routine of track 0:0 failed"));
}

TEST_F(PlaybackTest, ANewBoardDropsTheQueueAndTheActiveSequence) {
  builder.Append(0, N("old"));
  Queue();
  builder.Append(0, N("queued"));
  Queue();
  Frame();
  playback.Reset();
  // This request names the dropped sequence 0 and must not touch the new one, whose index is 2.
  playback.AdvanceTrack({0, 0});
  builder.AppendNonBlocking(0, N("new"));
  Queue();
  Frame();
  EXPECT_EQ(started, (Names{"old", "new"}));
  Frame();
  EXPECT_FALSE(playback.AreAnimationsPlaying());
}

}  // namespace
}  // namespace Testing
