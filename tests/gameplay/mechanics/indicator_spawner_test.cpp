/*
 * Follows requests through the indicator spawner, from SpawnIndicator to the completion record
 * that Tick hands out. A request without a time takes off inside the call, while a timed one is
 * deferred until a Tick reaches its time. The indicator comes from the pool of the request's type,
 * and its landing is held until the next Tick appends it to the caller's deque along with its
 * tiles and track. Landings are triggered by hand, so each test decides when they happen.
 */
#include "gameplay/presentation/visuals/indicator_spawner.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

// An indicator that lands when the test says so.
class Lander : public BaseIndicatorCtrl {
 public:
  // Keeps the callback instead of starting a flight. Returning itself tells the caller that an
  // indicator took off.
  BaseIndicatorCtrl* Spawn(Vec2, Vec2, IndicatorCallback onComplete) override {
    onComplete_ = std::move(onComplete);
    return this;
  }
  // Spawn must have come first. The callback stays in place afterwards, so a test can report the
  // same landing twice.
  void Land(Vec2 velocity) { onComplete_({*this, velocity}); }

 private:
  IndicatorCallback onComplete_;
};

class LanderRequest : public IndicatorSpawnableItem {
 public:
  explicit LanderRequest(IndicatorType type) { SetType(type); }
  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override {
    // Without a pool of the request's type this is null, and passing the null on makes the request
    // settle instead of fly.
    Lander* lander = GetIndicatorCtrlFromPool<Lander>();
    return lander ? lander->Spawn({}, {}, std::move(callback)) : nullptr;
  }
};

struct IndicatorSpawnerTest : AppTest {
  IndicatorSpawnerTest() {
    LoadScene([this](Node& root) {
      spawner = root.AddChild("Spawner").Add<IndicatorSpawner>();
      // Just these two kinds get a pool, which leaves Butterfly as a kind without one.
      for (const IndicatorType type : {IndicatorType::Gem, IndicatorType::CurtainBlock}) {
        auto& pool = root.AddChild(std::string(EnumName(type))).Add<IndicatorPoolCtrl>();
        pool.indicatorTypes = type;
        // The pool's own node holds its items, so a lander's parent bears the name of its kind.
        pool.PoolContainer = pool.GetNode();
        pool.poolItemTemplate = [](Node& parent) -> Node& {
          Node& node = parent.AddChild("Lander");
          node.Add<Lander>();
          return node;
        };
        spawner->indicatorPools.emplace_back(pool);
      }
    });
  }
  // The landers in flight, in the order they took off.
  std::vector<Handle<Lander>> Flying() const {
    std::vector<Handle<Lander>> flying;
    // Landing does not remove a lander from this list. It stays until it goes back to its pool, so
    // two that landed and a new one count as three.
    for (const Handle<Lander>& lander : Root().FindAll<Lander>()) flying.push_back(lander);
    return flying;
  }
  static std::vector<int> Targets(const std::deque<IndicatorCompletionState>& states) {
    std::vector<int> targets;
    for (const auto& state : states) targets.push_back(state.TargetTile.value);
    return targets;
  }

  Handle<IndicatorSpawner> spawner;
};

TEST_F(IndicatorSpawnerTest, ARequestWithoutATimeTakesOffAtOnceAndItsLandingCarriesItsTiles) {
  spawner->SpawnIndicator(std::nullopt, std::make_shared<LanderRequest>(IndicatorType::CurtainBlock), TrackIdRef{2, 7},
                          TileId{12}, {TileId{3}, TileId{4}});
  ASSERT_EQ(Flying().size(), 1u);
  EXPECT_EQ(Flying()[0]->GetNode().Parent()->name, "CurtainBlock");  // From the pool of its kind.

  std::deque<IndicatorCompletionState> completed;
  // A Tick is needed even for requests without a time, as it is what hands out landings.
  spawner->Tick(0, completed);
  EXPECT_TRUE(completed.empty());  // Not landed yet.
  Flying()[0]->Land({5, -2});
  Flying()[0]->Land({5, -2});  // A second report of the same landing is ignored.
  spawner->Tick(0, completed);
  ASSERT_EQ(completed.size(), 1u);
  const IndicatorCompletionState& landed = completed[0];
  EXPECT_EQ(landed.IndicatorType, IndicatorType::CurtainBlock);
  EXPECT_EQ(landed.Velocity, Vec2(5, -2));
  EXPECT_EQ(landed.TargetTile, TileId{12});
  EXPECT_EQ(landed.RelatedTiles, (std::vector<TileId>{TileId{3}, TileId{4}}));
  EXPECT_EQ(landed.TrackToAdvance, (TrackIdRef{2, 7}));
}

