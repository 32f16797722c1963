/*
 * Checks named contexts that each hold a current state and a stack of earlier ones, and a machine
 * object that reports one context's changes. Requests go through the commands or straight to
 * AppState, and subscribers count or record what follows.
 */
#include "shared/shell/app_state.h"

#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using AppStateTest = Testing::AppTest;
using testing::ElementsAre;

TEST_F(AppStateTest, WalksItsBackStackUntilItIsEmptyForGood) {
  EXPECT_EQ(AppState::GetState("menu"), "");
  int changes = 0;
  AppState::Subscribe("menu", WholeRun(), [&] { ++changes; });

  // Requests are trimmed and lowercased before use. A new state pushes the old one, repeating the
  // current state does nothing, and "back" pops. Once "back" has emptied the stack, even "c"
  // pushes nothing, so the last "back" has nowhere to go.
  const struct {
    const char *request, *state;
    std::vector<std::string> stack;
    int changes;
  } steps[] = {
      {"A", "a", {"init"}, 1},     {"a", "a", {"init"}, 0},        {"b", "b", {"init", "a"}, 1},
      {" BACK", "a", {"init"}, 1}, {" A ", "a", {"init", "a"}, 1}, {"back", "a", {"init"}, 1},
      {"back", "init", {}, 1},     {"back", "init", {}, 0},        {"c", "c", {}, 1},
      {"back", "c", {}, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(&step - steps);
    changes = 0;
    ChangeAppStateCmd::Execute("menu", step.request);
    EXPECT_EQ(GetAppStateQry::Execute("menu"), step.state);
    EXPECT_EQ(AppState::Context("menu").StateStack, step.stack);
    EXPECT_EQ(changes, step.changes);
  }
}

TEST_F(AppStateTest, AMachineReportsItsContextUntilDisposed) {
  StaticAppStateMachine machine("default");
  std::vector<std::string> seen;
  machine.AppStateChanged.Subscribe(WholeRun(), [&](const std::string& state) { seen.push_back(state); });
  machine.ChangeState("game");
  // The machine listens to the context with the empty name, so the change to "popups" is not
  // reported.
  AppState::SetState("", "settings");
  AppState::SetState("popups", "empty");
  machine.Dispose();
  // After disposal the step back goes unreported, but CurrentState still reads it from the
  // context.
  AppState::SetState("", "back");
  EXPECT_THAT(seen, ElementsAre("game", "settings"));
  EXPECT_EQ(machine.CurrentState(), "game");
}

}  // namespace
}  // namespace Kestrel
