/*
 * Checks what survives the two ways of clearing stored data. Both tests store something, call the
 * helper, restart the app through the fixture and then look at what is left, so whatever is
 * written between the clearing and the restart counts too.
 */
#include "tools/debug/clear_data_helper.h"

#include "tests/support/app_test.h"
#include "tests/tools/debug/stored_data.h"

namespace Kestrel {
namespace {

struct ClearDataHelperTest : Testing::AppTest {
  ClearDataHelper helper;
};

TEST_F(ClearDataHelperTest, ClearingThePreferencesKeepsOnlyTheDebugLogsSwitch) {
  for (const std::optional<int> debugLogs : {std::optional<int>(), std::optional(0), std::optional(1)}) {
    Preferences::DeleteAll();
    Preferences::SetString("other", "x");
    if (debugLogs) Preferences::SetInt(ClearDataHelper::DebugLogsKey, *debugLogs);
    helper.ClearPlayer();
    Restart();
    EXPECT_FALSE(Preferences::HasKey("other"));
    // The read falls back to -1 for a missing key, so expecting 0 when the switch was never set
    // means that clearing writes it as 0.
    EXPECT_EQ(Preferences::GetInt(ClearDataHelper::DebugLogsKey, -1), debugLogs.value_or(0));
  }
}

TEST_F(ClearDataHelperTest, DeletingAllDataLeavesAFirstStartThatNothingSavedAfterwardsUndoes) {
  Testing::StoreSomeOfEverything();
  Preferences::SetInt(ClearDataHelper::DebugLogsKey, 1);
  helper.ClearAllData();
  EXPECT_TRUE(Logged("Quit application..."));
  // What the running app still holds is saved as it ends.
  Preferences::SetInt("CRV_Application_AppStartCount", 8);
  Files::CreateFolder(DataDirectory::Persistent());
  Files::Write(DataDirectory::Persistent() / "top.json", "{\"old\":1}");
  Restart();
  EXPECT_THAT(Testing::KeptFiles(), testing::IsEmpty());
  EXPECT_FALSE(Preferences::HasKey("CRV_Application_AppStartCount"));
  EXPECT_EQ(Preferences::GetInt(ClearDataHelper::DebugLogsKey), 1);
}

}  // namespace
}  // namespace Kestrel
