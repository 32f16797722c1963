/*
 * Scene-level tests that feed pointer input, value changes and screen changes to UI components and
 * read back what they play, show or measure. Most build their nodes on the scene root, let frames
 * or simulated seconds pass, and then compare text, rectangles or a string of recorded callbacks.
 * The debug list test uses the small view builders above it as templates, so the list itself
 * creates the controls that the test then clicks.
 */
#include "kit/core/device_data.h"
#include "kit/ui/animated_controls.h"
#include "kit/ui/debug_elements.h"
#include "kit/ui/screen_layout.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

namespace Kit = Corvane::Ui;
namespace Debug = Kit::DebugElements;
using TechArtTest = AppTest;

TEST_F(TechArtTest, AButtonPlaysItsClipsAsTheFingerLeavesAndReturns) {
  LoadScene([](Node& root) {
    Node& node = root.AddChild("Button").Place({}, {200, 200});
    node.Add<Kit::CorvaneButton>();
    auto& animation = node.Add<Kit::ButtonAnimation>();
    animation.activeStateAnimation = Clip("down").Scale("", {{0, 1}, {0.1f, 0.9f}});
    animation.normalStateAnimation = Clip("up").Scale("", 1);
    animation.disabledAnimation = Clip("off").Alpha("", 0.5f);
    node.Add<Kit::AnimatorEventEmitter>();
  });
  std::string played;
  // The emitter passes on only a hash, so each known name is hashed and compared to turn it back
  // into readable text.
  Root().Find<Kit::AnimatorEventEmitter>()->OnStateEntered.Subscribe(Root(), [&](int hash) {
    for (const std::string name : {"down", "up", "off"})
      if (hash == Kit::AnimatorEventEmitter::StringToHash(name)) played += name + " ";
  });
  // The button sits at the middle of the screen and is 200 units wide, so the zero corner lies
  // well outside it.
  const Vec2 on = kScreenSize * 0.5f, off{};
  Input::Get().QueuePointerDown(on);
  // Press, off, on, off gives down, up, down, up. The release then happens off the button, which
  // already plays its normal clip, so it adds nothing.
  for (const Vec2 point : {off, on, off}) Input::Get().QueuePointerMove(point);
  Input::Get().QueuePointerUp(off);
  RunSeconds(0.5);
  // Taking the text out with exchange leaves the string empty, so the next expectation sees only
  // what disabling the button plays.
  EXPECT_EQ(std::exchange(played, ""), "down up down up ");

  Root().Find<Kit::CorvaneButton>()->interactable = false;
  RunSeconds(0.2);
  EXPECT_EQ(played, "off ");
}

TEST_F(TechArtTest, AValueLabelCountsAndItsNotificationShowsTheWholeChange) {
  Text &text = Root().Add<Text>(), &change = Root().AddChild("Change").Add<Text>();
  auto& label = Root().Add<Kit::CorvaneValueLabel>();
  label.notificationLabel = change.GetNode().Add<Kit::CorvaneValueNotificationLabel>();
  label.notificationLabel->label = change;
  label.SetValue(100, true);
  // Three frames in, the label is still on its way from nothing to 100 and reads 25.
  RunFrames(3);
  EXPECT_EQ(text.text, "25");
  label.useCommaSeparatorFormat = label.monospaceFont = true;
  label.monospaceWidth = 0.6f;
  label.SetValue(1234, true);
  // The second value arrives while the first is still being counted, so the notification adds up
  // both steps: +100 and then +1134 make +1234.
  EXPECT_EQ(change.text, "+1234");
  // Switching the node off and on again in mid-count brings the text to its final value at once,
  // with no further frames.
  Root().SetActive(false).SetActive(true);
  // Digits get the chosen width of 0.6em and the comma a width of zero, so the separator does not
  // take up a digit's cell.
  EXPECT_EQ(text.text, "<mspace=0.6em>1<mspace=0em>,<mspace=0.6em>234");
}

// The smallest 32-bit int is the label's mark for nothing shown yet, so as a first value it leaves the designed text.
TEST_F(TechArtTest, AValueLabelsFirstValueOfTheNothingShownMarkKeepsItsDesignedText) {
  Text& text = Root().Add<Text>();
  text.text = "Coins";
  auto& label = Root().Add<Kit::CorvaneValueLabel>();
  int changes = 0;
  label.onValueChanged.Subscribe(Root(), [&] { ++changes; });
  // The value is passed as 64 bits but is exactly the 32-bit minimum, the one number that equals
  // the mark.
  const std::int64_t mark = std::numeric_limits<std::int32_t>::min();
  label.SetValue(mark, false);
  EXPECT_EQ(text.text, "Coins");
  // Going from nothing shown to 7 writes the text but raises no change event, as there was no
  // earlier number to change from.
  label.SetValue(7, false);
  EXPECT_EQ(text.text, "7");
  EXPECT_EQ(changes, 0) << "the first text written";
  // Once a number has been shown, the same value is an ordinary one: it is written out and counted
  // as a change.
  label.SetValue(mark, false);
  EXPECT_EQ(text.text, "-2147483648");
  EXPECT_EQ(changes, 1);
}

