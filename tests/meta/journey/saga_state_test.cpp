/*
 * Checks the saved saga progress: how a new journey moves it on, what a missing or damaged file
 * gives, and how the journey records follow the server's events. The saga level is the offset left
 * by earlier journeys plus the index in the current one. SagaState is shared by the tests, so each
 * starts with Fresh before it stores its own file. JourneyLevel holds a second copy of the level
 * and place, which has to agree.
 */
#include "meta/journey/saga/saga_state.h"
#include "gameplay/core/journey_level.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

GameServerActivationEventDataModel Journey(int id, std::optional<int> sequence) {
  GameServerActivationEventDataModel event;
  event.ID = id;
  event.SagaSequence = sequence;
  return event;
}

std::vector<int> Ids(const std::vector<SagaJourneyPtr>& journeys) {
  std::vector<int> ids;
  for (const auto& journey : journeys) ids.push_back(journey->journeyId);
  return ids;
}

TEST_F(JourneyTest, ANewJourneyRollsThePreviousJourneysLevelsIntoTheOffset) {
  using Handle = void (*)(const GameServerActivationEventDataModel&);
  struct Case {
    const char* name;
    // The four handlers share one signature, so a single table can drive the online, offline,
    // first and consecutive starts.
    Handle handle;
    int levelIdx, offset, completed;
    GameServerActivationEventDataModel event;
    int offsetAfter, levelIdxAfter, placeAfter, journeyAfter;
  };
  // Leaving at index 29 adds 29 + 1 = 30 levels to the offset; index -1 adds none. A first start
  // online with no journey completed drops the stored offset of 12 to 0, but after a completion it
  // keeps it: 10 + 30 = 40. An event without a place changes the journey id and leaves the stored
  // place at 1.
  const Case cases[] = {
      {"left at index 29", SagaState::HandleNewJourneyConsecutiveOnline, 29, 0, 1, Journey(2, 2), 30, -1, 2, 2},
      {"no level set in the last journey", SagaState::HandleNewJourneyConsecutiveOffline, -1, 12, 1, Journey(2, 2), 12,
       -1, 2, 2},
      {"the same journey", SagaState::HandleNewJourneyConsecutiveOnline, 5, 12, 1, Journey(1, 2), 12, 5, 1, 1},
      {"a journey without a place", SagaState::HandleNewJourneyFirstTimeOffline, 3, 0, 0, Journey(2, std::nullopt), 4,
       -1, 1, 2},
      {"the first start online", SagaState::HandleNewJourneyFirstTimeOnline, 5, 12, 0, Journey(1, 2), 0, -1, 1, 1},
      {"the first start online after a completion", SagaState::HandleNewJourneyFirstTimeOnline, 29, 10, 1,
       Journey(2, 2), 40, -1, 2, 2},
  };
  for (const Case& c : cases) {
    Fresh();
    StoreSaga(1, 1, c.levelIdx, c.offset, "null", c.completed);
    c.handle(c.event);
    Restart();  // What the file keeps.
    EXPECT_EQ(ParseJsonOr<PlayerSagaProgressionDataModel>(Read("player-saga/player-saga-progress.json"), "saga")
                  .sagaLevelOffset,
              c.offsetAfter)
        << c.name;
    // An index of -1 reads as 0, so the saga level of a journey just begun is the bare offset.
    EXPECT_EQ(SagaState::GetLevelIdx(), c.offsetAfter + std::max(0, c.levelIdxAfter)) << c.name;
    EXPECT_EQ(SagaState::GetSeqIdx(), c.placeAfter) << c.name;
    EXPECT_EQ(SagaState::GetCurrentJourneyId(), c.journeyAfter) << c.name;
    // The games' copy, taken as the file is read.
    EXPECT_EQ(JourneyLevel::Get().sagaLevel, SagaState::GetLevelIdx()) << c.name;
    EXPECT_EQ(JourneyLevel::Get().sagaSequence, c.placeAfter) << c.name;
  }
}

