#include "gameplay/presentation/visuals/tiles/tile.h"

#include "gameplay/presentation/visuals/tiles/tile_templates.h"
#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"
#include "shared/debug/debug_options.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Visuals;
using namespace Kestrel::Layered;

// An exit that takes a few frames, or fails; a flight of a set number of frames.
struct TestExit : Component, ITileExitHandler {
  bool fail = false;
  // Run is a separate coroutine, so the context passed in is not held while the exit waits.
  Routine OnExit(std::shared_ptr<TileContext>) override { return Run(); }
  Routine Run() {
    co_await Frames(3);
    // Thrown after the wait, so the failure arises in a resumed routine and not inside the call to
    // Exit.
    if (fail) throw std::runtime_error("the exit broke");
  }
};

struct TestFly : Component, ITileFlyHandler {
  int frames = 2, exits = 0;
  void Enter(TileContext&, const TileFlyData&) override { left_ = frames; }
  // With two frames set, the counter goes 2, 1, 0, -1, so the flight ends on the third tick.
  bool Tick(TileContext&) override { return --left_ < 0; }
  void Exit(TileContext&) override { ++exits; }
  int left_ = 0;
};

// Without handlers the node is a bare tile, which lets a test see what happens when a transition
// has nothing to run it.
Template TileTemplate(bool withHandlers) {
  return [withHandlers](Node& parent) -> Node& {
    Node& node = parent.AddChild("Tile");
    node.Add<Tile>();
    if (withHandlers) {
      node.Add<TestExit>();
      node.Add<TestFly>();
    }
    return node;
  };
}

// The members are initialised in the order written: the pool needs its parent node and the clock,
// and the facade needs the pool and all five nodes, so they must stay in this order.
struct TileTest : AppTest {
  Node& board = Root().AddChild("Board");
  // Built by a lambda called on the spot, because the node must already be switched off when the
  // pool receives it.
  Node& pooled = [this]() -> Node& {
    Node& node = Root().AddChild("Pool");
    node.SetActive(false);
    return node;
  }();
  Node &grounded = board.AddChild("Grounded"), &flying = board.AddChild("Flying");
  Node &waiting = board.AddChild("Waiting"), &markers = board.AddChild("Markers");
  std::vector<std::pair<int, std::optional<TrackId>>> reports;
  // The pool's clock, in units of 100 nanoseconds: 10'000 make the millisecond that passes at each
  // reading.
  std::int64_t ticks = 0;

