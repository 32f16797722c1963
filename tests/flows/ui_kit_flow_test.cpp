// The UI kit's screens, controls, states and sequences on the running game's lobby, tapped as a player would.
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/ui/ui_state.h"
#include "kit/ui/visual_controls.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

namespace Kit = Corvane::Ui;
using testing::Contains, testing::Not;

// A panel in the lobby: a kit screen whose content holds a button, a toggle and a label.
struct KitPanel {
  // The order matters to a reader of the setup: the animation states come before the screen and
  // controls that name them, Precache runs once the whole tree below the screen exists, and the
  // updater is added last.
  explicit KitPanel(Node& parent) : node(parent.AddChild("KitPanel").Place({}, {800, 800})) {
    // Both states share one group and drive the Content child, so a closed panel takes the
    // controls out of the active tree, and the tests see that as their names missing from
    // game->Buttons().
    node.Add<Kit::VisualObject>().AddGroup({{"Closed", Clip().Active("Content", 0)},
                                            {"Open", Clip().Active("Content", 1).Alpha("", {{0, 0}, {0.2f, 1}})}});
    screen = node.Add<Kit::Screen>();
    // Opening fades over 0.3 seconds and closing over 0.2, so the 0.5 second waits in the tests
    // outlast either one; lengthen a fade and those waits must grow too.
    screen->opened.CrossFade("Open", 0.3f, Kit::EaseType::EaseOutBack);
    screen->closed.CrossFade("Closed", 0.2f);
    Node& content = node.AddChild("Content").Stretch();
    button = AddPressable<Kit::Button>(content, "KitButton", {0, 200});
    toggle = AddPressable<Kit::Toggle>(content, "KitToggle", {0, -200});
    // The Off and On states come from the third group that AddPressable adds to each control. The
    // button has them as well, but binds nothing to them.
    toggle->on.CrossFade("On", 0.1f);
    toggle->off.CrossFade("Off", 0.1f);
    Node& caption = content.AddChild("Caption").Place({0, 0}, {600, 100});
    caption.Add<Text>("Idle");
    caption.Add<Kit::VisualObject>().AddGroup({{"Shown"}, {"Hidden", Clip().Alpha("", 0)}});
    label = caption.Add<Kit::Label>();
    label->active.CrossFade("Shown", 0.1f);
    label->inactive.CrossFade("Hidden", 0.1f);
    Kit::PrecacheUtility::Precache(*screen);
    node.Add<Kit::VisualObjectUpdater>();
  }

  // T must offer the up, down, interactive and noninteractive transitions. The three groups are
  // separate and each animates its own property (scale, alpha, rotation), so a control can be up,
  // dimmed and on at the same time without one state undoing another.
  template <class T>
  static Handle<T> AddPressable(Node& parent, std::string name, Vec2 position) {
    Node& control = parent.AddChild(std::move(name)).Place(position, {300, 120});
    control.Add<Image>(kWhite);
    control.Add<Kit::VisualObject>()
        .AddGroup({{"Up"}, {"Down", Clip().Scale("", 0.8f)}})
        .AddGroup({{"Live"}, {"Dim", Clip().Alpha("", 0.5f)}})
        .AddGroup({{"Off"}, {"On", Clip().Rotation("", 5)}});
    T& pressable = control.Add<T>();
    pressable.up.CrossFade("Up", 0.1f);
    pressable.down.CrossFade("Down", 0.1f);
    pressable.interactive.CrossFade("Live", 0.1f);
    pressable.noninteractive.CrossFade("Dim", 0.1f);
    return pressable;
  }

  // A plain reference into the lobby's tree: nothing here removes the node when the panel is
  // destroyed, and the node has to outlive the panel.
  Node& node;
  Handle<Kit::Screen> screen;
  Handle<Kit::Button> button;
  Handle<Kit::Toggle> toggle;
  Handle<Kit::Label> label;
};

// Each test starts with a running game, a panel that has not been opened, and every event of
// interest appended to one list. Comparing that list checks the order of events as well as their
// presence, so the tests clear it between phases.
struct UiKitFlow : Testing::FlowTest {
  void SetUp() override {
    Start();
    // The lobby node is looked up right after this, so the wait has to come first; a fatal failure
    // in SetUp also keeps the test body from running.
    ASSERT_TRUE(AwaitButton("Classic"));
    Node* lobby = Scenes::Get().Active()->Root().FindNode("Lobby");
    ASSERT_TRUE(lobby);
    panel.emplace(*lobby);
    Kit::Screen& screen = *panel->screen;
    const std::pair<const char*, Event<Kit::Screen&>*> events[] = {{"OpenStart", &screen.OpenStart},
                                                                   {"OpenComplete", &screen.OpenComplete},
                                                                   {"CloseStart", &screen.CloseStart},
                                                                   {"CloseComplete", &screen.CloseComplete}};
    // The callback copies the name pointer, which refers to a string literal, so it stays valid
    // after this local array is gone.
    for (const auto& [name, event] : events)
      event->Subscribe(panel->node, [this, name](Kit::Screen&) { heard.push_back(name); });
    panel->button->Clicked.Subscribe(panel->node, [this](auto&) { heard.push_back("click"); });
    panel->button->ClickedNonInteractive.Subscribe(panel->node, [this](auto&) { heard.push_back("refused"); });
    panel->toggle->ValueChanged.Subscribe(panel->node, [this](bool on) { heard.push_back(on ? "on" : "off"); });
  }

