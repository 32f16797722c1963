/*
 * Drives the visible side of curtains: the rope with its sign, the cloth that rolls up, the frame
 * that breaks and the blocks that fly to a sign. The rope tests step a single rope by hand, while
 * the board tests load string codes, route cleared cells through the spawner and then land the
 * blocks one at a time. Routing and landing are separate steps, and the sign's number and the rise
 * follow the landing. A curtain that is waited for also holds the board's shared list of updating
 * elements, so most board tests end by checking that it is released.
 */
#include "gameplay/mechanics/curtains/curtain_views.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

using Type = CurtainChainNodeType;

TEST(CurtainRope, HasAsManyLinksAsHalfTheCurtainHoldsAndAtLeastThree) {
  const CurtainChainConfigDataModel config;
  // The expected counts fit links 32 apart over half the height, less one: 512 gives 256 / 32 - 1
  // = 7. A height of 128 would give only 1 and is raised to 3.
  for (const auto& [height, links] : {std::pair(256.f, 3), {512.f, 7}, {128.f, 3}, {200.f, 3}, {1024.f, 15}})
    EXPECT_EQ(CurtainChainCtrl::LinkCount(height, config), links) << height;
}

TEST(CurtainFrame, BreaksIntoItsBorderCells) {
  // A 4 by 4 frame has 16 cells less the 4 inside, so 12. In a frame one cell wide every cell is
  // border and is counted once, and a side of zero gives none.
  for (const auto& [size, cells] :
       {std::pair(Vec2i(3, 2), 6), {{1, 4}, 4}, {{4, 1}, 4}, {{1, 1}, 1}, {{4, 4}, 12}, {{0, 3}, 0}, {{3, 0}, 0}})
    EXPECT_EQ(CurtainFrameBorderCells(size.x, size.y), cells) << size.x << "x" << size.y;
}

// Keeps the helpers for a single rope. Steps uses the fixed time step, so a count of steps stands
// for the same simulated time on every run.
struct CurtainRopeTest : AppTest {
  // A rope over a curtain 512 high at the origin, stepped by hand.
  CurtainChainCtrl& Hang() {
    Node& node = Root().AddChild("Curtain");
    auto& rope = node.Add<CurtainChainCtrl>();
    rope.ropeRoot = node.AddChild("Rope");
    rope.goalNode = node.AddChild("Sign");
    rope.config = std::make_shared<CurtainChainConfigDataModel>();
    // The nodes and the config are set before Init, which builds the links from them and moves the
    // rope's root out of the curtain to the node passed first.
    rope.Init(Root(), {}, {256, 512});
    return rope;
  }
  static std::vector<Vec2> Positions(const CurtainChainCtrl& rope) {
    std::vector<Vec2> positions;
    for (const auto& link : rope.Links()) positions.push_back(link->GetNode().position);
    return positions;
  }
  static void Steps(CurtainChainCtrl& rope, int count) {
    for (int i = 0; i < count; ++i) rope.Step(Time::kFixedStep);
  }
};

TEST_F(CurtainRopeTest, HangsFromAboveTheCurtainWithItsSignAsTheLastLinkOnTop) {
  CurtainChainCtrl& rope = Hang();
  EXPECT_EQ(rope.ropeRoot->Parent(), &Root());
  // The curtain is centred on the origin, so its top edge is at 512 / 2 = 256, and the rope hangs
  // from 4 above that.
  EXPECT_EQ(rope.ropeRoot->position, Vec2(0, 256 + 4));
  ASSERT_EQ(rope.Links().size(), 7u);
  const Type types[] = {Type::FixedLink, Type::AlternateLink, Type::MainLink, Type::AlternateLink,
                        Type::MainLink,  Type::AlternateLink, Type::GoalLink};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(rope.Links()[i]->nodeType, types[i]) << i;
    EXPECT_EQ(rope.Links()[i]->GetNode().position, Vec2(0, -32.f * i)) << i;
  }
  // The sign is not a copy: the last link is the very node that was handed in, so moving the link
  // moves the sign.
  EXPECT_EQ(&rope.Links().back()->GetNode(), rope.goalNode.Get());
  // The alternate links over the main ones, the fixed end over them, the sign over all.
  std::vector<int> order;
  // Later siblings are drawn on top, so the order of the children, written as link indices, is the
  // drawing order from back to front.
  for (const auto& child : rope.ropeRoot->Children())
    for (int i = 0; i < 7; ++i)
      if (&rope.Links()[i]->GetNode() == child.get()) order.push_back(i);
  EXPECT_EQ(order, (std::vector{2, 4, 1, 3, 5, 0, 6}));
}

