/*
 * Drives the choice of the current journey from a list of events, the saga's record and the
 * completed journeys, and reads the outcome back through the queries. Tests start from Fresh and
 * put their files in place before the first choice, because JourneyGameServerState carries its
 * choice in static state from one call to the next. After Restart a choice has to come from what
 * is on disk. Besides the plain choice they cover served lists, the shipped list, expiry, and the
 * next place in the saga.
 */
#include "gameplay/core/game_states.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/content/game_server_state.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/test_bundles.h"

namespace Testing {
namespace {

using namespace Kestrel;

TEST_F(JourneyTest, TheJourneyChosenFollowsTheSagaAndTheCompletedJourneys) {
  // The defaults describe a player without a saga: place and journey are -1 and the saga's list is
  // null. An empty `chosen` means that no journey is left to play, which is a valid outcome and
  // not an error.
  struct Case {
    const char* name;
    std::vector<std::string> events;
    std::vector<int> completed;
    bool offline = false;
    int sagaPlace = -1, sagaJourney = -1;
    std::string sagaJourneys = "null";
    bool askingForTheNext = false;
    std::optional<int> chosen;
  };
  const std::string first = SagaJourney(1, 1, true);
  const std::vector<std::string> three = {Event(1, "1"), Event(2, "2"), Event(3, "3")};
  // Two events at place 1 whose third arguments are 5 and 9 give the second, so the higher value
  // wins a tie. Places 1, 2 and 0 with the last one completed give place 1, the lowest left. An
  // event without a place is passed over while another event has one, yet it is chosen when it
  // stands alone.
  const Case cases[] = {
      {"a lone journey without a place", {Event(7, "null")}, {}, false, -1, -1, "null", false, 7},
      {"a lone completed journey", {Event(7, "1")}, {7}, false, -1, -1, "null", false, std::nullopt},
      {"a journey without a place among others",
       {Event(1, "null"), Event(2, "2")},
       {},
       false,
       -1,
       -1,
       "null",
       false,
       2},
      {"two journeys at one place", {Event(1, "1", 5), Event(2, "1", 9)}, {}, false, -1, -1, "null", false, 2},
      {"the lowest place not completed",
       {Event(1, "1"), Event(2, "2"), Event(3, "0")},
       {3},
       false,
       -1,
       -1,
       "null",
       false,
       1},
      {"a missing place, which is -1", {Event(1, ""), Event(2, "3")}, {}, false, -1, -1, "null", false, 2},
      {"offline, the saga's journey", three, {}, true, 2, 2, "null", false, 2},
      {"offline, past the saga's completed journey", three, {2}, true, 2, 2, "null", false, 3},
      {"online, the saga's journey until it is completed", three, {1}, false, 2, 2, "[" + first + "]", false, 2},
      {"online, a finished journey asks for the next", three, {1, 2}, false, 2, 2, "[" + first + "]", true, 3},
      {"every journey completed", {Event(1, "1"), Event(2, "2")}, {1, 2}, false, -1, -1, "null", false, std::nullopt},
  };
  for (const Case& c : cases) {
    // Rows must not inherit completed journeys or a saga from the row before.
    Fresh();
    StoreEvents(c.events);
    // The -1 and 0 are the level index and the level offset, which play no part in these rows.
    StoreSaga(c.sagaPlace, c.sagaJourney, -1, 0, c.sagaJourneys);
    for (const int id : c.completed) MarkCompleted(id);
    JourneyGameServerState::Get().didCompleteJourneyGetNextSagaIdx = c.askingForTheNext;
    const auto chosen = JourneyGameServerState::GetActivationJourney(c.offline, -1);
    // Comparing optional ids lets a null journey match an empty expectation without being
    // dereferenced.
    EXPECT_EQ(chosen ? std::optional(chosen->ID) : std::nullopt, c.chosen) << c.name;
  }
}

TEST_F(JourneyTest, MakingAJourneyCurrentMovesTheSagaAndNamesTheNextJourney) {
  Fresh();
  StoreEvents({Event(1, "1", 0, R"({"levels_file_id":4})"), Event(2, "2")});
  // Journey 1 holds the lowest place, so it becomes current, and one call also moves the saga and
  // the pagination to it.
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  EXPECT_EQ(GetCurrentEventIdQry::Execute(), 1);
  EXPECT_EQ(GetCurrentEventGuidQry::Execute(), "Activation-1");
  EXPECT_EQ(GetCurrentLevelBankIdQry::Execute(), 4);
  EXPECT_EQ(SagaState::GetCurrentJourneyId(), 1);
  EXPECT_EQ(SagaState::GetSeqIdx(), 1);
  EXPECT_EQ(JourneyPaginationState::CurrentJourneyId(), 1);
  EXPECT_EQ(JourneyPaginationState::NextJourneyId(), 2);
  EXPECT_FALSE(IsNewJourneyQry::Execute());

  // After the last journey there is none to name as next, not the one just finished.
  MarkCompleted(1);
  // Completion is marked before the current journey is cleared, so that the new choice passes over
  // 1 and lands on 2.
  ActivationJourneyState::Clear();
  JourneyGameServerState::JourneyCompletedGetNewJourney();
  EXPECT_EQ(GetCurrentEventIdQry::Execute(), 2);
  // Event 2 was stored without a levels_file_id, so the bank of journey 1, which was 4, must not
  // linger.
  EXPECT_EQ(GetCurrentLevelBankIdQry::Execute(), std::nullopt);
  EXPECT_EQ(JourneyPaginationState::NextJourneyId(), -1);
}

TEST_F(JourneyTest, OnlineAJourneyInPlayStaysCurrentWhateverTheNewList) {
  Fresh();
  StoreEvents({Event(1, "1"), Event(2, "2")});
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  // In Classic mode the current journey is protected: the list that follows omits event 1
  // altogether, and still 1 stays current.
  GameStates::Get().SetGameMode(GameModes::Classic);
  JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
      JourneyFiles::ReadActivationEvents(Events({Event(2, "1"), Event(3, "2")})));
  JourneyGameServerState::CheckAndSetNextJourney(false);
  EXPECT_EQ(GetCurrentEventIdQry::Execute(), 1);
  // The list received is stored for the next start, as the game wrote it.
  const auto stored = JourneyFiles::ReadActivationEvents(Read("activation-journeys.json"));
  // Asserted rather than expected, since the next line indexes into the list.
  ASSERT_EQ(stored->events.size(), 2u);
  EXPECT_EQ(stored->events[0]->DebugNote, "SetGameServerActivationEventsDataModel");

