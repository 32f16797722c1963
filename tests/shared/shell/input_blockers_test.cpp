/*
 * Checks the keyed blockers for touch and hardware input and the watchdog that ends those left on
 * too long. Touch blocking also shows as the "input-blocker" state, which the tests read along
 * with the lists of active keys.
 */
#include "shared/shell/input_blockers.h"

#include "shared/shell/app_state.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using InputBlockersTest = Testing::AppTest;
using testing::ElementsAre;
constexpr auto Switch = SetGlobalInputBlockerActiveStateCmd::Execute;

TEST_F(InputBlockersTest, KeysDoNotNestAndBlockOnlyTheirKindOfInput) {
  // A key without a name or with a limit of 0 is refused. The third blocks hardware input only, so
  // the touch state has not been set at all.
  Switch({"", 5}, true);
  Switch({"NoLimit", 0}, true);
  Switch(InputBlockers::InputBlocker_Ftue, true);
  EXPECT_TRUE(InputBlockerState::HardwareInputBlocked());
  EXPECT_EQ(AppState::GetState("input-blocker"), "");

  Switch(InputBlockers::LeaguesInputBlocker, true);
  // Switching the same key on twice counts once, so a single switch off further down ends it.
  Switch(InputBlockers::LeaguesInputBlocker, true);
  EXPECT_EQ(AppState::GetState("input-blocker"), "on");
  EXPECT_THAT(InputBlockerState::GetAllActiveInputBlockerKeys(true, false), ElementsAre("Leagues"));
  EXPECT_THAT(InputBlockerState::GetAllActiveInputBlockerKeys(true, true), ElementsAre("Ftue", "Leagues"));

  Switch(InputBlockers::LeaguesInputBlocker, false);
  EXPECT_EQ(AppState::GetState("input-blocker"), "off");
  EXPECT_TRUE(InputBlockerState::HardwareInputBlocked());
}

TEST_F(InputBlockersTest, TheWatchdogEndsForgottenBlockersCountingFromTheLastSwitchOn) {
  // Both limits are one second, so both blockers end while their objects are still in scope.
  const InputBlock first("First", 1), second("Second", 1);
  Switch(InputBlockers::LeaguesInputBlocker, true);
  RunSeconds(1.2);
  EXPECT_THAT(InputBlockerState::GetAllActiveInputBlockerKeys(true, true), ElementsAre("Leagues"));
  EXPECT_TRUE(Logged("This is quite bad. InputBlockerKey: Second"));

  // Switching on again restarts the count: 3.7 s after the first switch the block still holds, and
  // it ends between 2.5 and 3.1 s after this one.
  Switch(InputBlockers::LeaguesInputBlocker, true);
  RunSeconds(2.5);
  EXPECT_TRUE(InputBlockerState::TouchInputBlocked());
  RunSeconds(0.6);
  EXPECT_EQ(AppState::GetState("input-blocker"), "off");
  EXPECT_FALSE(InputBlockerState::HardwareInputBlocked());
}

}  // namespace
}  // namespace Kestrel