TEST_F(JourneyTest, TheSagaStartsFromDefaultsAndKeepsADamagedFileAside) {
  Fresh();
  // Reading with no file present also writes the defaults, which the next check finds on disk.
  EXPECT_EQ(SagaState::GetLevelIdx(), 0);
  EXPECT_EQ(Read("player-saga/player-saga-progress.json"),
            R"({"sagaLevelOffset":0,"journeyLevelIdx":-1,"journeysCompleted":0,"currentJourneyId":-1,)"
            R"("sagaSequenceIdx":-1,"journeys":null})");

  Fresh();
  Write("player-saga/player-saga-progress.json", R"({"sagaLevelOffset":"forty"})");
  // Text where a number belongs makes the file unusable: the defaults apply, and the old content
  // is kept word for word under another name.
  EXPECT_EQ(SagaState::GetLevelIdx(), 0);
  EXPECT_EQ(Read("player-saga/player-saga-progress.json.corrupt"), R"({"sagaLevelOffset":"forty"})");
}

TEST_F(JourneyTest, ALevelIndexSetWhileAJourneyIsClearedChangesNothing) {
  Fresh();
  StoreSaga(1, 1, 29, 10);
  std::vector<int> heard;
  SagaEvents::Get().OnSagaJourneyLevelIdxChanged.Subscribe(WholeRun(), [&](int index) { heard.push_back(index); });
  SagaState::Get().IsBusyClearing = true;
  // If this went through, `heard` would start with a 0.
  SagaState::SetLevelIdx(0);
  SagaState::Get().IsBusyClearing = false;
  // The event carries the index within the journey, 30, while the saga level adds the offset: 10 +
  // 30 = 40.
  SagaState::SetLevelIdx(30);
  EXPECT_EQ(heard, std::vector{30});
  EXPECT_EQ(SagaState::GetLevelIdx(), 40);
  EXPECT_EQ(JourneyLevel::Get().sagaLevel, 40);  // The games' copy follows each change.
}

TEST_F(JourneyTest, SynchronisingGivesEveryListedJourneyARecord) {
  Fresh();
  StoreSaga(1, 1, -1, 0, "[" + SagaJourney(1, 1) + "," + SagaJourney(2, 2, true) + "]");
  // Journey 3 replaces journey 2: as many journeys as records, yet 3 is new.
  StoreEvents({R"({"id":3,"sequence_number":2})", R"({"id":1,"sequence_number":1,"asset_bundle_journey_movies":"v"})"});
  SagaState::SyncWithGameServerState();
  // New records go after the stored ones, so 3 comes last though its event is first. Journey 2 is
  // no longer listed by the server but keeps its record and its completion.
  EXPECT_EQ(Ids(*SagaState::GetAllJourneys()), (std::vector{1, 2, 3}));
  EXPECT_EQ(SagaState::GetSagaJourneyFromJourneyId(1)->assetBundleVideo, "v");
  EXPECT_TRUE(SagaState::IsJourneyCompleted(2));
  EXPECT_FALSE(SagaState::IsJourneyCompleted(3));

  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  MarkCompleted(1);
  SagaState::SetCurrentJourneyCompleted(true);
  // The amount is a count of its own and stands at 1, while two records are completed: 2 was
  // stored that way and 1 is marked here.
  EXPECT_EQ(SagaState::GetJourneysCompletedAmount(), 1);
  EXPECT_EQ(Ids(*SagaState::GetCompletedJourneys()), (std::vector{1, 2}));
  EXPECT_EQ(SagaState::HasMoreJourneys(), true);

  Fresh();
  StoreEvents({});
  SagaState::SyncWithGameServerState();
  // Without events there is no list at all, not an empty one, so the result must be tested before
  // it is dereferenced.
  EXPECT_FALSE(SagaState::GetAllJourneys());
}

TEST_F(JourneyTest, SagaJourneysAreOrderedByPlace) {
  Fresh();
  StoreSaga(1, 1, -1, 0,
            "[" + SagaJourney(4, 2, false, 4, 1) + "," + SagaJourney(5, 2, false, 9, 7) + "," +
                SagaJourney(1, 1, true, 3) + "," + SagaJourney(6, 2, false, 9, 7) + "]");
  // One journey is kept for each place. At place 2, journey 5 goes before 4, whose last two
  // numbers are lower, and before 6, which has equal numbers but is stored later.
  EXPECT_EQ(Ids(OrderPlayerSagaJourneysQry::Execute(*SagaState::GetAllJourneys())), (std::vector{1, 5}));
}

}  // namespace
}  // namespace Testing
