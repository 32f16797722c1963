/*
 * Drives progress indicators from request to landing, with time moved on by RunSeconds. In the
 * score tests the path runs from ScoreState and a points event to the spawner's queue, on to a
 * pooled indicator flying its arc, and ends in the bar's currentScore. Play has to come before
 * Score, since it sets the starting score of 100 and builds the scene. The last test covers a
 * spawner that turns its own node off.
 */
#include "gameplay/presentation/goal_indicators.h"

#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/score_goal_views.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/scoring/score_state.h"
#include "shared/data/scores.h"
#include "shared/shell/event_hubs.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

// A request that records when it takes off, and whose landing is counted.
class TestRequest : public IndicatorSpawnableItem {
 public:
  explicit TestRequest(std::vector<double>& spawns) : spawns_(spawns) {}
  // Returning null means that no indicator took off. The queue's timing can thus be tested without
  // a pool, and SpawnOrSettle is led down its settling path.
  BaseIndicatorCtrl* Spawn(IndicatorCallback) override {
    spawns_.push_back(Time::Get().now);
    return nullptr;
  }

 private:
  // Held by reference, so the vector has to outlive every call to Spawn.
  std::vector<double>& spawns_;
};

// A spawn controller that hears nothing, for the queue alone.
class QueueOnly : public IndicatorSpawnCtrl {
  // With no subscriptions, the queue holds just what the test enqueues.
  void SubscribeEvents() override {}
  void UnsubscribeEvents() override {}
};

// An indicator whose landings are counted.
class TestIndicator : public ArcMoveProgressIndicatorCtrl {
 public:
  int landings = 0;
  void MoveCompleted() override {
    ++landings;
    ArcMoveProgressIndicatorCtrl::MoveCompleted();
  }
};

LevelGoalArcMoveCtrl& AddMover(Node& node, float seconds) {
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  // A fixed duration makes the flight time independent of the distance, and the waits in the tests
  // rely on that.
  mover.arcMoveData = {.Duration = seconds, .UseSpeedInsteadOfDuration = false};
  return mover;
}

struct IndicatorQueueTest : AppTest {};

TEST_F(IndicatorQueueTest, ABurstTakesOffOneEveryTenthOfASecondTheFirstATenthAfterItWasQueued) {
  Handle<QueueOnly> queue;
  LoadScene([&](Node& root) { queue = root.AddChild("Queue").Add<QueueOnly>(); });
  std::vector<double> spawns;
  const double start = Time::Get().now;
  for (int i = 0; i < 3; ++i) queue->Enqueue(std::make_shared<TestRequest>(spawns));
  RunSeconds(0.5);
  ASSERT_EQ(spawns.size(), 3u);
  // The takeoffs are expected at 0.1, 0.2 and 0.3 seconds, and the tolerance of 0.02 leaves room
  // for the frame in which each one falls.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(spawns[i] - start, 0.1 * (i + 1), 0.02) << i;
}

TEST_F(IndicatorQueueTest, AFlightAlwaysLandsOnceWhetherItEndsCannotStartOrIsTakenBack) {
  Handle<TestIndicator> indicator;
  LoadScene([&](Node& root) {
    Node& node = root.AddChild("Indicator");
    indicator = node.Add<TestIndicator>();
    indicator->arcMoveCtrl = AddMover(node, 1);
    indicator->moveDelay = 0;
  });
  indicator->DoMove({}, {0, 500}, Vec2(1));
  RunSeconds(1.2);
  EXPECT_EQ(indicator->landings, 1);

  // Taken back on the way, as a pool's timer or reset does.
  indicator->DoMove({}, {0, 500}, Vec2(1));
  // Half of the one-second flight. Switching the node off must then land it within the call, as no
  // frame runs before the check.
  RunSeconds(0.5);
  indicator->GetNode().SetActive(false);
  EXPECT_EQ(indicator->landings, 2);
  // Another full second shows that the interrupted flight does not resume and land a second time.
  indicator->GetNode().SetActive(true);
  RunSeconds(1);
  EXPECT_EQ(indicator->landings, 2);

  // No indicator took off: the request settles at once.
  std::vector<double> spawns;
  TestRequest request(spawns);
  int settled = 0;
  request.OnComplete = [&settled] { ++settled; };
  EXPECT_EQ(request.SpawnOrSettle(), nullptr);
  EXPECT_EQ(settled, 1);
}

