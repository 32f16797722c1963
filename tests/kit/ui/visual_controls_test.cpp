/*
 * Tests of controls whose looks are driven by named visual states, and of the containers that
 * initialise, tick and enable them. Controls are built under one screen node; precaching then
 * sorts them into the container's lists, and an updater on that node moves them along as frames
 * pass. Some tests leave the updater out and tick the container or screen by hand, which gives
 * them exact control over each step. What happened is mostly collected as text in one shared
 * string, so both the order and the number of callbacks are checked.
 */
#include "kit/ui/visual_controls.h"

#include "kit/ui/debug_window.h"
#include "kit/ui/loader.h"
#include "kit/ui/ui_state.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

namespace Ui = Corvane::Ui;

// Makes a control in the middle of the screen with three independent state groups: size for
// pressing, opacity for being interactive, and a plain on/off pair. The states are tied to the
// control by their ids, so the strings in the groups and in the transitions must match.
template <class T>
T& AddControl(Node& parent, std::string name) {
  Node& node = parent.AddChild(std::move(name)).Place({}, {200, 200});
  node.Add<Ui::VisualObject>()
      .AddGroup({{"Up"}, {"Down", Clip().Scale("", 0.5f)}})
      .AddGroup({{"Live"}, {"Dim", Clip().Alpha("", 0.5f)}})
      .AddGroup({{"Off"}, {"On"}});
  T& control = node.Add<T>();
  control.up.CrossFade("Up", 0.1f);
  control.down.CrossFade("Down", 0.1f);
  control.interactive.CrossFade("Live");
  control.noninteractive.CrossFade("Dim");
  // The on and off transitions are compiled only for a toggle, so other control types need not
  // have them.
  if constexpr (std::is_same_v<T, Ui::Toggle>) {
    control.on.CrossFade("On");
    control.off.CrossFade("Off");
  }
  return control;
}

// Start has to come after the whole tree is built, since precaching collects the components it
// finds at that moment. Tests that need other lists or exact ticks do without it.
struct VisualControlsTest : AppTest {
  void Start() {
    Ui::PrecacheUtility::Precache(container);
    node.Add<Ui::VisualObjectUpdater>();
    RunFrames();
  }

  // The order of these two matters: members are initialised as declared, and the container is
  // added to the node.
  Node& node = Root().AddChild("Screen");
  Ui::Container& container = node.Add<Ui::Container>();
  std::string calls;
};

TEST_F(VisualControlsTest, AButtonUnderThePointerShrinksClicksAndOpensItsTooltip) {
  auto& button = AddControl<Ui::Button>(node, "Button");
  button.Clicked.Subscribe(node, [&] { calls += "click"; });
  Node& tip = node.AddChild("Tip");
  // The first state of the group is the one it starts in, so the tip begins inactive.
  tip.Add<Ui::VisualObject>().AddGroup({{"Closed", Clip().Active("", false)}, {"Open"}});
  auto& tooltip = tip.Add<Ui::Tooltip>();
  tooltip.button = button;
  tooltip.opened.CrossFade("Open", 0);
  tooltip.closed.CrossFade("Closed", 0);
  Start();

  Input::Get().QueuePointerDown(kScreenSize / 2.f);
  // The press fades over 0.1 s, so after 0.2 s the button has reached its full half size.
  RunSeconds(0.2);
  EXPECT_EQ(button.GetNode().scale, Vec2(0.5f));
  // Holding the button down does not open the tip; that takes the click, which comes with the
  // release.
  EXPECT_FALSE(tip.IsActive());
  Input::Get().QueuePointerUp(kScreenSize / 2.f);
  RunSeconds(1.9);
  EXPECT_EQ(button.GetNode().scale, Vec2(1));
  EXPECT_TRUE(tip.IsActive());

  button.SetInteractive(false, true);
  // A click on a button that is not interactive is dropped, so "click" stays recorded once.
  // Disabling the button has also closed its tip.
  button.Click();
  RunSeconds(0.2);
  EXPECT_FALSE(tip.IsActive());
  EXPECT_EQ(calls, "click");
}