  std::vector<TileConfig> Configs() {
    std::vector<TileConfig> configs(13);
    // The number beside each template is the pool's capacity: four plain tiles, two gems and one
    // butterfly, which alone has a landing marker. Slots not set here keep an empty config.
    configs[int(MechanicBlockTypes::Normal)] = {TileTemplate(true), 4};
    configs[int(MechanicBlockTypes::Gem)] = {TileTemplate(false), 2};
    configs[int(MechanicBlockTypes::Butterfly)] = {TileTemplate(true), 1,
                                                   [](Node& parent) -> Node& { return parent.AddChild("Marker"); }};
    return configs;
  }
  // Each copy takes a millisecond.
  TilePool pool{Configs(), pooled, 16, [this] { return ticks += 10'000; }};
  VisualBoardFacade facade{
      std::make_shared<VisualBoardConfig>(VisualBoardConfig{
          .TileSize = 100,
          .Layers = {MechanicBlockTypes::Normal, MechanicBlockTypes::Gem, MechanicBlockTypes::Butterfly},
      }),
      pool,
      {board, grounded, flying, waiting, markers},
      nullptr,
      nullptr,
      nullptr,
      [this](Tile& tile, std::optional<TrackId> track) { reports.emplace_back(tile.TileId.value, track); },
      [](Tile&) {},
      [](Tile&) {}};

  TileTest() { facade.Initialize(8, 8, 100, kinds); }
  Tile& Create(std::uint32_t id, MechanicBlockTypes type = MechanicBlockTypes::Normal, int cell = 0) {
    return facade.CreateAndInitializeTile({.Id = {id}, .Type = type}, {cell});
  }

  // Butterflies are left out here although the facade's layers include them; tests can still
  // create them.
  static constexpr std::array kinds{MechanicBlockTypes::Normal, MechanicBlockTypes::Gem};
};

TEST_F(TileTest, PlacesCellsAndLinesOnTheCanvas) {
  // Eight cells of 100 make a board of 800 centred on the origin, so the first cell's centre is at
  // -400 + 50 across and 400 - 50 up. A tile of two by two anchored there is centred half a cell
  // further in, at -300, 300.
  EXPECT_EQ(facade.GetCellCanvasPosition({0}), Vec2(-350, 350));
  EXPECT_EQ(facade.GetCellCanvasPosition({63}), Vec2(350, -350));
  EXPECT_EQ(facade.GetCellCanvasPosition({0}, {2, 2}), Vec2(-300, 300));
  EXPECT_EQ(facade.GetHorizontalSequenceBounds(0), std::pair(Vec2(-400, 400), Vec2(400, 300)));
  EXPECT_EQ(facade.GetVerticalSequenceBounds(7), std::pair(Vec2(300, 400), Vec2(400, -400)));
  EXPECT_EQ(board.size, Vec2(800));
  // The height is measured from the bottom, while cells count from the top: 0.3 and 0.56 give
  // column 2 and row 4 from below, which is row 3 from above, so 3 * 8 + 2 = 26. The far edge, 1,
  // lies outside. The small negative values matter because -0.05 * 8 = -0.4 would become cell 0 if
  // it were merely truncated.
  const struct {
    float x, y;
    std::optional<CellPosition> cell;
  } points[] = {{0, 0, CellPosition{56}},
                {0.999f, 0.999f, CellPosition{7}},
                {0.3f, 0.06f, CellPosition{58}},  // Within a cell of the bottom row.
                {0.3f, 0.56f, CellPosition{26}},
                {1, 0.5f, {}},
                {0.5f, 1, {}},
                {-0.05f, 0.5f, {}},  // Just off the board.
                {0.5f, -0.05f, {}}};
  for (const auto& point : points)
    EXPECT_EQ(facade.GetCellAtNormalizedPosition(point.x, point.y), point.cell) << point.x << ", " << point.y;
}

TEST_F(TileTest, WarmsPoolsWithinTheBudgetAndNeverGrowsThemInPlay) {
  pool.Tick();  // 4 ms a frame, one for each copy.
  // Four copies at a millisecond each use up the first frame, so the gems have to wait for the
  // second.
  EXPECT_EQ(pool.GetPool(MechanicBlockTypes::Normal).Count, 4);
  EXPECT_EQ(pool.GetPool(MechanicBlockTypes::Gem).Count, 0);
  pool.Tick();
  EXPECT_EQ(pool.GetPool(MechanicBlockTypes::Gem).Count, 2);
  EXPECT_TRUE(Logged("Normal pool is filled."));

  // Every round uses all four tiles, so each has been used three times afterwards, which is the x3
  // in the name below.
  for (int round = 0; round < 3; ++round) {
    for (std::uint32_t id = 0; id < 4; ++id) Create(id, MechanicBlockTypes::Normal, int(id));
    for (std::uint32_t id = 0; id < 4; ++id) facade.KillTile({id});
  }
  EXPECT_EQ(pool.GetPool(MechanicBlockTypes::Normal).Count, 4) << "play within the capacity makes no copy";
  Create(0);
  EXPECT_EQ(waiting.Child(0).name, "Normal_0_x3") << "the count of earlier uses";
  // With tile 0 still on the board these four make five live tiles, one more than the capacity.
  for (std::uint32_t id = 1; id < 5; ++id) Create(id);
  EXPECT_EQ(pool.GetPool(MechanicBlockTypes::Normal).Count, 5) << "a dry pool grows by one";
  // An id that is already on the board is refused.
  EXPECT_THROW(Create(1), std::logic_error);

  // Fetched before the kill, since the lookup throws afterwards. The tile itself lives on in the
  // pool, which must refuse to take it back a second time.
  Tile& tile = facade.GetTile({1});
  facade.KillTile({1});
  facade.KillTile({1});  // Not on the board: nothing.
  EXPECT_THROW(pool.Push(MechanicBlockTypes::Normal, tile), std::logic_error);
  EXPECT_THROW(facade.GetTile({1}), std::out_of_range);
}

TEST_F(TileTest, ASecondInitialisationReturnsTheTilesAndMarkersComeNewAndHidden) {
  Create(1, MechanicBlockTypes::Butterfly);
  Create(2, MechanicBlockTypes::Butterfly);
  ASSERT_EQ(markers.ChildCount(), 2);
  EXPECT_FALSE(markers.Child(1).IsActiveSelf());
  // Repeats the fixture's own initialisation while two butterflies are live; neither may remain on
  // the board or count as active in the pool.
  facade.Initialize(8, 8, 100, kinds);
  RunFrames();
  EXPECT_EQ(facade.TileCount(), 0u);
  EXPECT_EQ(pool.GetPool(MechanicBlockTypes::Butterfly).Active.size(), 0u);
  EXPECT_EQ(grounded.ChildCount(), 4) << "the layers and the previews are replaced, not added to";
}

TEST_F(TileTest, EveryTransitionReportsOnceEvenWithoutItsHandlerOrWhenItFails) {
  Tile& gem = Create(1, MechanicBlockTypes::Gem);
  // True asks for an instant entry.
  gem.Enter(true);
  EXPECT_TRUE(reports.empty()) << "an instant entry reports nothing, not even without its handler";
  gem.Exit(7);
  gem.Collect({});
  gem.Fly({});
  EXPECT_EQ(reports.size(), 3u) << "a missing handler is reported at once";
  EXPECT_EQ(reports[0].second, 7);
  EXPECT_FALSE(gem.GetNode().IsWithin(flying)) << "a flight that cannot start keeps its tile in place";
  EXPECT_EQ(gem.Context().StateFlags, TileStateFlags::Idle);
  EXPECT_TRUE(Logged("requires a handle of type"));

  reports.clear();
  Tile& block = Create(2);
  // The handler belongs to a pooled tile, so it is set on this tile before the exit starts.
  block.GetNode().Get<TestExit>()->fail = true;
  block.Exit(3);
  // Five frames are enough for the exit's three, after which it throws.
  RunFrames(5);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].second, 3) << "a failed exit still moves its track on";
  EXPECT_TRUE(Logged("the exit broke"));
}

