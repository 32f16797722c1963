/*
 * Checks the order in which components get their hooks as scenes load, nodes switch on and off and
 * objects are destroyed, and how nodes are placed and reparented. Probe appends each hook it
 * receives to a string owned by the fixture, and a test compares that string with the whole
 * sequence it expects, so an extra, missing or misplaced call fails.
 */
#include "engine/di/lifetime_scope.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

struct Probe : Component {
  Probe(std::string& calls, std::string name, int order = 0) : calls(calls), name(std::move(name)), order(order) {}

  void Note(std::string_view hook) { calls += fmt::format("{}.{} ", name, hook); }
  int ExecutionOrder() const override { return order; }
  void Inject(Container&) override { Note("inject"); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override {
    Note("enable");
    // Subscribes anew at each enabling. Were the listening not ended on disable, one Raise after
    // enabling again would be noted twice.
    Listen(this, ping, [this] { Note("ping"); });
  }
  void OnStart() override { Note("start"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

  std::string& calls;
  std::string name;
  int order;
  Event<> ping;
};

struct SceneTest : AppTest {
  // The app goes first because probes still alive note their last hooks in `calls`, which as a
  // member of this class is destroyed before the base class's members.
  ~SceneTest() override { app.reset(); }
  // Empties the record as it returns it, so each expectation covers only what happened since the
  // last call.
  std::string Calls() { return std::exchange(calls, {}); }
  std::string calls;
};

TEST_F(SceneTest, AnOldSceneIsGoneBeforeTheNextIsCreatedAndAllIsCreatedBeforeAnyStarts) {
  LoadScene([&](Node& root) { root.AddChild("Old").Add<Probe>(calls, "old"); });
  Calls();
  LoadScene([&](Node& root) {
    root.AddChild("B").Add<Probe>(calls, "b");
    root.AddChild("A").Add<Probe>(calls, "a", -1);
    root.AddChild("Hidden").SetActive(false).Add<Probe>(calls, "hidden");
    root.AddChild("Scope").Add<LifetimeScope>();
  });
  // Order -1 puts a before b although b was added first. Each is injected, created and enabled in
  // one go, but starts wait until both are done; the inactive node's probe gets no hook.
  EXPECT_EQ(Calls(), "old.disable old.destroy a.inject a.create a.enable b.inject b.create b.enable a.start b.start ");

  Root().FindNode("Hidden")->SetActive(true);
  EXPECT_EQ(Calls(), "hidden.inject hidden.create hidden.enable ");
}

TEST_F(SceneTest, InstantiateSetsFieldsBeforeHooksAndListeningEndsOnDisable) {
  Probe& probe = Instantiate<Probe>(Root(), [&](Node& parent) -> Node& {
    Node& node = parent.AddChild("Probe");
    // The name changes after Add, so hooks run before the builder returned would be noted as
    // "unset".
    node.Add<Probe>(calls, "unset").name = "p";
    return node;
  });
  probe.SetEnabled(false);
  probe.ping.Raise();
  probe.SetEnabled(true);
  probe.ping.Raise();
  EXPECT_EQ(Calls(), "p.create p.enable p.disable p.enable p.ping ");
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameAndKeptNodesSurviveLoads) {
  const Handle parent = Root().AddChild("Parent");
  const Handle child = parent->AddChild("Child"), kept = parent->AddChild("Kept");
  kept->KeepAcrossScenes();
  parent->Destroy();
  // The child is destroyed both by itself and through its parent in one frame, and its handle
  // stays valid until that frame ends.
  child->Destroy();
  EXPECT_TRUE(child);
  RunFrames();
  EXPECT_FALSE(child);
  LoadScene([](Node&) {});
  EXPECT_TRUE(kept);
}

TEST_F(SceneTest, AnExceptionInOneComponentLeavesTheOthersRunning) {
  struct Ticker : Component {
    void Update() override {
      // Counts before it throws, so the failing update is included: two tickers over three frames
      // make 6, with one fault each.
      if (++updates == 1) throw std::runtime_error("broken");
    }
    int updates = 0;
  };
  Ticker &first = Root().Add<Ticker>(), &second = Root().Add<Ticker>();
  RunFrames(3);
  EXPECT_EQ(first.updates + second.updates, 6);
  expectedFaults = 2;
}

TEST_F(SceneTest, AnchorsPivotsAndReparenting) {
  Node& panel = Root().AddChild("Panel").Stretch({40, 60});
  Node& corner = panel.AddChild("Corner").Place(Anchor::TopRight, {-10, -20}, {100, 50});
  corner.pivot = Anchor::TopRight;
  // The panel's top right corner is (1080 - 40, 1920 - 60) = (1040, 1860). The offset moves it to
  // (1030, 1840), and the pivot there makes the box reach 100 left and 50 down.
  const Rect expected{{930, 1790}, {1030, 1840}};
  EXPECT_EQ(corner.WorldRect(), expected);

  Node& other = Root().AddChild("Other").Place({100, 100}, {10, 10});
  other.scale = {2, 4};
  corner.SetParent(other, Node::Keep::WorldPlace);
  EXPECT_EQ(corner.WorldRect(), expected);
  // The corner is now a child of `other`, so this would close a loop.
  EXPECT_THROW(other.SetParent(corner), std::logic_error);

  other.SetSiblingIndex(0);
  EXPECT_EQ(panel.SiblingIndex(), 1);
}

}  // namespace
}  // namespace Testing