struct ScoreIndicatorTest : JourneyTest {
  void Play() {
    // The target of 1000 is far above any score used here, so the goal is never reached.
    PlayLevel(Targets({Goal("score", 1000)}));
    GameStates::Get().SetGameMode(GameModes::Journey);
    ScoreState::SetCurrentScore(100, false);
    LoadScene([&](Node& root) {
      Node& hud = root.AddChild("Bar");
      bar = hud.Add<ScoreGoalHudCtrl>();
      // Without a duration the bar's score can be compared right after a landing.
      bar->duration = 0;
      Node& pools = root.AddChild("Pools");
      auto& pool = pools.AddChild("Score").Add<IndicatorPoolCtrl>();
      pool.indicatorTypes = IndicatorType::Score;
      pool.PoolContainer = pools;
      pool.poolItemTemplate = [](Node& parent) -> Node& {
        Node& node = parent.AddChild("Points");
        // Four seconds outlast the one-second flight, so the pool's timer does not cut it short.
        node.Add<PoolItemCtrl>().DisableAfter = 4;
        node.Add<ScoreProgressIndicatorCtrl>().arcMover = AddMover(node, 1);
        return node;
      };
      spawner = root.AddChild("Spawner").Add<GameMechanicIndicatorSpawnCtrl>();
      spawner->scoreGoalHudCtrl = bar;
      spawner->indicatorPools = {pool};
    });
    bar->ShowScoreHud();
  }
  void Score(int score) {
    // The state is set first because the event carries an empty record: the spawner has to read
    // the new score from ScoreState.
    ScoreState::SetCurrentScore(score, false);
    ScoreEvents::Get().PointsScoredWithIData.Raise(nullptr, PointsScoredDto{});
  }

  Handle<ScoreGoalHudCtrl> bar;
  Handle<GameMechanicIndicatorSpawnCtrl> spawner;
};

TEST_F(ScoreIndicatorTest, AScoreThatRoseSendsItsGainToTheBarAndOneThatDidNotSendsNothing) {
  Play();
  Score(140);
  EXPECT_EQ(spawner->QueuedCount(), 1u);
  Score(140);
  Score(130);
  EXPECT_EQ(spawner->QueuedCount(), 1u);
  RunSeconds(0.5);
  // The flight alone takes a second, so the bar cannot have moved after half of one.
  EXPECT_EQ(bar->currentScore, 100);  // Still on its way.
  RunSeconds(1);
  EXPECT_EQ(bar->currentScore, 140);
  // The state had dropped to 130, but 140 was sent last, so the gain is 10 and not 20.
  Score(150);  // From the score it last sent.
  RunSeconds(1.5);
  EXPECT_EQ(bar->currentScore, 150);
}

TEST_F(ScoreIndicatorTest, PointsTakenBackOnTheWayStillCountOnce) {
  Play();
  Score(160);
  RunSeconds(0.5);
  for (const Handle<ScoreProgressIndicatorCtrl>& points : Root().FindAll<ScoreProgressIndicatorCtrl>())
    points->GetNode().SetActive(false);
  EXPECT_EQ(bar->currentScore, 160);
  // Long enough for the original landing time to pass, when a second count of the 60 points would
  // show.
  RunSeconds(2);
  EXPECT_EQ(bar->currentScore, 160);
}

struct CurtainWakeTest : BoardTest {};

TEST_F(CurtainWakeTest, ASpawnControllerThatSwitchedItselfOffWakesWhenTheBoardHasCurtains) {
  GameStates::Get().SetGameMode(GameModes::Journey);  // A level with no goals at all.
  auto& spawner = Root().AddChild("Spawner").Add<GameMechanicIndicatorSpawnCtrl>();
  RunFrames();
  EXPECT_FALSE(spawner.GetNode().IsActiveSelf());

  // The event has to reach the controller while its node is inactive, or nothing could wake it.
  GameEvents::Get().OnGridDataInitialised.Raise();
  EXPECT_FALSE(spawner.GetNode().IsActiveSelf());  // Not without curtains.
  // Each cell is 0, so the presence of the curtain layer is enough.
  grid->SetGridDataLayers({{MechanicBlockTypes::Curtain, std::vector<int>(kBoardCells)}});
  GameEvents::Get().OnGridDataInitialised.Raise();
  EXPECT_TRUE(spawner.GetNode().IsActiveSelf());
}

}  // namespace
}  // namespace Testing