TEST_F(CurtainRopeTest, APushSwingsTheSignAndTheLinksKeepTheirDistance) {
  // Three ropes alike, so that the pushed one and the one given an empty push can each be compared
  // with one left alone.
  CurtainChainCtrl &pushed = Hang(), &still = Hang(), &zero = Hang();
  zero.ApplyForce({});
  EXPECT_EQ(zero.PendingForce(), Vec2());
  pushed.ApplyForce({3, 4});
  // Only the direction of a push counts. (3, 4) has length 5, so it becomes (0.6, 0.8), and at a
  // strength of 100 that is (60, 80).
  EXPECT_NEAR(glm::distance(pushed.PendingForce(), Vec2(60, 80)), 0, 0.001);
  for (CurtainChainCtrl* rope : {&pushed, &still, &zero}) Steps(*rope, 60);
  // Exact equality also rules out a division by a zero length, since positions that are not
  // numbers never compare equal.
  EXPECT_EQ(Positions(zero), Positions(still));  // A push without a direction is none.
  EXPECT_EQ(pushed.PendingForce(), Vec2());      // Spent in one step.
  EXPECT_NE(Positions(pushed), Positions(still));
  const std::vector<Vec2> links = Positions(pushed);
  EXPECT_NEAR(glm::length(links.front()), 0, 1);  // Held at the anchor.
  // The links settle by approximation, so half a unit of stretch is allowed on the distance of 32.
  for (std::size_t i = 1; i < links.size(); ++i) EXPECT_NEAR(glm::distance(links[i - 1], links[i]), 32, 0.5) << i;
  const float tilt = pushed.goalNode->rotation;
  EXPECT_LE(std::abs(tilt), 70);
}

TEST_F(CurtainRopeTest, ABrokenRopeFallsAndDragsItsSignDown) {
  CurtainChainCtrl& rope = Hang();
  // A few steps first, so that the fall is measured from a rope already in motion and not from its
  // starting layout.
  Steps(rope, 5);
  const std::vector<Vec2> before = Positions(rope);
  const float turned = rope.Links()[3]->GetNode().rotation;
  rope.BreakChain();
  Steps(rope, 20);
  const std::vector<Vec2> after = Positions(rope);
  // Breaking frees the top end as well: the first link, held at the anchor until now, must fall
  // along with the sign.
  EXPECT_LT(after.front().y, before.front().y - 50);
  EXPECT_LT(after.back().y, before.back().y - 50);
  EXPECT_EQ(rope.Links()[3]->GetNode().rotation, turned);  // A broken rope's links no longer turn.

  // Once released, the sign belongs to whoever moves it next. Further steps of the rope must leave
  // its position alone, or the two would fight over it.
  rope.ReleaseGoal();
  const Vec2 sign = rope.goalNode->position;
  Steps(rope, 10);
  EXPECT_EQ(rope.goalNode->position, sign);
  rope.CleanUp();
  EXPECT_FALSE(rope.ropeRoot->IsActiveSelf());
  EXPECT_FALSE(rope.IsReady());
}

// A curtain tile of the layered engine opens by itself, with no rows to uncover and nobody to tell.
TEST_F(CurtainRopeTest, ACurtainTileOpensByItself) {
  int breaks = 0;
  // Subscribed before the tile exists, so a break announced early would be counted too.
  CurtainEvents::Get().CurtainBreakAnimComplete.Subscribe(Root(), [&breaks] { ++breaks; });
  // The parts are assigned while the node is being built, before Init uses them. No curtain is
  // attached, only a sign, a body and a config.
  auto& opening = Instantiate<CurtainAnimationCtrl>(Root(), [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Tile").Place({}, {256, 256});
    auto& animation = node.Add<CurtainAnimationCtrl>();
    animation.autoStart = true;
    animation.goalRect = node.AddChild("Sign").Place({0, 60}, {100, 100});
    animation.body = node.AddChild("Body").Stretch();
    animation.animationConfig = std::make_shared<CurtainAnimationConfigDataModel>();
    return node;
  });
  opening.Init({256, 256}, Root());
  RunSeconds(3);
  EXPECT_TRUE(opening.HasAnimated());
  // The end is announced exactly once, even though the run goes on for three seconds.
  EXPECT_EQ(breaks, 1);
  EXPECT_FALSE(opening.body->IsActiveSelf());
}

