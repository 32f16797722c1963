/*
 * Drives the UI with queued input and checks what nodes, buttons, fields and scroll views hear or
 * hold afterwards. A test builds nodes under Root(), queues events through the fixture's helpers
 * and lets RunFrames() deliver them. Drag() leaves the pointer down, so a Lift() has to follow
 * before the next press. Positions are offsets from the parent's centre, so a box placed at {}
 * under the root is centred on kMiddle.
 */
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/stage.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

constexpr Vec2 kMiddle{540, 960};

// Logs callbacks in the order they come, so one string comparison checks kinds, counts and order
// together. The end of a pause adds no word.
struct PointerSpy : Component, IPointerHandler, IDragHandler {
  void OnPointerDown(const Pointer&) override { heard += "down "; }
  void OnPointerUp(const Pointer& pointer) override { heard += pointer.cancelled ? "cancel " : "up "; }
  void OnPointerClick(const Pointer&) override { heard += "click "; }
  void OnBeginDrag(const Pointer&) override { heard += "begin "; }
  void OnDrag(const Pointer&) override { heard += "drag "; }
  void OnEndDrag(const Pointer&) override { heard += "end "; }
  void OnPause(bool paused) override { heard += paused ? "pause " : ""; }

  std::string heard;
};

class UiInput : public AppTest {
 protected:
  Node& Box(Node& parent, std::string name, Vec2 position = {}, Vec2 size = {200, 200}) {
    return parent.AddChild(std::move(name)).Place(position, size);
  }
  Button& CountingButton(Node& node) {
    return node.Add<Button>().OnClick([this] { ++clicks; });
  }
  // Both events are queued before a frame runs, so press and release arrive in the same
  // RunFrames() call.
  void Tap(Vec2 point) {
    Input::Get().QueuePointerDown(point);
    Input::Get().QueuePointerUp(point);
    RunFrames();
  }
  // One step a frame.
  void Drag(Vec2 from, Vec2 step, int steps) {
    // The press shares its frame with the first move, so a step of {} gives a press held in place.
    Input::Get().QueuePointerDown(from);
    for (int i = 1; i <= steps; ++i) {
      Input::Get().QueuePointerMove(from + step * static_cast<float>(i));
      RunFrames();
    }
  }
  void Lift() {
    Input::Get().QueuePointerUp(Input::Get().pointer.position);
    RunFrames();
  }
  void Type(std::initializer_list<std::variant<Key, const char*>> strokes) {
    for (const auto& stroke : strokes)
      stroke.index() == 0 ? Input::Get().QueueKey(std::get<0>(stroke)) : Input::Get().QueueText(std::get<1>(stroke));
    RunFrames();
  }
  // A view 600 high on content 2000 high, at its top.
  ScrollView& List() {
    Node& node = Box(Root(), "List", {}, {600, 600});
    node.Add<RectClip>();
    auto& view = node.Add<ScrollView>();
    // With anchor and pivot both at the top, position.y is the distance scrolled: 0 at the top,
    // 2000 - 600 = 1400 at the bottom.
    view.content = node.AddChild("Content").Place(Anchor::Top, {}, {600, 2000});
    view.content->pivot = Anchor::Top;
    return view;
  }

  int clicks = 0;
};

TEST_F(UiInput, AWholeGestureGoesToThePressedNode) {
  auto& pressed = Box(Root(), "Pressed").Add<PointerSpy>();
  auto& other = Box(Root(), "Other", {300, 0}).Add<PointerSpy>();
  // Two steps of 150 end on the centre of the other box, which still hears nothing. The gesture
  // became a drag, so it ends without a click.
  Drag(kMiddle, {150, 0}, 2);
  Lift();
  EXPECT_EQ(std::exchange(pressed.heard, ""), "down begin drag drag up end ");
  EXPECT_EQ(other.heard, "");

  // Six units in all are too few to begin a drag, so the release clicks.
  Drag(kMiddle, {3, 0}, 2);
  Lift();
  EXPECT_EQ(pressed.heard, "down up click ");
}

