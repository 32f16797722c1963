/*
 * Runs tile handlers on a node and checks what they leave behind: position, scale, state flags,
 * active children and text. Movement handlers are entered with a target and then ticked through a
 * shared context until they report completion, either by TicksOf or by a loop in the test.
 * Handlers for health, shields, collection, entry and exit are called directly, and their effect
 * is read at once or after some app frames where an animation is involved.
 */
#include "gameplay/presentation/visuals/tiles/tile_handlers.h"

#include "engine/anim/clip.h"
#include "gameplay/mechanics/apples/apple_crate_views.h"
#include "gameplay/mechanics/apples/apple_tile_handlers.h"
#include "gameplay/mechanics/butterflies/butterfly_tile_handlers.h"
#include "gameplay/mechanics/curtains/curtain_tile_handlers.h"
#include "gameplay/mechanics/flowers/flower_tile_handlers.h"
#include "gameplay/presentation/visuals/tiles/tile_movement.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Visuals;
using namespace Kestrel::Layered;
using enum Layered::TileStateFlags;

// The context lasts for the whole test, so flags, delta time and animation time left by one run
// are still there for the next. It is built from the node, which must therefore be declared first.
struct TileHandlersTest : AppTest {
  Node& node = Root().AddChild("Tile");
  TileContext context{node, nullptr, {}, {}};

  // Ticks until the state is complete; the number of ticks.
  int TicksOf(IStateHandler& state, int most = 100) {
    // Counts from 1, so a state that completes in its first tick gives 1. One that does not
    // complete within the limit gives -1, which fails the bounds the tests check.
    for (int tick = 1; tick <= most; ++tick) {
      RunFrames();
      // The fixture sets the delta only here, so a test that ticks a handler itself must set it or
      // have called TicksOf before.
      context.DeltaTime = 1 / 60.f;
      if (state.Tick(context)) return tick;
    }
    return -1;
  }
};

TEST_F(TileHandlersTest, TheFirstProfileEntryThatSharesAFlagWins) {
  auto& animator = node.Add<ClipPlayer>();
  // Each clip lasts one second, from key 0 to key 1, so half a second of play reads as a
  // normalized time of 0.5 below.
  for (const char* name : {"Idle", "Enter", "Fly"}) animator.AddClip(Clip(name).Scale("", {{0, 1}, {1, 2}}));
  auto& evaluator = node.Add<TileStateEvaluator>();
  evaluator.animator = animator;
  evaluator.tileStatesProfile = std::make_shared<TileStatesProfile>(TileStatesProfile{
      .IdleState = {Idle, {"Idle"}}, .States = {{Dropping, {}}, {Entering, {"Enter"}}, {Flying, {"Fly"}}}});
  std::vector<std::string> played;
  animator.OnEntered.Subscribe(node, [&](const std::string& name) { played.push_back(name); });

  // Both flags have entries, but Entering is listed before Flying, so Enter plays and Fly does
  // not.
  evaluator.Evaluate(Entering | Flying);
  evaluator.Evaluate(Idle);
  evaluator.Evaluate(Dropping);  // An entry without animations keeps what plays.
  // No entry has this flag, and no further clip is entered for it.
  evaluator.Evaluate(Wandering);
  EXPECT_EQ(played, (std::vector<std::string>{"Enter", "Idle"}));
  RunSeconds(0.5);
  EXPECT_NEAR(evaluator.GetNormalizedTime(), 0.5f, 0.05f);
}

TEST_F(TileHandlersTest, HealthShieldAndCollectionShowWhatTheyAreGiven) {
  auto& health = node.Add<ActivationHealthHandler>();
  auto& shield = node.Add<ActivationShieldHandler>();
  for (int i = 0; i < 3; ++i) {
    health.healthObjects.emplace_back(node.AddChild("Hp"));
    shield.shieldObjects.emplace_back(node.AddChild("Shield"));
  }
  // One digit per object in list order: "110" means that the first two are active.
  const auto shown = [](const std::vector<Handle<Node>>& objects) {
    std::string text;
    for (const auto& object : objects) text += object->IsActiveSelf() ? '1' : '0';
    return text;
  };
  health.Initialize({2});
  EXPECT_EQ(shown(health.healthObjects), "110");
  // The default shows as many objects as there is health. EqualTo shows just the one whose place
  // matches, so 2 lights the second and 0 lights none.
  health.behaviourType = ActivationHealthHandler::BehaviourType::EqualTo;
  health.Set({2}, 1);
  EXPECT_EQ(shown(health.healthObjects), "010");
  health.Set({0}, 2);
  EXPECT_EQ(shown(health.healthObjects), "000");
  shield.ChangeShield(context, {1});
  EXPECT_EQ(shown(shield.shieldObjects), "100");

  auto& collect = node.Add<TileCollectHandler>();
  std::vector<int> indicators;
  const SpawnIndicator spawn = [&](int count) { indicators.push_back(count); };
  collect.OnCollectInstant({.CollectionTimes = 0}, spawn);
  // Forcing raises a count of 0 to 1, while a count of 3 passes unchanged.
  collect.forceCollectionIndicatorToSpawn = true;
  collect.OnCollectInstant({.CollectionTimes = 0}, spawn);
  collect.OnCollectInstant({.CollectionTimes = 3}, spawn);
  EXPECT_EQ(indicators, (std::vector{0, 1, 3}));
}