  // The mode is all that changes before the same call is made again; now the new list applies and
  // its place 1 gives journey 2.
  GameStates::Get().SetGameMode(GameModes::Tutorial);
  JourneyGameServerState::CheckAndSetNextJourney(false);
  EXPECT_EQ(GetCurrentEventIdQry::Execute(), 2);
}

TEST_F(JourneyTest, AServedListWithoutEventsLeavesTheJourneyAndItsStoredList) {
  Fresh();
  StoreEvents({Event(1, "1")});
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  // Kept as raw text, so that even a rewrite with the same meaning but other bytes would show up
  // below.
  const std::string stored = Read("activation-journeys.json");
  for (const std::string_view body : {"{}", R"({"events":[]})", R"({"events":null})"}) {
    SCOPED_TRACE(body);
    JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
        JourneyFiles::ReadActivationEvents(body));
    // This call drops the current journey before choosing, so journey 1 can return only if the
    // list in force still holds it.
    JourneyGameServerState::ClearAndSetOnlineJourney();
    EXPECT_EQ(GetCurrentEventIdQry::Execute(), 1);
    EXPECT_EQ(Read("activation-journeys.json"), stored);
  }
  // Proves the same for the file: with memory gone, the choice rests on the stored list.
  Restart();
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  EXPECT_EQ(GetCurrentEventIdQry::Execute(), 1);
}