TEST_F(TileTest, AKilledTileDropsWhatAnEarlierInitialisationStillReports) {
  Tile& tile = Create(1);
  tile.Exit(1);
  facade.KillTile({1});
  Tile& again = Create(2);
  ASSERT_EQ(&again, &tile) << "the pool hands the same tile out again";
  // Outlasts the three frames of the first exit. Its report for track 1 must not appear, because
  // it would now be attributed to tile 2.
  RunFrames(5);
  EXPECT_TRUE(reports.empty());
}

TEST_F(TileTest, AFlightReportsTwiceWhenItEndsAndOnceWhenCancelled) {
  Tile& tile = Create(1);
  tile.Fly({.CellPosition = CellPosition{9}});
  // The flying parent has a node for each kind, so the tile hangs under the one named after its
  // own.
  EXPECT_EQ(tile.GetNode().Parent()->name, "Normal");
  EXPECT_TRUE(tile.GetNode().IsWithin(flying));
  EXPECT_EQ(tile.Context().StateFlags, TileStateFlags::Flying);
  // One frame more than the three ticks the flight takes.
  RunFrames(4);
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_TRUE(tile.GetNode().IsWithin(grounded));
  EXPECT_EQ(tile.Context().StateFlags, TileStateFlags::Idle);

  reports.clear();
  tile.Fly({});
  tile.Exit({});  // Cancels the flight first.
  // No frame has run since, so the new exit is still waiting and the single report belongs to the
  // cancelled flight.
  EXPECT_EQ(reports.size(), 1u);
  // One for the flight that ended and one for the cancelled flight: the handler is left properly
  // both times.
  EXPECT_EQ(tile.GetNode().Get<TestFly>()->exits, 2);
  EXPECT_TRUE(tile.CanTransitionNow());
}