  // Optional because the panel needs a lobby node to be built on, and there is none until SetUp
  // has started the game.
  std::optional<KitPanel> panel;
  std::vector<std::string> heard;
};

TEST_F(UiKitFlow, AScreenOpensItsControlsAnswerTapsAndItClosesAgain) {
  game->RunFrames();
  EXPECT_THAT(game->Buttons(), Not(Contains("KitButton")));

  panel->screen->Open();
  game->Wait(0.5);
  EXPECT_THAT(heard, testing::ElementsAre("OpenStart", "OpenComplete"));
  // EaseOutBack overshoots its target on the way, so a weight of exactly 1 shows that the fade has
  // ended and settled.
  EXPECT_EQ(panel->node.Get<Kit::VisualObject>()->TryGetState("Open")->state.Weight, 1);
  EXPECT_EQ(panel->node.Get<Group>()->alpha, 1);
  ASSERT_TRUE(game->CanTap("KitButton"));
  EXPECT_TRUE(game->Shows("Idle"));

  heard.clear();
  game->Tap("KitButton");
  game->Tap("KitToggle");
  game->Wait(0.3);
  EXPECT_THAT(heard, testing::ElementsAre("click", "on"));
  EXPECT_TRUE(panel->toggle->IsOn);
  EXPECT_EQ(panel->toggle->GetNode().rotation, 5);
  EXPECT_EQ(panel->button->GetNode().scale, Vec2(1)) << "The press is over, so the button is up again";

  heard.clear();
  // Turning off the screen reaches the controls inside it: the button fades to its Dim state,
  // alpha 0.5, without being addressed itself.
  panel->screen->SetInteractive(false, false);
  game->Wait(0.3);
  EXPECT_FLOAT_EQ(panel->button->GetNode().Get<Group>()->alpha, 0.5f);
  game->Tap("KitButton");
  game->Tap("KitToggle");
  game->Wait(0.3);
  // Two taps leave one entry. The button reports a refused tap through its own event, while the
  // toggle is heard only when its value changes, and it stays on.
  EXPECT_THAT(heard, testing::ElementsAre("refused"));
  EXPECT_TRUE(panel->toggle->IsOn);

  panel->label->SetActive(false);
  game->Wait(0.3);
  EXPECT_FALSE(game->Shows("Idle"));

  heard.clear();
  panel->screen->Close();
  game->Wait(0.5);
  EXPECT_THAT(heard, testing::ElementsAre("CloseStart", "CloseComplete"));
  EXPECT_THAT(game->Buttons(), Not(Contains("KitButton")));
  EXPECT_TRUE(game->CanTap("Classic"));
}

TEST_F(UiKitFlow, AStateSwitchShowsOnePanelAtATimeAndASkipEndsASequenceAtOnce) {
  Kit::UIState<std::string> tabs;
  tabs.keys = {"button", "toggle"};
  // Keys and values pair up by index: "button" goes with the first list of nodes and "toggle" with
  // the second.
  tabs.values = {{{panel->button->GetNode()}}, {{panel->toggle->GetNode()}}};
  panel->screen->Open();
  // No frame runs between Open and the check below, so Skip itself must finish the opening and
  // raise OpenComplete before it returns.
  panel->node.Get<Kit::VisualObject>()->Skip();
  EXPECT_THAT(heard, testing::ElementsAre("OpenStart", "OpenComplete"));
  game->RunFrames();

  tabs.SetState("toggle");
  game->RunFrames();
  EXPECT_THAT(game->Buttons(), Contains("KitToggle"));
  EXPECT_THAT(game->Buttons(), Not(Contains("KitButton")));
  tabs.SetState("button");
  game->RunFrames();
  EXPECT_THAT(game->Buttons(), Contains("KitButton"));
  EXPECT_THAT(game->Buttons(), Not(Contains("KitToggle")));
}

}  // namespace
}  // namespace Kestrel