TEST_F(TechArtTest, ANotchAndABannerAreMadeRoomForOnceHoweverOftenTheScreenChanges) {
  // At 480 dpi one density-independent unit is 480 / 160 = 3 pixels, so the 50 units of banner
  // padding below become 150 pixels at the bottom.
  Platform::Device::Get().dpi = 480;
  Platform::Display& display = Platform::Display::Get();
  // The safe area must be cut before the scene loads, so that the notch is there when the
  // components first look.
  display.safeArea.max.y -= 90;
  LoadScene([](Node& root) {
    root.Add<Kit::ScreenManager>();
    Node& panel = root.AddChild("Panel").Stretch();
    auto& notch = panel.Add<Kit::IPhoneXCheck>();
    notch.mode = Kit::IPhoneXCheck::Mode::TopPadding;
    notch.padding = -80;
    panel.Add<Kit::UIPaddingInPixels>().smallBannerPadding = 50;
  });
  const Node& panel = Root().Child(0);
  // The top edge moves down by the configured 80, from 1920 to 1840, and not by the 90 that the
  // safe area lost.
  EXPECT_EQ(panel.WorldRect(), (Rect{{0, 150}, {1080, 1840}}));
  display.safeArea = {{}, kScreenSize};
  display.orientation = Platform::Display::Orientation::LandscapeLeft;
  RunSeconds(0.35);
  // The top padding is gone with the notch, while the bottom stays at 150: a padding applied again
  // for the new screen would give 300.
  EXPECT_EQ(panel.WorldRect(), (Rect{{0, 150}, {1080, 1920}}));
}

// Puts a view on a child node of its own, with its label on that same node. The template keyword
// is needed because the type of view depends on the parameter.
template <class View>
View& AddView(Node& parent) {
  auto& view = parent.AddChild("View").Add<View>();
  view.label = view.GetNode().template Add<Text>();
  return view;
}

// Returns the node and not the view, so that it can serve as a template both for the tab buttons
// and for the dropdown's items.
Node& ButtonView(Node& parent) {
  auto& view = AddView<Debug::ButtonElementView>(parent);
  view.button = view.GetNode().Add<Button>();
  return view.GetNode();
}

// One cell carries a toggle view and a dropdown view, so that the same template can show either
// kind of model. The dropdown also needs a node for its options and a template for each item
// before it can be opened.
Node& Cell(Node& parent) {
  Node& cell = parent.AddChild("Cell");
  auto& toggle = AddView<Debug::ToggleElementView>(cell);
  toggle.toggle = toggle.GetNode().Add<Toggle>();
  auto& choice = AddView<Debug::DropdownElementView>(cell);
  choice.dropdown = choice.GetNode().Add<Dropdown>();
  choice.dropdown->list = choice.GetNode().AddChild("Options");
  choice.dropdown->itemTemplate = ButtonView;
  cell.Add<Debug::ElementView>().subViews = {toggle, choice};
  return cell;
}

TEST_F(TechArtTest, ADebugListKeepsItsTabsAndModelsInStep) {
  // Both handlers append here, so the final text shows which changes were reported and in what
  // order.
  std::string calls;
  const auto toggle = std::make_shared<Debug::Toggle>();
  toggle->OnValueChangedHandler = [&](bool isOn) { calls += ToText(isOn); };
  const auto choice = std::make_shared<Debug::Dropdown>();
  choice->Options = {"Easy", "Hard"};
  choice->OnValueChanged = [&](int, const std::string& option) { calls += option; };

  Debug::DebugListViewWithTabs list;
  list.tabContent = Root().AddChild("Tabs");
  list.tabButtonTemplate = ButtonView;
  list.listView.Content = Root().AddChild("List");
  list.listView.cellTemplate = Cell;
  list.BindModelsToTab(std::make_shared<Debug::DebugListViewWithTabs::Tabs>(
      Debug::DebugListViewWithTabs::Tabs{{"Switches", {toggle}}, {"Choices", {choice}}}));
  list.RefreshCurrentTabItems();

  Toggle& control = *Root().Find<Toggle>();
  control.OnPointerClick({});
  EXPECT_TRUE(*toggle->IsOn);
  // A change made on the model without notifying still reaches the visible control, but not the
  // model's handler, so no "False" is recorded.
  toggle->IsOn.SetWithoutNotify(false);
  EXPECT_FALSE(control.IsOn());

  const auto tabs = list.tabContent->FindAll<Button>();
  tabs[1]->Click();
  RunFrames();
  // The button of the open tab is the one that cannot be pressed, and the first tab's toggle is no
  // longer to be found.
  EXPECT_TRUE(tabs[0]->interactable && !tabs[1]->interactable && !Root().Find<Toggle>());
  Dropdown& dropdown = *Root().Find<Dropdown>();
  dropdown.OnPointerClick({});
  // The item buttons are looked up only after the click on the dropdown has opened its list.
  dropdown.list->FindAll<Button>().at(1)->Click();
  EXPECT_EQ(*choice->CurrentIndex, 1);
  choice->CurrentIndex.Set(0);
  EXPECT_EQ(dropdown.Value(), 0);
  // Setting the index back to 0 moved the dropdown without calling the handler; otherwise "Easy"
  // would follow.
  EXPECT_EQ(calls, "TrueHard");
}

}  // namespace
}  // namespace Testing