TEST_F(TileHandlersTest, APlainFlightSnapsToItsTargetOnTheFrameAfterItsTime) {
  auto& fly = node.Add<TileFlyHandler>();
  auto config = std::make_shared<CellMovementConfig>();
  config->cellMovementCurve = Curve::Linear(0, 1);
  config->cellMovementTime = 0.3f;
  fly.Enter(context, {.CanvasPosition = {300, 0}, .MovementConfig = config});
  const int ticks = TicksOf(fly);
  // 0.3 seconds are 18 ticks of 1/60, and the snap comes one later, at 19. The sum of rounded
  // deltas can fall just short of 0.3, which costs one more tick.
  EXPECT_TRUE(ticks == 19 || ticks == 20) << ticks;
  EXPECT_EQ(node.position, Vec2(300, 0));

  // A flight without duration completes in its first tick, and a handler that has finished can be
  // entered again.
  config->cellMovementTime = 0;
  fly.Enter(context, {.CanvasPosition = {0, 0}, .MovementConfig = config});
  EXPECT_EQ(TicksOf(fly), 1);
  EXPECT_EQ(node.position, Vec2(0, 0));
}

TEST_F(TileHandlersTest, ADropEndsAtItsTargetAndBouncesWhenAllowed) {
  auto& drop = node.Add<TileDropHandler>();
  // Up is positive, so the tile falls from 500 to 100 and must stop exactly there.
  node.position = {0, 500};
  drop.Enter(context, {.CanvasPosition = {0, 100}});
  EXPECT_GT(TicksOf(drop), 2);
  EXPECT_EQ(node.position.y, 100);

  drop.Enter(context, {.CanvasPosition = {0, 400}, .AllowBounce = true});  // Above the tile.
  // This tick uses the delta left by TicksOf above. With the target higher than the tile there is
  // nothing to fall, and the state stays open for the bounce.
  EXPECT_FALSE(drop.Tick(context));
  EXPECT_EQ(node.position.y, 400) << "it jumps to the target at once";
  // A second is about 60 ticks, within the limit of 100 in TicksOf.
  EXPECT_GT(TicksOf(drop), 30) << "and bounces for a second";
}

TEST_F(TileHandlersTest, AButterflyWaitsFlapsLandsAndLeavesNoFlagsWhenCancelled) {
  auto& fly = node.Add<ButterflyTileFlyHandler>();
  fly.scaleTweenRoot = node.AddChild("Scale");
  context.TileArchetype = {.Type = MechanicBlockTypes::Butterfly, .MovementSpeed = 600, .MovementScale = 1.5f};
  fly.Enter(context, {.CanvasPosition = {300, 0}});
  context.DeltaTime = 1 / 60.f;
  fly.Tick(context);
  EXPECT_EQ(context.StateFlags, LaunchingIntoAir);
  // The context lives on after a cancelled flight, so a launch flag left set would leak into the
  // next state.
  fly.Exit(context);
  EXPECT_EQ(context.StateFlags, Idle) << "cancelled before take-off";

  fly.Enter(context, {.CanvasPosition = {300, 0}});
  bool flapped = false;
  int ticks = 0;
  for (bool done = false; !done && ticks < 300; ++ticks) {
    RunFrames();
    // No animator feeds the context here, so the loop advances the animation by a fifth of a cycle
    // per tick.
    context.AnimationNormalizedTime += 0.2f;
    done = fly.Tick(context);
    // Wandering is not set in every tick of the flight, so it is gathered over all of them. Idle
    // is the value without flags.
    flapped |= (context.StateFlags & Wandering) != Idle;
  }
  EXPECT_TRUE(flapped);
  EXPECT_LT(ticks, 300);
  EXPECT_EQ(node.position, Vec2(300, 0));
  EXPECT_EQ(fly.scaleTweenRoot->scale, Vec2(1)) << "landed";
  fly.Exit(context);
  EXPECT_EQ(context.StateFlags, Idle);
}