// The board's own curtains, with the views that the game gives them.
struct CurtainViews : BoardTest {
  CurtainViews() { spawner = Scenes::Get().Find<CurtainSpawnCtrl>(); }
  // Plain blocks elsewhere, but for the last column, so that no line is full.
  void Load(const std::map<int, std::string>& cells) {
    // Map entries are written last and so win over both the plain blocks and the empty last
    // column.
    std::vector<std::string> codes(kBoardCells, "aa");
    for (int row = 0; row < kBoardSize; ++row) codes[row * kBoardSize + 7] = "";
    for (const auto& [index, code] : cells) codes[index] = code;
    HandleStringGridDataCmd::Execute(codes, *engine, true);
    // Gives the freshly built views a frame before a test reads them.
    RunFrames(1);
  }
  CurtainCtrl& Curtain(char group) const { return *spawner->Curtains().at(group); }
  std::string Sign(char group) const { return Curtain(group).GoalCtrl->goalText->text; }
  // Routes that many blocks of that colour, and lands them on their signs.
  void Deliver(int count, int colour) {
    const std::vector<Cell> cells(count, Cell{0, 0, colour});
    Tile(0, 0).SetCellValue(colour);
    // A reference to a running counter, so it can be read after the clear has raised its events.
    const int& routed = Count(CurtainEvents::Get().CurtainBlockCollected);
    // Notes the receiving curtain of each block in routing order. LandNext takes them from the
    // front, so blocks land in the order they were routed.
    CurtainEvents::Get().CurtainBlockCollected.Subscribe(
        *grid, [this](const CurtainBlockIndicatorDto&, CurtainCtrl& curtain) { landing.emplace_back(curtain); });
    spawner->gridManager->OnCellsCleared(cells, ShapeColor::Open);
    ASSERT_EQ(routed, count);
    // Removes the recorder, as a second Deliver would otherwise note each block twice.
    CurtainEvents::Get().CurtainBlockCollected.Unsubscribe(*grid);
  }
  void LandNext(Vec2 velocity = {0, 100}) {
    ASSERT_FALSE(landing.empty());
    const Handle<CurtainCtrl> curtain = landing.front();
    landing.pop_front();
    // Landing a block ends one wait for curtains, so one is registered first, as a block in flight
    // would have done.
    DynamicGridElementState::RegisterUpdatingDynamicGridElement(
        DynamicGridElements::DynamicGridElement_Mechanic_Curtains);
    LandCurtainBlock(curtain, velocity);
  }
  float SignHeight(char group) const {
    const Node& container = *spawner->curtainContainer;
    // Measured in the curtain container's space, so heights taken at different moments can be
    // compared whatever the sign's parent is.
    return container.WorldToLocal(Curtain(group).GoalCtrl->goalRect->WorldPosition()).y;
  }

  Handle<CurtainSpawnCtrl> spawner;
  std::deque<Handle<CurtainCtrl>> landing;
};

TEST_F(CurtainViews, ASecondSignOfAColourCountsDownUntilItsOwnFirstBlockLands) {
  Load({{58, "na2c"}, {59, "nb3c"}, {60, "nc1"}});
  // Curtains a and b share a colour, so b shows the blocks needed up to and including its own: 2 +
  // 3 = 5. Curtain c names no colour and counts alone.
  EXPECT_EQ(std::tuple(Sign('a'), Sign('b'), Sign('c')), std::tuple("2", "5", "1"));
  // Two of the three blocks fill a and the third goes to b.
  Deliver(3, 3);
  LandNext();
  // A block for a lowers b's sign too, since b's number includes a's share.
  EXPECT_EQ(std::tuple(Sign('a'), Sign('b'), Sign('c')), std::tuple("1", "4", "1"));
  LandNext();
  EXPECT_EQ(std::tuple(Sign('a'), Sign('b')), std::tuple("0", "3"));
  // This one is b's own. Its sign has gone from 5 by a's two blocks and this one to 2, which is
  // what b itself still needs.
  LandNext();
  EXPECT_EQ(std::tuple(Sign('a'), Sign('b')), std::tuple("0", "2"));
}

