/*
 * Drives the main page of the developer menu through the items it hands out: a test picks an item
 * by title, calls its setter or action, then checks the log level, preferences and files. The log
 * switch acts only while the page is subscribed; the environment choice needs no subscription and
 * is judged after a restart.
 */
#include "tools/debug/main_debug_category.h"

#include "engine/scene/app.h"
#include "kit/core/logging.h"
#include "tests/support/app_test.h"
#include "tests/tools/debug/stored_data.h"

namespace Kestrel::DebugMenu {
namespace {

using Corvane::Logger;

struct MainDebugCategoryTest : Testing::AppTest {
  // Asks for the list anew and returns a copy, so an item shows the values of the moment it was
  // fetched. A missing title throws and fails the test.
  DebugItem Entry(std::string_view title) {
    for (DebugItem& item : page.GetCategoryItems())
      if (item.Title == title) return item;
    throw std::logic_error("no entry");
  }
  std::shared_ptr<LightweightDebugConfig> config = std::make_shared<LightweightDebugConfig>();
  MainDebugCategory page{config, std::make_shared<ClearDataHelper>()};
};

TEST_F(MainDebugCategoryTest, ThePageListsItsSwitchesBeforeTheButtonsOfThePages) {
  page.CategoriesItems = {DebugItem::Action("Ads", [] {})};
  std::vector<std::string> titles;
  for (const DebugItem& item : page.GetCategoryItems()) titles.push_back(item.Title.value_or(""));
  EXPECT_THAT(titles, testing::ElementsAre("Show Debug Config", "Show SDK Logs", "Environment", "Enable Interstitials",
                                           "Delete All Data", "Ads"));
  const DebugItem environment = Entry("Environment");
  EXPECT_THAT(*environment.DropDownOptions, testing::ElementsAre("Production", "Staging", "Development"));
  EXPECT_EQ(environment.CurrentDropDownValue, 0);
  // The stored number is an index into the options, so 2 means Development. The copy fetched above
  // still says 0, hence the second Entry call.
  Preferences::SetInt("CRV_GameServer_EnvironmentOverride", 2);
  EXPECT_EQ(Entry("Environment").CurrentDropDownValue, 2);
}

TEST_F(MainDebugCategoryTest, SdkLogsSetTheKitsLevelAtOnceOnlyWhileThePageIsOpen) {
  // Verbose is neither level that the switch sets, Info or Error, so a write by the closed page
  // would show.
  Logger::SetLogLevel(Logger::Level::Verbose);
  Entry("Show SDK Logs").ToggleSetter(false);
  EXPECT_EQ(Logger::LogLevel(), Logger::Level::Verbose) << "start-up's level holds until a change on the open page";
  page.Subscribe();
  Entry("Show SDK Logs").ToggleSetter(true);
  EXPECT_EQ(Logger::LogLevel(), Logger::Level::Info);
  Entry("Show SDK Logs").ToggleSetter(false);
  EXPECT_EQ(Logger::LogLevel(), Logger::Level::Error) << "the kit's quietest still shows errors";
  page.Unsubscribe();
}

TEST_F(MainDebugCategoryTest, ChoosingAnEnvironmentWipesAllDataAndKeepsOnlyAChangedChoiceForTheNextStart) {
  // The settings say Production. Chosen, in turn: the settings' own with another stored, then another.
  for (const auto [stored, chosen, kept] : {std::tuple{1, 0, -1}, {-1, 2, 2}}) {
    SCOPED_TRACE(chosen);
    Testing::StoreSomeOfEverything();
    Preferences::SetString("other", "x");
    // With -1 neither key is written. Round one stores 1 and chooses 0, the settings' own, so no
    // override may remain and GetInt falls back to -1; round two stores nothing, chooses 2 and
    // must find 2.
    for (const char* key : {"CRV_GameServer_EnvironmentOverride", "CRV_LiveOps_EnvironmentOverride"})
      if (stored >= 0) Preferences::SetInt(key, stored);
    Entry("Environment").DropdownActionValue(chosen);
    EXPECT_TRUE(Logged("All data deleted successfully"));
    EXPECT_TRUE(AppEvents::Get().quitRequested);
    Preferences::SetString("other", "old state");  // Saved as the app ends, or would be.
    Restart();
    EXPECT_THAT(Testing::KeptFiles(), testing::IsEmpty());
    EXPECT_FALSE(Preferences::HasKey("other"));
    EXPECT_EQ(Preferences::GetInt("CRV_GameServer_EnvironmentOverride", -1), kept);
    EXPECT_EQ(Preferences::GetInt("CRV_LiveOps_EnvironmentOverride", -1), kept);
    Preferences::DeleteAll();
  }
}

}  // namespace
}  // namespace Kestrel::DebugMenu