TEST_F(UiInput, AnInterruptedPressEndsWithoutAClick) {
  auto& spy = Box(Root(), "Spy").Add<PointerSpy>();
  Drag(kMiddle, {}, 1);
  app->SetPaused(true);
  app->SetPaused(false);
  Lift();
  EXPECT_EQ(std::exchange(spy.heard, ""), "down pause cancel ");

  Drag(kMiddle, {20, 0}, 1);
  // Switching the UI off cancels the press and still ends the drag that had begun. The tap after
  // it reaches no node, yet the polled state reports the press.
  Input::Get().uiEnabled = false;
  Lift();
  Tap(kMiddle);
  EXPECT_EQ(spy.heard, "down begin drag cancel end ");
  EXPECT_TRUE(Input::Get().pointerPressed);
  EXPECT_THAT(ListTappable(), IsEmpty());
}

TEST_F(UiInput, PolledStateLastsOneFrame) {
  Input& input = Input::Get();
  input.OnBack.Subscribe(WholeRun(), [&] { ++clicks; });
  input.QueueKey(Key::Back);
  Drag(kMiddle, {}, 1);
  EXPECT_TRUE(input.backPressed && input.pointerPressed && input.pointerHeld);
  RunFrames();
  EXPECT_FALSE(input.backPressed || input.pointerPressed);
  EXPECT_EQ(input.TouchCount(), 1);
  Lift();
  RunFrames();
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_EQ(clicks, 1);
}

// Letters are for shortcuts, so typing into a field does not count; a held shift outlives frames but not the focus.
TEST_F(UiInput, LettersLastOneFrameAndLeftShiftUntilReleased) {
  Input& input = Input::Get();
  input.QueueLetter('g');
  // Digits are left out and letters kept in upper case, in the order typed.
  input.QueueLetter('1');
  input.QueueLetter('N');
  input.QueueLeftShift(true);
  RunFrames();
  EXPECT_EQ(input.lettersDown, "GN");
  EXPECT_TRUE(input.LetterDown('N') && input.leftShiftHeld);
  RunFrames();
  EXPECT_EQ(input.lettersDown, "");
  EXPECT_TRUE(input.leftShiftHeld);
  app->SetFocused(false);
  RunFrames();
  EXPECT_FALSE(input.leftShiftHeld);

  auto& field = Box(Root(), "Field").Add<TextField>();
  field.label = field.GetNode().AddChild("Label").Stretch().Add<Text>();
  Tap(kMiddle);
  input.QueueLetter('g');
  RunFrames();
  EXPECT_EQ(input.lettersDown, "");
}

TEST_F(UiInput, WhatIsOnTopIsHit) {
  Node &low = Box(Root(), "Low"), &high = Box(Root(), "High");
  low.Add<Image>().raycastTarget = true;
  auto& cover = high.Add<Image>();
  EXPECT_EQ(HitTest(kMiddle), &low);
  cover.raycastTarget = true;
  EXPECT_EQ(HitTest(kMiddle), &high);

  // A canvas order outranks the order of siblings: 1 lifts the lower box above the other, -1 puts
  // it back beneath.
  auto& canvas = low.Add<Canvas>(1);
  EXPECT_EQ(HitTest(kMiddle), &low);
  canvas.sortOrder = -1;
  EXPECT_EQ(HitTest(kMiddle), &high);

  high.scale = {};
  EXPECT_EQ(HitTest(kMiddle), &low);
  EXPECT_EQ(HitTest({10, 10}), nullptr);
  // Turned by 45 degrees, the square reaches about 141 along the axes but only 100 along the
  // diagonals. So 130 to the right is now inside, while (90, 90), about 127 out, no longer is.
  low.rotation = 45;
  EXPECT_EQ(HitTest(kMiddle + Vec2(130, 0)), &low);
  EXPECT_EQ(HitTest(kMiddle + Vec2(90, 90)), nullptr);
  Root().Add<Group>().blocksRaycasts = false;
  EXPECT_EQ(HitTest(kMiddle), nullptr);
}

TEST_F(UiInput, AButtonClicksOnlyWhenReleasedOnItAndInteractable) {
  Button& button = CountingButton(Box(Root(), "Button"));
  std::string feedback;
  button.OnPressed.Subscribe(button, [&] { feedback += 'v'; });
  button.OnReleased.Subscribe(button, [&] { feedback += '^'; });

  Drag(kMiddle, {300, 0}, 1);
  Lift();
  EXPECT_EQ(clicks, 0);
  Tap(kMiddle);
  EXPECT_EQ(clicks, 1);
  Drag(kMiddle, {}, 1);
  button.GetNode().SetActive(false).SetActive(true);
  Root().Add<Group>().interactable = false;
  Lift();
  Tap(kMiddle);
  EXPECT_EQ(clicks, 1);
  // The interrupted press still gets its release, while the tap under the locked group gives no
  // feedback at all.
  EXPECT_EQ(feedback, "v^v^v^");
}