TEST_F(VisualControlsTest, AContainerReportsOnlyItsLatestChangeOnceAllBelowItHave) {
  AddControl<Ui::Button>(node, "Quick");
  Node& inner = node.AddChild("Inner");
  inner.Add<Ui::Container>();
  auto& slow = AddControl<Ui::Button>(inner, "Slow");
  // The wait is added behind the fade to "Dim", so this button needs more than a second to finish
  // while the other one is quick.
  slow.noninteractive.Wait("Dim", 1);
  Start();
  // The slow button belongs to the nested container; the outer one knows it only through that
  // container.
  EXPECT_FALSE(container.ContainsChild(slow));
  container.SetInteractiveStart.Subscribe(node, [&](auto&, bool on) { calls += on ? "start-on " : "start-off "; });
  container.SetInteractiveComplete.Subscribe(node, [&](auto&, bool on) { calls += on ? "on" : "off"; });

  // Both changes are made before any frame runs. The first is overtaken, so neither its start nor
  // its completion is ever reported.
  container.SetInteractive(true, false);
  container.SetInteractive(false, false);
  // The quick button has long finished, but the outer container holds its report back until the
  // slow one, a level further down, is done as well.
  RunSeconds(1);
  EXPECT_EQ(calls, "start-off ");
  RunSeconds(0.5);
  EXPECT_EQ(calls, "start-off off");
}

// The lists may be changed from inside a tick. In the first pass b still runs although a has just
// removed it, and c does not run yet; the second pass runs c alone, which gives "bc".
TEST_F(VisualControlsTest, ChildrenAddedOrRemovedDuringATickCountFromTheNext) {
  struct Ticker : Ui::VisualComponent {
    void Tick(float) override { onTick(); }
    std::function<void()> onTick;
  };
  auto &a = node.Add<Ticker>(), &b = node.Add<Ticker>(), &c = node.Add<Ticker>();
  a.onTick = [&] {
    container.RemoveChild(a);
    container.RemoveChild(b);
    container.AddChild(c);
  };
  b.onTick = [&] { calls += "b"; };
  c.onTick = [&] { calls += "c"; };
  container.AddChild(a);
  container.AddChild(b);
  container.Tick(0);
  container.Tick(0);
  EXPECT_EQ(calls, "bc");
}

TEST_F(VisualControlsTest, AToggleGroupCorrectsTooManyAndTooFew) {
  using enum Ui::ToggleGroup::CorrectionMode;
  // Each case gives the least and most toggles allowed, which one gives way, the clicks, and what
  // stays on. With at most two, clicking A, B, C drops A as the oldest or B as the latest before
  // C. With exactly one, the second click on C would leave none on, so C is put back.
  for (const auto& [min, max, mode, clicks, on] :
       {std::tuple{0, 2, Oldest, "ABC", "BC"}, {0, 2, MostRecent, "ABC", "AC"}, {1, 1, Oldest, "ABCC", "C"}}) {
    Node& row = node.AddChild("Row");
    // The toggles are added to the container directly, because no precaching happens here to find
    // them.
    for (const char* name : {"A", "B", "C"}) container.AddChild(AddControl<Ui::Toggle>(row, name));
    auto& group = row.Add<Ui::ToggleGroup>(min, max);
    group.correctionMode = mode;
    group.Initialize();
    for (const char name : std::string_view(clicks)) {
      row.Child(name - 'A').Get<Ui::Toggle>()->Click();
      // A tick after each click lets it take effect before the next one is made.
      container.Tick(1);
    }
    // The recording string is only borrowed here, to join the names of the toggles that are on.
    calls.clear();
    for (const auto& toggle : row.FindAll<Ui::Toggle>()) calls += toggle->IsOn ? toggle->GetNode().name : "";
    EXPECT_EQ(calls, on);
  }
}

