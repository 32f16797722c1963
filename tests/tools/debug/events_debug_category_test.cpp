/*
 * Works the entries of the events debug page over a journey of ten levels and checks the journey
 * and saga state they change. The fixture starts the journey and moves to index 3, so each test
 * begins at the same level.
 */
#include "tools/debug/events_debug_category.h"

#include "meta/journey/saga/saga_state.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Kestrel {
namespace {

struct EventsDebugCategoryTest : Testing::JourneyTest {
  EventsDebugCategoryTest() {
    std::vector<std::string> levels;
    // Doubled braces stand for single ones in the format, so i = 3 gives {"id":"L3"}; ids run from
    // L0 to L9.
    for (int i = 0; i < 10; ++i) levels.push_back(fmt::format(R"({{"id":"L{}"}})", i));
    PlayJourney(fmt::format(R"({{"levels":[{}]}})", Join(levels, ",")));
    JourneyState::GoToLevel(3);
  }

  // Builds the list anew at each call, so the text is that of the moment; the item is copied out
  // because the list is a temporary.
  DebugItem Entry(std::string_view title) {
    for (DebugItem& item : page.GetCategoryItems())
      if (item.Title == title) return item;
    throw std::logic_error("no entry");
  }

  EventsDebugCategory page{std::make_shared<LightweightDebugConfig>(), std::make_shared<ClearDataHelper>()};
};

TEST_F(EventsDebugCategoryTest, TheJourneyLevelIsShownAndTypedCountingFromOne) {
  const DebugItem level = Entry("Journey Level");
  // Index 3 is shown as 4, and typing 10 leads to index 9.
  EXPECT_EQ(level.TextValue, "4");
  level.OnTextValueChanged("4");
  EXPECT_EQ(JourneyState::CurrentLevelIndex(), 3) << "confirming the shown number keeps the level";
  level.OnTextValueChanged("10");
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L9");
  EXPECT_EQ(Entry("Journey Level").TextValue, "10");
}

TEST_F(EventsDebugCategoryTest, ANumberOutsideTheJourneyIsRefusedWithALog) {
  const DebugItem level = Entry("Journey Level");
  for (const char* typed : {"0", "11", "-2", "abc", ""}) {
    // Each input has to write its own line; the line of the one before would otherwise satisfy the
    // check.
    log.clear();
    level.OnTextValueChanged(typed);
    EXPECT_EQ(JourneyState::CurrentLevelIndex(), 3) << typed;
    EXPECT_TRUE(Logged("is not in the journey of 10 levels")) << typed;
  }
}

TEST_F(EventsDebugCategoryTest, CompletingTheJourneyMarksItAndItsSagaRecordAndGoesToTheLastLevel) {
  const int completedBefore = SagaState::GetJourneysCompletedAmount();
  Entry("Complete Current Journey").ActionValue();
  EXPECT_TRUE(Logged("OnCompleteCurrentJourneyClicked"));
  EXPECT_TRUE(JourneyState::JourneyCompleted());
  EXPECT_EQ(SagaState::GetJourneysCompletedAmount(), completedBefore + 1);
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L9");
}

}  // namespace
}  // namespace Kestrel