TEST_F(UiInput, AButtonMayDestroyItselfOrThrowInItsOwnClick) {
  Handle<Node> node = Box(Root(), "Button");
  node->Add<Button>().OnClick([&] {
    node->Destroy();
    throw std::runtime_error("in a click");
  });
  CountingButton(Box(Root(), "Next", {300, 0}));
  // The throw must end as one counted fault, and input must go on working: the last tap still
  // clicks the other button.
  expectedFaults = 1;
  Tap(kMiddle);
  EXPECT_FALSE(node);
  Tap(kMiddle);
  Tap(kMiddle + Vec2(300, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, OnlyWhatATapReachesIsListedAsTappable) {
  CountingButton(Box(Root(), "HalfCovered"));
  Box(Root(), "Buried", {60, 0}, {50, 50}).Add<Button>();
  // Measured from the centre, the cover spans x from -40 to 160. It buries the small button at 35
  // to 85 and leaves of the first only the strip from -100 to -40, so the point listed for that
  // one can't be its centre.
  Box(Root(), "Cover", {60, 0}, {200, 300}).Add<Image>().raycastTarget = true;
  Box(Root(), "Locked", {0, 400}).Add<Button>().interactable = false;
  Box(Root(), "OffScreen", {2000, 0}).Add<Button>();
  Node& clip = Box(Root(), "Clip", {0, -500});
  clip.Add<RectClip>();
  Box(clip, "Clipped", {300, 0}).Add<Button>();

  const auto tappable = ListTappable();
  ASSERT_THAT(tappable, ElementsAre(Field(&Tappable::name, "HalfCovered")));
  Tap(tappable[0].point);
  EXPECT_EQ(clicks, 1);
  // Asked by name, the same rules hold.
  EXPECT_THAT(ListTappable("HalfCovered"), ElementsAre(Field(&Tappable::point, tappable[0].point)));
  for (const char* name : {"Buried", "Locked", "Clipped", "Missing"})
    EXPECT_THAT(ListTappable(name), IsEmpty()) << name;
}

TEST_F(UiInput, TogglesAndSlidersReportRealChanges) {
  std::vector<float> values;
  auto& toggle = Box(Root(), "Toggle", {0, 400}).Add<Toggle>();
  toggle.whenOff = toggle.GetNode().AddChild("Off");
  toggle.OnValueChanged.Subscribe(toggle, [&](bool on) { values.push_back(on); });
  Tap(kMiddle + Vec2(0, 400));
  EXPECT_FALSE(toggle.whenOff->IsActive());
  // The tap has already turned it on, so this reports nothing, and the next call changes it
  // silently. The toggle adds a single 1 to the values.
  toggle.SetOn(true);
  toggle.SetOn(false, Notify::No);

  auto& slider = Box(Root(), "Slider").Add<Slider>();
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  slider.knob = slider.GetNode().AddChild("Knob");
  slider.OnValueChanged.Subscribe(slider, [&](float value) { values.push_back(value); });
  // The track reaches 100 to each side of the centre. The press gives 100 / 200 of 10, which is 5;
  // the first move gives 163 / 200, so 8.15 rounded to 8; the other three lie past the end and
  // report 10 once.
  Drag(kMiddle, {63, 0}, 4);
  EXPECT_THAT(values, ElementsAre(1, 5, 8, 10));
  EXPECT_EQ(slider.knob->WorldPosition(), kMiddle + Vec2(100, 0));
}

// A tap names an item by its option, and the open list marks the option that holds.
TEST_F(UiInput, ADropdownNamesItsItemsByOptionAndMarksTheChosenOne) {
  // Built inactive, as a template is, so that it starts with all its parts.
  auto& dropdown = Box(Root(), "Choice", {0, 400}, {200, 100}).SetActive(false).Add<Dropdown>();
  dropdown.options = {"One", "Two", "Three"};
  dropdown.list = Box(dropdown.GetNode(), "List", {0, -200}, {200, 300});
  dropdown.list->Add<Column>();
  dropdown.itemTemplate = [](Node& parent) -> Node& {
    Node& item = parent.AddChild("Item");
    item.size = {200, 100};
    item.Add<Text>();
    item.AddChild("Checkmark");
    item.Add<Button>();
    return item;
  };
  std::vector<int> chosen;
  dropdown.OnValueChanged.Subscribe(dropdown, [&](int index) { chosen.push_back(index); });
  // Silent, so that chosen holds only what the tap picks.
  dropdown.SetValue(1, Notify::No);
  dropdown.GetNode().SetActive(true);
  const auto marked = [&] {
    std::vector<std::string> names;
    for (const auto& item : dropdown.list->Children())
      if (item->FindNode("Checkmark")->IsActiveSelf()) names.push_back(item->name);
    return names;
  };

  Tap(kMiddle + Vec2(0, 400));
  EXPECT_THAT(marked(), ElementsAre("Two"));
  for (const char* option : {"One", "Two", "Three"}) EXPECT_THAT(ListTappable(option), testing::SizeIs(1)) << option;
  Tap(ListTappable("Three").front().point);
  EXPECT_FALSE(dropdown.list->IsActiveSelf());
  EXPECT_THAT(chosen, ElementsAre(2));
  Tap(kMiddle + Vec2(0, 400));
  EXPECT_THAT(marked(), ElementsAre("Three"));
}

TEST_F(UiInput, ATextFieldEditsWholeCharactersWithinItsLimit) {
  auto& field = Box(Root(), "Field").Add<TextField>();
  field.label = field.GetNode().AddChild("Label").Stretch().Add<Text>();
  field.characterLimit = 6;
  Tap(kMiddle);
  // The line break is dropped and backspace takes the whole ë, leaving Zo. Then é<i> fills the six
  // characters and both ! are refused. At the start X is refused too, delete removes Z, C takes
  // its place and l no longer fits.
  Type({"Zoë\n", Key::Backspace, "é<i>!!", Key::Home, "X", Key::Delete, "Cl"});
  EXPECT_EQ(field.Value(), "Coé<i>");
  EXPECT_THAT(ListVisibleTexts(), ElementsAre("Coé<i>"));

  Type({Key::Back});
  EXPECT_FALSE(field.IsEditing());
  EXPECT_FALSE(Input::Get().backPressed);
  Tap(kMiddle);
  EXPECT_TRUE(field.IsEditing());
  Tap({10, 10});
  Type({Key::Backspace});
  EXPECT_EQ(field.Value(), "Coé<i>");
}

TEST_F(UiInput, AScrollViewTakesOverADragFromAButtonAndCoasts) {
  ScrollView& view = List();
  CountingButton(view.content->AddChild("Row").Stretch());
  EXPECT_EQ(view.NormalizedPosition().y, 1);
  // Ten steps add up to (50, 200). The view follows the whole 200, including the part before it
  // took over, and ignores the sideways drift.
  Drag(kMiddle, {5, 20}, 10);
  EXPECT_EQ(view.content->position, Vec2(0, 200));
  Lift();
  EXPECT_EQ(clicks, 0);
  RunSeconds(4);
  EXPECT_GT(view.content->position.y, 450);
  EXPECT_EQ(view.velocity, Vec2());
  Tap(kMiddle);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, AScrollViewKeepsToItsEdges) {
  ScrollView& view = List();
  // Pulls 400 beyond the top. Past an edge the content follows only in part, and once let go it
  // returns to exactly 0.
  Drag(kMiddle, {0, -100}, 4);
  EXPECT_THAT(view.content->position.y, testing::AllOf(testing::Lt(-50), testing::Gt(-250)));
  Lift();
  RunSeconds(2);
  EXPECT_EQ(view.content->position.y, 0);

  Input::Get().QueueWheel(kMiddle, {0, -50});
  RunFrames();
  EXPECT_EQ(view.content->position.y, 1400);
  // Here 1 is the top and 0 the bottom, so 0.75 means a quarter of 1400 down.
  view.SetVerticalPosition(0.75f);
  EXPECT_EQ(view.content->position.y, 350);
}

}  // namespace
}  // namespace Testing