TEST_F(CurtainViews, ACurtainRisesOnlyAsItsSignFallsAndUncoversItsRowsFromTheBottom) {
  // Rows 6 and 7, columns 0 to 2: one curtain three cells wide and two high.
  Load({{48, "na1"}, {49, "na1"}, {50, "na1"}, {56, "na1"}, {57, "na1"}, {58, "na1"}});
  CurtainCtrl& curtain = Curtain('a');
  std::vector<std::pair<int, float>> revealed;  // Each row, and how far the sign had fallen by then.
  CurtainEvents::Get().CurtainRowCleared.Subscribe(
      *grid, [&](CurtainCtrl&, int row) { revealed.emplace_back(row, SignHeight('a')); });
  const int& breaks = Count(CurtainEvents::Get().CurtainBreakAnimComplete);
  Deliver(1, 2);
  RunSeconds(0.5);
  EXPECT_TRUE(revealed.empty());  // The rope holds the sign until the block has landed.

  const float start = SignHeight('a');
  // Where the sign's fall ends for the cloth: 32 above the lower edge, which lies half of the 256
  // height below the centre.
  const float target = spawner->curtainContainer->WorldToLocal(curtain.GetNode().WorldPosition()).y - 128 + 32;
  LandNext();
  EXPECT_TRUE(DynamicGridElementState::DynamicGridElementsUpdating());
  // One frame is enough for the bottom row, which is uncovered as soon as the sign starts to fall.
  // Row 6 must still be covered then.
  RunFrames(1);
  ASSERT_EQ(revealed.size(), 1u);
  EXPECT_EQ(revealed[0].first, 7);
  EXPECT_TRUE(Tile(6, 0).IsCoveredByCurtain);
  EXPECT_FALSE(Tile(7, 0).IsCoveredByCurtain);
  // Advances a frame at a time to catch the moment of the second row. The limit of 120 frames
  // makes a curtain that stalls fail here and not loop forever.
  for (int frame = 0; frame < 120 && revealed.size() < 2; ++frame) RunFrames(1);
  ASSERT_EQ(revealed.size(), 2u);
  EXPECT_EQ(revealed[1].first, 6);
  // The share of the way fallen, 0 at the start and 1 at the target. With two rows, the upper one
  // may show only from one half on.
  EXPECT_GE((start - revealed[1].second) / (start - target), 0.5f);  // Half the cloth is up by then.

  for (int frame = 0; frame < 120 && breaks == 0; ++frame) RunFrames(1);
  EXPECT_EQ(breaks, 1);
  // The board is released when the cloth is up. It doesn't wait for the bounce and the fall that
  // follow.
  EXPECT_FALSE(DynamicGridElementState::DynamicGridElementsUpdating());
  const CurtainAnimationCtrl& opening = *curtain.AnimationCtrl;
  // The burst sizes are fitted to this curtain of three cells by two, so another size in the codes
  // above would need other numbers here.
  EXPECT_EQ(opening.clothParticles->settings.bursts.at(0).count, 3);
  EXPECT_EQ(opening.pieceParticles->settings.bursts.at(0).count, 18);
  EXPECT_EQ(opening.moteParticles->settings.bursts.at(0).count, 18);
  EXPECT_FALSE(opening.body->IsActiveSelf());

  RunSeconds(2);  // The bounce, the fall off the screen and the frame's break.
  EXPECT_FALSE(opening.frame->IsActiveSelf());
  EXPECT_EQ(opening.frameParticles->settings.bursts.at(0).count, 36);
  EXPECT_FALSE(curtain.ChainCtrl->IsReady());
  EXPECT_LT(SignHeight('a'), -900);
  EXPECT_EQ(breaks, 1);
}

TEST_F(CurtainViews, ABoardLoadedAfreshKeepsNothingOfItsLastCurtains) {
  // Two curtains of other shapes and letters, so that a rope or an effect left behind would raise
  // the counts below.
  Load({{48, "na1"}, {56, "na1"}, {60, "nb1"}});
  Load({{40, "nc1"}, {48, "nc1"}, {56, "nc1"}});
  RunFrames(1);
  ASSERT_EQ(spawner->Curtains().size(), 1u);
  // Hidden nodes are searched as well, so old links that were only switched off would still be
  // found. Three rows are 384 high, and 192 / 32 - 1 gives 5 links.
  EXPECT_EQ(Root().FindAll<CurtainChainNode>(Search::IncludeInactive).size(), 5u);  // Three rows high.
  EXPECT_EQ(Root().FindAll<CurtainRaisingVfxCtrl>(Search::IncludeInactive).size(), 1u);
}

// With nothing to show the rise, it is over at once, and nothing waits for it.
TEST_F(CurtainViews, ACurtainWithoutASignRisesAtOnce) {
  Load({{48, "na1"}, {56, "na1"}});
  CurtainCtrl& curtain = Curtain('a');
  // An empty handle takes away the falling sign that otherwise times the uncovering of the rows.
  curtain.AnimationCtrl->goalRect = {};
  const int& revealed = Count(CurtainEvents::Get().CurtainRowCleared);
  Deliver(1, 2);
  LandNext();
  // Both rows are uncovered inside the landing call itself, as no frame runs between it and this
  // check.
  EXPECT_EQ(revealed, 2);
  EXPECT_FALSE(Tile(6, 0).IsCoveredByCurtain);
  EXPECT_FALSE(DynamicGridElementState::DynamicGridElementsUpdating());
  EXPECT_FALSE(curtain.ChainCtrl->IsReady());
}

