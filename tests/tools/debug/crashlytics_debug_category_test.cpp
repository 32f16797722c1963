/*
 * Exercises the crash-reporting page of the debug menu by looking up its entries by title and
 * running their actions. Actions that let an error escape go through a real button press, so that
 * the error reaches the frame loop and counts as a fault. Those that just report something are
 * called directly.
 */
#include "tools/debug/crashlytics_debug_category.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "platform/crash_reports.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

struct CrashlyticsDebugCategoryTest : Testing::AppTest {
  // The entries are built afresh at each call. `occurrence` counts down on a matching title alone,
  // as "Trigger Non Fatal Exception" is listed twice: 0 takes the first and 1 the second. A title
  // that is not found throws, so a renamed entry fails its test.
  std::function<void()> Action(std::string_view title, int occurrence = 0) {
    for (DebugItem& item : page.GetCategoryItems())
      if (item.Title == title && occurrence-- == 0) return item.ActionValue;
    throw std::logic_error("no entry");
  }
  // As the menu runs a press: a tap on a button, whose escaping error reaches the frame loop.
  void Press(std::function<void()> action) {
    Node& node = Root().AddChild("Button").Stretch();
    node.Add<Image>().raycastTarget = true;
    node.Add<Button>().OnClick(std::move(action));
    Input::Get().QueuePointerDown(kScreenSize / 2.f);
    RunFrames();
    Input::Get().QueuePointerUp(kScreenSize / 2.f);
    RunFrames();
    // The button covers the screen, so it has to go before the next press, which lands on the same
    // spot.
    node.Destroy();
    RunFrames();
  }

  CrashlyticsDebugCategory page{std::make_shared<LightweightDebugConfig>()};
};

TEST_F(CrashlyticsDebugCategoryTest, ThePageOffersSixButtonsAndNoTestOfAnAppNotResponding) {
  std::vector<std::string> titles;
  for (const DebugItem& item : page.GetCategoryItems()) {
    EXPECT_TRUE(item.ActionValue);
    titles.push_back(item.Title.value_or(""));
  }
  EXPECT_THAT(titles, testing::ElementsAre("Trigger Exception", "Trigger Non Fatal Exception", "Trigger Crash",
                                           "Trigger NRE", "Trigger Non Fatal Exception", "Set Metadata"));
}

TEST_F(CrashlyticsDebugCategoryTest, TheExceptionAndTheMissingReferenceEachCountOneFault) {
  LoadScene([](Node&) {});
  expectedFaults = 2;
  Press(Action("Trigger Exception"));
  EXPECT_TRUE(Logged("[JQ][NOT A BUG] -> Testing Exception"));
  Press(Action("Trigger NRE"));
}

TEST_F(CrashlyticsDebugCategoryTest, NonFatalErrorsAreReportedWithoutAFault) {
  Action("Trigger Non Fatal Exception")();
  Action("Trigger Non Fatal Exception", 1)();
  EXPECT_THAT(Platform::CrashReports::Get().exceptions,
              testing::ElementsAre("[JQ][NOT A BUG] -> Testing Non Fatal Exception",
                                   "[JQ][NOT A BUG] -> Testing Non Fatal Exception"));
}

TEST_F(CrashlyticsDebugCategoryTest, EachPressOfSetMetadataCountsOnAcrossRebuiltEntries) {
  for (const char* count : {"1", "2", "3"}) {
    Action("Set Metadata")();
    EXPECT_EQ(Platform::CrashReports::Get().userMetadata["DebugMetaClicked"], count);
  }
}

}  // namespace
}  // namespace Kestrel