TEST_F(VisualControlsTest, PrecachingLeavesToANestedContainerWhatLiesBelowIt) {
  auto& quick = node.AddChild("Quick").Add<Ui::Button>();
  Node& nestedNode = node.AddChild("Nested");
  auto& nested = nestedNode.Add<Ui::Container>();
  auto& beside = nestedNode.Add<Ui::VisualComponent>();
  auto& deep = nestedNode.AddChild("Deep").Add<Ui::Button>();
  auto& inner = quick.GetNode().AddChild("Inner").Add<Ui::Button>();
  // Builds the expected list in the order given, as the comparisons below check order as well as
  // content.
  const auto handles = [](std::initializer_list<Ui::VisualComponent*> components) {
    Ui::Container::Children list;
    for (auto* component : components) list.emplace_back(*component);
    return list;
  };
  std::vector<std::string> precached;
  const auto report = [&](Ui::Container& changed) { precached.push_back(changed.GetNode().name); };

  Ui::PrecacheUtility::Precache(container, report);
  // The outer container takes the nested one and what sits on the same node, but nothing from the
  // nodes beneath it.
  EXPECT_EQ(container.tickables, handles({&quick, &inner, &nested, &beside}));
  // The plain component is missing here, as it has nothing to enable or disable.
  EXPECT_EQ(container.interactives, handles({&quick, &inner, &nested}));
  EXPECT_EQ(nested.initialisables, handles({&beside, &deep}));
  // The inner container is reported before the outer one that holds it.
  EXPECT_THAT(precached, testing::ElementsAre("Nested", "Screen"));

  // The reversed list holds the same components, so the second run must count it as unchanged and
  // report nothing more.
  std::ranges::reverse(container.initialisables);
  Ui::PrecacheUtility::Precache(container, report);
  EXPECT_EQ(precached.size(), 2u) << "Another order is no change";

  const auto topmost = Ui::PrecacheUtility::GetTopmostComponents<Ui::Button>(false, {Handle(node)});
  EXPECT_THAT(topmost, testing::ElementsAre(Handle(quick), Handle(deep))) << "and not the quick button's inner one";
}

TEST_F(VisualControlsTest, TheLoaderInitialisesAScreenThatThenOpens) {
  const Template build = [](Node& parent) -> Node& {
    Node& popup = parent.AddChild("Popup");
    popup.Add<Ui::VisualObject>().AddGroup({{"Closed"}, {"Open"}});
    popup.Add<Ui::Screen>().opened.CrossFade("Open");
    return popup;
  };
  // No frame runs in this test, so the callback ticks the screen itself. A tick of no length is
  // enough to finish the opening.
  const auto open = [&](Ui::Screen* screen) {
    screen->OpenComplete.Subscribe(node, [&] { calls += "open"; });
    screen->Open(true);
    screen->Tick(0);
  };
  Ui::Loader::Load<Ui::Screen>(build, node, open, true);
  EXPECT_EQ(calls, "open");
  // A name that leads to no template throws straight from the call.
  EXPECT_THROW(Ui::Loader::Load<Ui::Screen>("nowhere", node, open, true), std::out_of_range);
}

TEST_F(VisualControlsTest, AStateSwitchThatIsOvertakenSkipsItsClipsButCallsBack) {
  Node &x = node.AddChild("X"), &y = node.AddChild("Y");
  auto& player = node.Add<ClipPlayer>();
  Ui::UIState<char> state;
  state.keys = {'A', 'B', 'C'};
  state.values = {{{x}, {}, Clip("OutA").Rotation("X", {{0, 0}, {0.4f, 9}})}, {{y}, Clip("InB").Rotation("Y", 9)}, {}};
  // Without a player the state is applied at once: the objects of A are switched on and those of B
  // off.
  state.SetState('A');
  EXPECT_TRUE(x.IsActive() && !y.IsActive());
  // All three requests come before any time passes. B is overtaken by C while A is still on its
  // way out, and asking for C a second time adds no callback.
  for (const char key : {'B', 'C', 'C'}) state.SetState(key, &player, [&, key] { calls += key; });
  RunSeconds(0.9);
  EXPECT_EQ(calls, "C");
  RunSeconds(0.2);
  EXPECT_EQ(calls, "CB");
  // The clip that leads out of A has run to its end, while the one that leads into B was skipped
  // because B was no longer wanted.
  EXPECT_EQ(x.rotation, 9);
  EXPECT_EQ(y.rotation, 0);
}

TEST_F(VisualControlsTest, AScaledDebugRegionClipsBelowTheTabsAndZoomsAboutItsCorner) {
  auto& gui = Ui::VozazozodeGUI::Get();
  gui.BeginScaledRegion({{0, 0}, {400, 300}}, 2);
  // At a scale of 2 the 400 by 300 region covers 200 by 150 unscaled units, moved down by 21: from
  // 21 to 171.
  EXPECT_EQ(gui.clip, (Rect{{0, 21}, {200, 171}}));
  // The zoom is about the corner (0, 21), so y is 21 + (31 - 21) * 2 = 41 and x is 10 * 2 = 20.
  EXPECT_EQ(gui.matrix * Vec2(10, 31), Vec2(20, 41));
}

}  // namespace
}  // namespace Testing