TEST_F(JourneyTest, WithoutAStoredListTheShippedOneIsUsedAndKept) {
  Fresh();
  Resources::Override("OfflineData/activation_events", Events({Event(5, "1")}));
  // No list was stored after Fresh, so this call falls back to the resource and then writes it out
  // as the stored list.
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  EXPECT_EQ(GetCurrentEventIdQry::Execute(), 5);
  EXPECT_THAT(Read("activation-journeys.json"), testing::HasSubstr(R"("id":5)"));

  // A damaged stored list is kept aside, and the shipped one stands in.
  Write("activation-journeys.json", R"({"events":[{"id":"seven"}]})");
  // An id of "seven" is well-formed JSON of the wrong type, so damage includes text that parses
  // but does not fit the fields.
  Restart();
  Resources::Override("OfflineData/activation_events", Events({Event(5, "1")}));
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  EXPECT_EQ(GetCurrentEventIdQry::Execute(), 5);
  EXPECT_TRUE(std::filesystem::exists(File("activation-journeys.json.corrupt")));
}

TEST_F(JourneyTest, AnActivationJourneyStartsOnceAndExpiresOnlyWhileTheSagaIsOff) {
  Fresh();
  Write("activation-journeys.json", Events({R"({"id":1,"sequence_number":1,"duration":3600})", Event(2, "2")}));
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  // Being current is not the same as having started: the start date stays empty until
  // StartActivationJourney is called.
  EXPECT_FALSE(GetCurrentStartDateQry::Execute());
  ActivationJourneyState::StartActivationJourney();
  const auto start = GetCurrentStartDateQry::Execute();
  ASSERT_TRUE(start);
  EXPECT_EQ(*GetCurrentEndDateQry::Execute() - *start, TimeSpan::FromSeconds(3600));
  // Two hours are 7200 seconds against a duration of 3600, so the journey is overdue. Starting it
  // again must not move the start date, or it would gain another hour.
  Clock::Get().Advance(TimeSpan::FromHours(2));
  ActivationJourneyState::StartActivationJourney();
  EXPECT_EQ(GetCurrentStartDateQry::Execute(), start);

  const auto journey = JourneyGameServerState::GetCurrentActivationJourney();
  EXPECT_FALSE(ActivationJourneyState::HasCompletedActivationJourney(*journey)) << "the saga is on";
  // Time alone does not complete the journey. With the clock untouched, switching the saga off
  // turns the same question from false to true.
  GameServerState::Get().GameServerConfig.SagaConfig.SetValue({.enabled = false});
  EXPECT_TRUE(ActivationJourneyState::HasCompletedActivationJourney(*journey));
  // An expired journey is skipped like a completed one, which leaves the event at place 2.
  EXPECT_EQ(JourneyGameServerState::GetActivationJourney(true, -1)->ID, 2);
}

TEST_F(JourneyTest, TheNextSagaJourneyIsTheNextPlaceOffered) {
  Fresh();
  StoreEvents({Event(2, "2"), Event(3, "3"), Event(5, "5", 1), Event(6, "5", 2), Event(7, "6")});
  // The player stands at place 3 and no event has place 4, so the next place offered is 5. Events
  // 5 and 6 share it, and 6 wins with the higher third argument.
  StoreSaga(3, 3);
  EXPECT_EQ(GetNextSagaJourneyQry::Execute()->ID, 6);
  const AppStateForJourney app = GetCurrentAppStateForJourneyQry::Execute();
  // Events 3, 5, 6 and 7 lie at or after place 3, but the two at place 5 count once: places 3, 5
  // and 6 make 3.
  EXPECT_EQ(app.SagaJourneysCount, 3);  // From the player's own place on.
  EXPECT_FALSE(app.IsInMainMenu || app.IsInGame || app.IsInSplashScreen || app.IsInAssetsLoading);

  Fresh();
  StoreSaga(-1, -1);
  EXPECT_FALSE(GetNextSagaJourneyQry::Execute());
  EXPECT_FALSE(GetCurrentAppStateForJourneyQry::Execute().SagaJourneys) << "no list in force without events";
}

}  // namespace
}  // namespace Testing
