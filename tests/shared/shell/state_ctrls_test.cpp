/*
 * Tests the components that link scenes to the application state: one sets a state at the start,
 * one on the back key, and one raises events when a state matches. The tests set states by
 * context, where the empty name is a context too, and read back what the components did.
 */
#include "shared/shell/state_ctrls.h"

#include "shared/shell/input_blockers.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using StateCtrlsTest = Testing::AppTest;

// The first control uses the forced value up, so the second falls back to its own state.
TEST_F(StateCtrlsTest, AForcedStateIsTakenOnce) {
  AppState::Get().ForcedState = "forced";
  LoadScene([](Node& root) {
    for (const char* context : {"first", "second"}) {
      auto& ctrl = root.Add<SetAppStateOnStartCtrl>();
      ctrl.context = context;
      ctrl.state = "own";
      ctrl.useForcedValue = true;
    }
  });
  EXPECT_EQ(AppState::GetState("first"), "forced");
  EXPECT_EQ(AppState::GetState("second"), "own");
}

TEST_F(StateCtrlsTest, TheBackKeySetsAStateOnlyWhenAllowedAndUnblocked) {
  auto& setter = Root().Add<SetAppStateOnInputCtrl>();
  setter.state = "settings";
  setter.stateModeConditions = {.useGameStates = true, .matchingStates = {"game"}};
  setter.forbiddingConditions = {.useGameStates = true, .context = "popups", .matchingStates = {"offer"}};
  int presses = 0;
  Root().Add<TriggerEventOnInputCtrl>().callback.Subscribe(WholeRun(), [&] { ++presses; });
  // Gives the state after the press, which is the state passed in when the key was refused.
  const auto back = [&](const char* state, const char* popups) {
    AppState::SetState("", state);
    AppState::SetState("popups", popups);
    Input::Get().QueueKey(Key::Back);
    RunFrames(2);
    return AppState::GetState("");
  };

  EXPECT_EQ(back("game", "none"), "settings");
  EXPECT_EQ(back("lobby", "none"), "lobby");
  EXPECT_EQ(back("game", "offer"), "game");
  // Lives to the end of the test, so the last press happens while input is blocked.
  const InputBlock block("Test", 5);
  EXPECT_EQ(back("game", "none"), "game");
  // The plain trigger has no conditions and hears all four presses, even the blocked one.
  EXPECT_EQ(presses, 4);
}

TEST_F(StateCtrlsTest, AStateIsFollowedFromTheStartAndOnlyWhileEnabled) {
  auto& trigger = Root().Add<TriggerEventOnStateChangeCtrl>();
  trigger.matchingStates = {"open"};
  std::string heard;
  trigger.matchingEventHandler.Subscribe(WholeRun(), [&] { heard += "+"; });
  trigger.notMatchingEventHandler.Subscribe(WholeRun(), [&] { heard += "-"; });
  RunFrames();
  AppState::SetState("", "open");
  trigger.SetEnabled(false);
  AppState::SetState("", "shut");
  // The minus comes from the first frame, before any change, and the plus from "open". The later
  // "shut" is missed because the trigger is disabled by then.
  EXPECT_EQ(heard, "-+");
}

}  // namespace
}  // namespace Kestrel