// In a journey, each routed block flies to its sign and counts there; one that has no indicator to fly, or whose
// indicator is taken back on the way, counts at once.
struct CurtainBlockFlights : MechanicsTest {
  CurtainBlockFlights() {
    PlayLevel({JourneyTest::Goal("score", 1000)});
    if (!UiManager::Instance()) Root().AddChild("Ui").Add<UiManager>();
    UiManager::Instance()->GridCtrl = grid;
    spawner = Root().AddChild("Spawner").Add<GameMechanicIndicatorSpawnCtrl>();
    // One curtain over two cells in the bottom row, which needs nine blocks of any colour. Both
    // cells carry the same goal, and it counts once.
    codes[56] = codes[57] = "na9";
  }
  void UsePool() {
    Node& pools = Root().AddChild("Pools");
    auto& pool = pools.Add<IndicatorPoolCtrl>();
    pool.indicatorTypes = IndicatorType::CurtainBlock;
    pool.PoolContainer = pools;
    pool.poolItemTemplate = [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Block").Place({}, {128, 128});
      // The item stays active for 4 seconds, far longer than its flight, so landing and going back
      // to the pool are separate events.
      node.Add<PoolItemCtrl>().DisableAfter = 4;
      auto& mover = node.Add<LevelGoalArcMoveCtrl>();
      // A fixed duration keeps the landing time independent of the distance between the cell and
      // the sign.
      mover.arcMoveData = {.Duration = 0.5f, .UseSpeedInsteadOfDuration = false};
      node.Add<CurtainBlockProgressIndicatorCtrl>().arcMoveCtrl = mover;
      return node;
    };
    spawner->indicatorPools = {pool};
  }
  void Load() {
    HandleStringGridDataCmd::Execute(codes, *engine, true);
    RunFrames(2);
  }
  void Route(int blocks) {
    Tile(0, 0).SetCellValue(2);
    // The same cell is listed once for each block, and every entry is routed as a block of its
    // own.
    Scenes::Get().Find<CurtainSpawnCtrl>()->gridManager->OnCellsCleared(std::vector<Cell>(blocks, Cell{0, 0, 2}),
                                                                        ShapeColor::Open);
  }
  CurtainCtrl& Curtain() const { return *Scenes::Get().Find<CurtainSpawnCtrl>()->Curtains().at('a'); }
  static bool Waiting() {
    return DynamicGridElementState::SpecificDynamicElementsUpdating(
        {std::string(DynamicGridElements::DynamicGridElement_Mechanic_Curtains.Key)});
  }

  std::vector<std::string> codes = std::vector<std::string>(kBoardCells);
  Handle<GameMechanicIndicatorSpawnCtrl> spawner;
};

TEST_F(CurtainBlockFlights, WithoutAPoolABlockCountsAtOnce) {
  Load();
  Route(2);
  // Both blocks have counted within the call: 9 - 2 = 7.
  EXPECT_EQ(Curtain().GoalTextValue(), 7);
  EXPECT_EQ(Curtain().GoalCtrl->goalText->text, "7");
  EXPECT_FALSE(Waiting());
}

TEST_F(CurtainBlockFlights, ABlockCountsWhenItLandsOrIsTakenBackOnTheWay) {
  UsePool();
  Load();
  Route(1);
  EXPECT_TRUE(Waiting());
  RunSeconds(0.5);  // Off after 0.1 s, on its way after another 0.2 s.
  EXPECT_EQ(Curtain().GoalTextValue(), 9);
  // The flight starts at 0.3 s and takes 0.5 s, so the block lands at about 0.8 s: still 9 at 0.5
  // s, and 8 at 1 s.
  RunSeconds(0.5);
  EXPECT_EQ(Curtain().GoalTextValue(), 8);
  EXPECT_FALSE(Waiting());

  Route(1);
  // The second block has been on its way since 0.3 s, so this catches it in the air.
  RunSeconds(0.4);
  const auto blocks = Root().FindAll<CurtainBlockProgressIndicatorCtrl>();
  ASSERT_EQ(blocks.size(), 2u);  // The first has landed and waits for its pool's timer.
  blocks.back()->GetNode().SetActive(false);
  // Switching the node off lands the block at once, with no frame in between, so the count is not
  // lost and the board isn't left waiting.
  EXPECT_EQ(Curtain().GoalTextValue(), 7);
  EXPECT_FALSE(Waiting());
}

}  // namespace
}  // namespace Testing
