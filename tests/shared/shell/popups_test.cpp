/*
 * Runs the pop-up queue, the confirmation pop-up and the message pop-up in small scenes with just
 * the parts they need. For the queue, the scene's container supplies a provider holding the test's
 * list, and the state of the "popups" context names the pop-up that is open. Closing one means
 * setting that state and running a few frames, in which the queue picks the next. The other two
 * tests click the buttons directly and compare what the callbacks recorded.
 */
#include "engine/di/lifetime_scope.h"
#include "screens/confirmation_popup.h"
#include "shared/shell/popup_sequence.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct PopupsTest : AppTest {
  struct Provider : IPopupSequenceProvider {
    std::vector<PopupInASequence> GetPopupsForAppState(std::string_view) override { return popups; }
    std::vector<PopupInASequence> popups;
  };

  IPopupSequenceCtrl& StartSequence(std::vector<PopupInASequence> popups) {
    LoadScene([&](Node& root) {
      root.Add<PopupSequenceCtrl>().objectsToEnableDuringPopupSequence = {root.AddChild("Cover")};
      // The list is put into the resolved provider, which works only while the container hands the
      // queue that same instance.
      root.Add<LifetimeScope>().configure = [&](Container& builder) {
        builder.RegisterInstance(std::make_shared<StaticAppStateMachine>("popups")).As<IAppStateMachine>();
        builder.Register<Provider>().As<IPopupSequenceProvider>();
        builder.Resolve<Provider>()->popups = popups;
      };
    });
    auto& sequence = *Root().Get<PopupSequenceCtrl>();
    sequence.TryTriggerPopupSequence("main-menu");
    RunFrames(3);
    return sequence;
  }

  // Closes the open pop-up, and gives its name.
  std::string Close(const char* state) {
    // Read before the command runs, because the command overwrites the state that names the open
    // pop-up.
    const std::string open = AppState::GetState("popups");
    ChangeAppStateCmd::Execute("popups", state);
    RunFrames(3);
    return open;
  }
};

// The conditions capture `chests` by reference, so they see its value at their turn and not at the
// start. With 3 chests the "chest" pop-up is open at two closings in a row, and setting the count
// to 0 before the second lets "review" follow.
TEST_F(PopupsTest, QueuedPopupsShowOneAtATimeAndEachIsAskedAtItsTurn) {
  int chests = 1;
  IPopupSequenceCtrl& sequence = StartSequence({
      {"offer", [] { return true; }},
      {"broken", []() -> bool { throw std::runtime_error("no such league"); }},
      {"chest", [&] { return chests > 0; }, [&] { return chests; }},
      {"review", [] { return true; }},
  });
  EXPECT_TRUE(Root().FindNode("Cover")->IsActive());
  chests = 3;
  EXPECT_EQ(Close("empty"), "offer");
  EXPECT_EQ(Close("back"), "chest");
  chests = 0;
  EXPECT_EQ(Close("empty"), "chest");
  EXPECT_TRUE(sequence.PopupSequenceShowing);
  EXPECT_EQ(Close("empty"), "review");
  EXPECT_FALSE(sequence.PopupSequenceShowing);
  EXPECT_FALSE(Root().FindNode("Cover")->IsActive());
  // The condition of "broken" throws once when its turn comes. The queue goes on to "chest", and
  // the fixture accepts exactly this one logged exception.
  expectedFaults = 1;
}

TEST_F(PopupsTest, AConfirmationAnswersOnceAndReturnsToThePreviousState) {
  LoadScene([](Node& root) { BuildConfirmationPopup(root); });
  ConfirmationPopupCtrl& popup = *ConfirmationPopupCtrl::Instance();
  ChangeAppStateCmd::Execute("", "game");
  int confirmed = 0, denied = 0;
  ConfirmationPopupConfig config{false, "Confirmation/Title", "Confirmation/Title", [&] { ++confirmed; },
                                 [&] { ++denied; }};

  ShowConfirmationPanelPopupCmd::Execute(config);
  // The first click is the answer, so the confirm click after it must count for nothing. As
  // `CloseOnConfirm` is false, the canvas stays up until it is closed by hand.
  popup.denyButton->Click();
  popup.confirmButton->Click();
  EXPECT_EQ(std::pair(confirmed, denied), std::pair(0, 1));
  EXPECT_TRUE(popup.canvas->IsActive());
  popup.CloseConfirmationPopup();

  // Now one click both answers and closes, and the unnamed context goes back to "game".
  config.CloseOnConfirm = true;
  ShowConfirmationPanelPopupCmd::Execute(config);
  popup.confirmButton->Click();
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(AppState::GetState(""), "game");
  EXPECT_FALSE(popup.canvas->IsActive());
}

TEST_F(PopupsTest, ASecondMessageReplacesTheFirstOnesButtons) {
  LoadScene([](Node& root) {
    auto& popup = root.Add<PopupCtrl>();
    popup.canvas = root.AddChild("Canvas");
    popup.actionContainer = popup.canvas->AddChild("Actions");
    popup.btnClose = popup.canvas->AddChild("Close").Add<Button>();
    popup.actionTemplate = [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Action");
      node.Add<PopupActionBtnCtrl>().button = node.Add<Button>();
      return node;
    };
  });
  std::string calls;
  ShowPopupCmd::Execute({"", true, [&] { calls += "stale "; }, {{}, {}}});
  RunFrames(2);
  ShowPopupCmd::Execute({"", true, [&] { calls += "closed "; }, {{.Callback = [&] { calls += "action "; }}}});
  RunFrames(2);
  // Clicks whatever buttons are left in the scene, so a handler surviving from the first message
  // would add "stale " to the text.
  for (const auto& button : Root().FindAll<Button>()) button->Click();
  EXPECT_EQ(calls, "action closed ");
  EXPECT_EQ(PopupCtrl::Instance()->actionContainer->ChildCount(), 1);
}

}  // namespace
}  // namespace Testing