TEST_F(IndicatorSpawnerTest, TimedRequestsWaitForTheirTickAndLandingsComeOutInTheOrderTheyLanded) {
  // The times are out of order on purpose, and the tile numbers tell the requests apart once they
  // have landed.
  for (const auto& [time, tile] : {std::pair(0.5f, 1u), std::pair(0.2f, 2u), std::pair(0.9f, 3u)})
    spawner->SpawnIndicator(time, std::make_shared<LanderRequest>(IndicatorType::Gem), std::nullopt, TileId{tile}, {});
  std::deque<IndicatorCompletionState> completed;
  // 0.1 lies before the earliest time, 0.2, so nothing takes off.
  spawner->Tick(0.1f, completed);
  EXPECT_TRUE(Flying().empty());
  spawner->Tick(0.5f, completed);  // Both that are due, the one at 0.5 included.
  EXPECT_EQ(Flying().size(), 2u);
  EXPECT_EQ(spawner->DeferredCount(), 1u);

  std::vector<Handle<Lander>> flying = Flying();
  // Both land before the next Tick, in the reverse of their takeoff order.
  flying[1]->Land({});
  flying[0]->Land({});
  // This one call collects the two landings and launches the request due at 0.9.
  spawner->Tick(1, completed);
  EXPECT_EQ(spawner->DeferredCount(), 0u);
  flying = Flying();
  ASSERT_EQ(flying.size(), 3u);
  flying[2]->Land({});
  spawner->Tick(1, completed);
  // The deque is appended to and not cleared between Ticks. Tiles 1 and 2 may come in either
  // order, but tile 3 landed after they had been collected and must be last.
  const std::vector<int> first{Targets(completed)[0], Targets(completed)[1]};
  EXPECT_THAT(first, testing::UnorderedElementsAre(1, 2));
  EXPECT_EQ(Targets(completed)[2], 3);
}

// It settles at once instead, so that what counts its landing still counts it, and a track that waits for it moves on.
TEST_F(IndicatorSpawnerTest, ARequestWithoutAPoolOfItsKindTakesNothingOff) {
  auto request = std::make_shared<LanderRequest>(IndicatorType::Butterfly);
  int settled = 0;
  request->OnComplete = [&settled] { ++settled; };
  // No track waits for this request, so it settles without leaving a completion record.
  spawner->SpawnIndicator(std::nullopt, request, std::nullopt, TileId{1}, {});
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(settled, 1);
  std::deque<IndicatorCompletionState> completed;
  spawner->Tick(0, completed);
  EXPECT_TRUE(completed.empty());

  // The same request is used again and settles a second time. Given a track, it also yields a
  // record with its tiles, or the track would never advance.
  spawner->SpawnIndicator(std::nullopt, request, TrackIdRef{2, 3}, TileId{2}, {TileId{5}});
  EXPECT_EQ(settled, 2);
  spawner->Tick(0, completed);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0].TrackToAdvance, (TrackIdRef{2, 3}));
  EXPECT_EQ(completed[0].TargetTile, TileId{2});
  EXPECT_EQ(completed[0].RelatedTiles, std::vector<TileId>{TileId{5}});
}

TEST_F(IndicatorSpawnerTest, ClearReturnsEveryIndicatorToItsPool) {
  for (std::uint32_t tile = 0; tile < 2; ++tile)
    spawner->SpawnIndicator(std::nullopt, std::make_shared<LanderRequest>(IndicatorType::Gem), std::nullopt,
                            TileId{tile}, {});
  ASSERT_EQ(Flying().size(), 2u);
  // Neither lander has landed, so Clear has to take back indicators that are still in flight.
  spawner->Clear();
  EXPECT_TRUE(Flying().empty());
}

}  // namespace
}  // namespace Testing
