/*
 * Points the player at one button at a time: requests raised on FtueEvents queue up, and the
 * controller shows the first, lifts its button above a layer and places a hand on it. Frames have
 * to run before a request is taken up. A press runs the button's own handler, then the request's
 * action, and lets the next request in. Hardware input stays blocked from the first request until
 * the queue is empty.
 */
#include "meta/lobby/tutorial/ftue.h"

#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Builds two buttons of 200 by 100 whose presses are written to `pressed` in order. The raw
// pointers hold only while this scene is loaded.
struct FtueTest : AppTest {
  FtueTest() {
    LoadScene([this](Node& root) {
      Node& hand = root.AddChild("Hand");
      Node& picture = hand.AddChild("Picture").Place({}, {100, 100});
      ftue = &root.AddChild("Ftue").Add<FtueCtrl>();
      ftue->ftueObjectParent = root.AddChild("Layer");
      ftue->ftueHand = hand.Add<FtueHandCtrl>();
      ftue->ftueHand->visualTransform = picture;
      for (const char* name : {"First", "Second"}) {
        Node& node = root.AddChild(name).Place({0, 0}, {200, 100});
        buttons.push_back(&node.Add<Button>());
        buttons.back()->OnClick(node, [this, name] { pressed.emplace_back(name); });
      }
    });
  }
  // `button` is an index into `buttons`: 0 is First, 1 is Second. The action captures the fixture,
  // so a queued request must not outlive it.
  void Request(int button, HandAnchor anchor = HandAnchor::BottomRight, bool useHand = true) {
    auto data = std::make_shared<FtueData>(FtueData{.sourceObject = buttons[button]->GetNode(),
                                                    .onClick = [this] { pressed.emplace_back("action"); },
                                                    .useHand = useHand,
                                                    .handAnchor = anchor});
    FtueEvents::Get().ShowFtue.Raise(data);
  }
  static bool Blocked() { return InputBlockerState::HardwareInputBlocked(); }
  static std::string Shown() { return AppState::GetState(FtueConstants::FtueUIContext); }
  Node& Hand() const { return *ftue->ftueHand->visualTransform; }

  FtueCtrl* ftue = nullptr;
  std::vector<Button*> buttons;
  std::vector<std::string> pressed;
};

TEST_F(FtueTest, TheHandPointsFromTheAnchorOfTheButtonsRectangle) {
  struct Case {
    HandAnchor anchor;
    Vec2 place;
    float rotation, scaleX;
  };
  // The button is centred, so its edges lie 100 to each side and 50 up or down: BottomRight gives
  // (100, -50) and TopLeft (-100, 50). The left corners also mirror the picture with a scale of
  // -1.
  for (const auto [anchor, place, rotation, scaleX] :
       {Case{HandAnchor::BottomRight, {100, -50}, 45, 1}, Case{HandAnchor::TopLeft, {-100, 50}, -140, -1},
        Case{HandAnchor::TopMiddle, {0, 50}, 180, 1}, Case{HandAnchor::Right, {100, 0}, 90, 1},
        Case{HandAnchor::BottomLeft, {-100, -50}, -45, -1}}) {
    ftue->ftueHand->Configure({.useHand = true, .handAnchor = anchor}, buttons[0]->GetNode());
    EXPECT_EQ(Hand().LocalPosition(), place) << EnumName(anchor);
    EXPECT_EQ(Hand().rotation, rotation) << EnumName(anchor);
    EXPECT_EQ(Hand().scale.x, scaleX) << EnumName(anchor);
    EXPECT_TRUE(Hand().IsActiveSelf());
  }
  ftue->ftueHand->Configure({.useHand = false}, buttons[0]->GetNode());
  EXPECT_FALSE(Hand().IsActiveSelf());
}

TEST_F(FtueTest, RequestsShowOneAtATimeAndTheBlockLastsUntilTheQueueIsEmpty) {
  // Both requests are raised before a frame runs, so the second has to wait for the first button's
  // press.
  Request(0);
  Request(1, HandAnchor::TopLeft);
  RunFrames(5);
  EXPECT_EQ(Shown(), FtueConstants::FtueUIStateShow);
  EXPECT_EQ(&*ftue->Current()->sourceObject, &buttons[0]->GetNode());
  EXPECT_TRUE(Blocked());
  EXPECT_TRUE(buttons[0]->GetNode().Get<Canvas>()) << "lifted above the layer";

  buttons[0]->OnClicked.Raise();
  EXPECT_THAT(pressed, testing::ElementsAre("First", "action"));
  RunFrames(5);
  EXPECT_EQ(&*ftue->Current()->sourceObject, &buttons[1]->GetNode());
  EXPECT_FALSE(buttons[0]->GetNode().Get<Canvas>());
  // The block must not drop between two steps, even for a frame that has no button lifted.
  EXPECT_TRUE(Blocked());

  buttons[1]->OnClicked.Raise();
  RunFrames(2);
  EXPECT_EQ(ftue->Current(), nullptr);
  EXPECT_EQ(Shown(), FtueConstants::FtueUIStateHide);
  EXPECT_FALSE(Blocked());

  // The button keeps what the overlay added to it.
  ChangeAppStateCmd::Execute(FtueConstants::FtueUIContext, FtueConstants::FtueUIStateShow);
  // No request is current now, so the state and the block are set by hand to see the press undo
  // both.
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Ftue, true);
  pressed.clear();
  buttons[0]->OnClicked.Raise();
  EXPECT_THAT(pressed, testing::ElementsAre("First", "action"));
  EXPECT_EQ(Shown(), FtueConstants::FtueUIStateHide);
  EXPECT_FALSE(Blocked());
}

TEST_F(FtueTest, ARequestWithoutAButtonIsSkipped) {
  // Neither a node with no Button nor a null request may hold up the queue, or the good request
  // behind them would not become current.
  auto data = std::make_shared<FtueData>(FtueData{.sourceObject = Root().AddChild("Plain")});
  FtueEvents::Get().ShowFtue.Raise(data);
  FtueEvents::Get().ShowFtue.Raise(nullptr);
  Request(1);
  RunFrames(5);
  EXPECT_EQ(&*ftue->Current()->sourceObject, &buttons[1]->GetNode());
}

}  // namespace
}  // namespace Testing