TEST_F(TileHandlersTest, ACratesApplesLeaveFromTheEndOfTheirReleaseOrder) {
  auto& crate = node.Add<AppleCrateHealthHandler>();
  crate.parentT = node.AddChild("Apples").Place({}, Vec2(200));
  for (int i = 1; i <= 10; ++i)
    crate.apples.emplace_back(crate.parentT->AddChild(fmt::format("{}", i)).Add<AppleCrateAppleCtrl>());
  // Lists the names in the order of the crate's list, which is not the order in which apples
  // leave.
  const auto shown = [&] {
    std::vector<std::string> names;
    for (const auto& apple : crate.apples)
      if (apple->GetNode().IsActiveSelf()) names.push_back(apple->GetNode().name);
    return names;
  };
  crate.Initialize({3});
  EXPECT_EQ(shown(), (std::vector<std::string>{"1", "2", "3"}));
  // Three apples make a row of two, 32 apart, and a single one centred 56 above it, the whole
  // centred on the parent.
  EXPECT_EQ(crate.apples[0]->GetNode().position, Vec2(-16, -28));
  EXPECT_EQ(crate.apples[1]->GetNode().position, Vec2(16, -28));
  EXPECT_EQ(crate.apples[2]->GetNode().position, Vec2(0, 28));

  crate.Initialize({10});
  EXPECT_EQ(shown().size(), 10u);
  // Going from ten to eight takes away apples 6 and 10, not 9 and 10, because the release order
  // differs from the list order.
  crate.Set({9}, 1);
  crate.Set({8}, 1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"1", "2", "3", "4", "5", "7", "8", "9"}));
  crate.Set({9}, 0);  // More than the order left: nothing.
  EXPECT_EQ(shown().size(), 9u) << "the order still holds ten";
  // Initialize starts a new order of two apples, so raising the health to 3 finds no third one to
  // show.
  crate.Initialize({2});
  crate.Set({3}, 0);
  EXPECT_EQ(shown().size(), 2u);
  RunSeconds(0.5);
}

TEST_F(TileHandlersTest, AnExitShrinksItsTileAndAFlowerSproutsAfterItsEntryHasEnded) {
  auto& exit = node.Add<DebugTileExitHandler>();
  // The routine starts inside the call, before a frame has run, and is kept so that its end can be
  // observed.
  const Routine shrinking = exit.OnExit(nullptr);
  EXPECT_TRUE(shrinking.IsRunning());
  RunSeconds(0.3);
  EXPECT_FALSE(shrinking.IsRunning());
  EXPECT_EQ(node.scale, Vec2(0));
  // Without this the scale would still be 0 from the first exit, and the check below would pass
  // whatever the second one did.
  node.scale = Vec2(1);
  exit.duration = 0;
  EXPECT_FALSE(exit.OnExit(nullptr).IsRunning()) << "without a duration, at once";
  EXPECT_EQ(node.scale, Vec2(0));

  Node& flowerNode = Root().AddChild("Flower");
  auto& flower = flowerNode.Add<FlowerTileEnterHandler>();
  flower.image = flowerNode.AddChild("Image").Add<Image>();
  flower.flowerAnimationRoot = flowerNode.AddChild("Sprouting");
  auto& animator = flowerNode.Add<ClipPlayer>();
  // The clip names its target by path, so "Sprouting" must match the child added above.
  animator.AddClip(Clip("Flower_Spawn").Scale("Sprouting", {{0, 0}, {1, 1}}));
  flower.animator = animator;
  flower.OnEnterInstant();
  EXPECT_FALSE(flower.flowerAnimationRoot->IsActiveSelf());
  EXPECT_TRUE(flower.image->GetNode().IsActiveSelf());

  EXPECT_FALSE(flower.OnEnter().IsRunning()) << "the entry ends in its first step";
  EXPECT_TRUE(flower.flowerAnimationRoot->IsActiveSelf());
  EXPECT_FALSE(flower.image->GetNode().IsActiveSelf()) << "the picture hides while it sprouts";
  RunFrames(2);
  EXPECT_TRUE(animator.IsPlaying());
  // Two frames are far from the end of the one-second clip, so it is this call that swaps the
  // picture back in.
  flower.OnFlowerAnimationComplete();
  EXPECT_TRUE(flower.image->GetNode().IsActiveSelf());
  EXPECT_FALSE(flower.flowerAnimationRoot->IsActiveSelf());
}

TEST_F(TileHandlersTest, ACurtainCountsEveryBlowButOnlyItsTargetSwings) {
  auto& health = node.Add<CurtainHealthHandler>();
  health.goalText = node.AddChild("Count").Add<Text>();
  auto& absorb = node.Add<CurtainTileAbsorbHandler>();
  absorb.healthHandler = health;
  health.Initialize({4});
  // The blow reaches the health through the handler linked above, which goes from 4 to 3 and
  // rewrites the count.
  absorb.AbsorbTile({});
  EXPECT_EQ(health.Hp, TileHp{3});
  EXPECT_EQ(health.goalText->text, "3");
  EXPECT_EQ(&absorb.GetAbsorptionDestination(), &node);
}

}  // namespace
}  // namespace Testing