TEST_F(TileTest, TheDebuggerLabelsTheDebuggedKindsOnlyAndShowsOnlyInDebugMode) {
  Node& labels = Root().AddChild("Labels");
  auto options = std::make_shared<LightweightDebugConfig>();
  options->SetValue(GameplayDebugCategory::ShowTileDebug, true);
  UseRemoteConfig(R"({"debug": {"enabled": false}})");
  VisualTileDebugger debugger(TileDebugLabelTemplate(), labels, options);
  EXPECT_FALSE(debugger.IsShown()) << "the option alone is not enough";
  EXPECT_FALSE(labels.IsActiveSelf());

  Tile& block = Create(1);
  Tile& butterfly = Create(2, MechanicBlockTypes::Butterfly, 9);
  // Wraps the tile's own context in a pointer that deletes nothing, since the tile owns it. The
  // tile must therefore outlive the debugger's use of it.
  const auto contextOf = [](Tile& tile) { return std::shared_ptr<const TileContext>(&tile.Context(), [](auto*) {}); };
  debugger.AddTile(block, contextOf(block));
  debugger.AddTile(butterfly, contextOf(butterfly));
  // The plain block was added too but gets no label.
  ASSERT_EQ(labels.ChildCount(), 1);
  const auto& label = *labels.Child(0).Get<TileDebugElement>();
  EXPECT_EQ(label.Text->text, "<color=#cccccc>[2] BUT x1</color>\n") << "idle and still: the first line only";
  EXPECT_EQ(labels.Child(0).position, butterfly.GetCanvasPosition() + Vec2(0, -48));

  butterfly.ChangeStateFlags(true, TileStateFlags::Gliding | TileStateFlags::Wandering);
  debugger.Tick();
  EXPECT_EQ(label.Text->text, "<color=#cccccc>[2] BUT x1</color>\n") << "hidden labels are not refreshed";
  // Both the remote switch and the local option must be on. A change takes effect only when the
  // debugger is told of it, and the text itself is renewed on the next tick.
  UseRemoteConfig(R"({"debug": {"enabled": true}})");
  debugger.OnDebugConfigUpdated();
  EXPECT_TRUE(labels.IsActiveSelf());
  debugger.Tick();
  // The flags appear in the debugger's fixed order, not in the order they were combined above.
  EXPECT_EQ(label.Text->text, "<color=#cccccc>[2] BUT x1</color>\nWandering, Gliding\n");
  options->SetValue(GameplayDebugCategory::ShowTileDebug, false);
  debugger.OnDebugConfigUpdated();
  EXPECT_FALSE(labels.IsActiveSelf()) << "the option hides every label at once";

  // Removing a tile that never had a label must be harmless.
  debugger.RemoveTile(block);
  debugger.RemoveTile(butterfly);
  RunFrames();
  EXPECT_EQ(labels.ChildCount(), 0);
}

// The shipped templates: a board full of each kind, emptied and filled again, makes no tile once the pool is warm.
TEST_F(TileTest, TheShippedPoolsHoldAFullBoardOfEachKind) {
  // This clock advances by only one unit a reading, so the time budget does not hold back the
  // warming.
  TilePool shipped{BuildTileConfigs(), pooled, 16, [this] { return ticks += 1; }};
  const std::array kindsOnBoard{MechanicBlockTypes::Normal, MechanicBlockTypes::Gem, MechanicBlockTypes::Butterfly};
  shipped.WarmPool(4, kindsOnBoard);
  for (int frame = 0; frame < 10; ++frame) shipped.Tick();
  for (const MechanicBlockTypes kind : kindsOnBoard) {
    const int warm = shipped.GetPool(kind).Count;
    EXPECT_FALSE(shipped.IsPoolCold(shipped.GetPool(kind))) << EnumName(kind);
    for (int round = 0; round < 2; ++round) {
      std::vector<Tile*> board;
      // All 64 tiles are out at the same moment before any goes back, so the unchanged count below
      // shows that the warm pool really holds a full board.
      for (int cell = 0; cell < 64; ++cell) board.push_back(&shipped.Pop(kind));
      for (Tile* tile : board) shipped.Push(kind, *tile);
    }
    EXPECT_EQ(shipped.GetPool(kind).Count, warm) << EnumName(kind);
  }
}

}  // namespace
}  // namespace Testing
