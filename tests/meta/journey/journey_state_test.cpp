/*
 * Checks how a levels file and the saved progress combine into the current level, and how that
 * level is kept in step with the saga. StartAt prepares the files and makes journey 1 current;
 * Install then brings in the levels, and that is the moment the saved index takes effect. From
 * there tests win levels, restart, fill the disk or damage files, and compare memory with what was
 * written. The last two tests cover the reading of levels files alone.
 */
#include "meta/journey/core/journey_state.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/content/asset_bundle_state.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/full_disk.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct JourneyStateTest : JourneyTest {
  // Journey 1 is current, and its player is at `index`, after `offset` levels of the saga's earlier journeys, where
  // the saga places them at `sagaIndex`.
  void StartAt(int index, int offset = 0, int sagaIndex = -1) {
    Fresh();
    // Without an offset or an index no saga is stored at all, which is how a first start looks.
    if (offset > 0 || sagaIndex >= 0) StoreSaga(1, 1, sagaIndex, offset);
    StoreEvents({Event(1, "1", 0, R"({"levels_file_id":1})"), Event(2, "2")});
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    // Written before Install, which picks up the saved index. An index of -1 leaves the file out.
    if (index >= 0) Write("user-journey-data.json", fmt::format(R"({{"currentLevelIndex":{}}})", index));
  }
  static void Install(const std::string& levels) {
    // Always installs for journey 1, whatever journey is current, and through the resources path,
    // which sets the asset load type.
    JourneyState::SetGameServerJourneyDataModelFromResources(JourneyFiles::ReadLevels(levels), 1, true);
  }
  void EnterScene(const std::string& name) {
    // An empty scene is enough, as only its name matters to the code under test. The frames after
    // the load let the change of scene finish.
    Scenes::Get().Register(name, [](Node&) {});
    Scenes::Get().Load(name);
    RunFrames();
  }
};

TEST_F(JourneyStateTest, InstallingALevelsFileMakesTheSavedLevelCurrent) {
  StartAt(3);
  int changes = 0;
  JourneyEvents::Get().CurrentJourneyDataModelChanged.Subscribe(WholeRun(), [&] { ++changes; });
  Install(Levels(10, {4, 6}));
  // One install raises one event, so listeners do not rebuild twice.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(JourneyState::GetJourneyDataModel()->assetLoadType, AssetLoadTypes::Resources);
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L3");
  EXPECT_EQ(JourneyState::GetCurrentLevelScoreGoal(), 400);
  EXPECT_EQ(GetLevelGoalsScoreTargetQry::Execute(), 400);
  // The id joins the journey's guid, Activation-1, and the level index, 3.
  EXPECT_EQ(JourneyLevel::Get().UniqueId(), "Activation-1-3");
  // Pages of 4 and 6 levels end at indices 3 and 9, and the last level of a page is the one with
  // the award.
  EXPECT_TRUE(JourneyState::IsAwardLevel());
  // The file held nothing but currentLevelIndex. Installing writes it out in full: the last seen
  // level follows the current one, and the lobby's marks become 0. Whole text is compared, so the
  // names and order of the fields are fixed too.
  EXPECT_EQ(Read("user-journey-data.json"),
            R"({"journeyId":"journey","levelCount":10,"currentLevelIndex":3,"lastSeenLevelIndex":3,)"
            R"("timeLastPlayed":0,"journeyCompleted":false,"gameServerJourneyVariantId":1,"lobbyLastSeenPageIdx":0,)"
            R"("lobbyLastSeenCellIdx":0,"lobbyLastRevealedCellIdx":0})");
  // Installing also stores the levels themselves, so that they can be loaded offline later.
  EXPECT_EQ(JourneyState::LoadOfflineLevelData()->levels.size(), 10u);

  // A won level moves the journey, the saga and the difficulty statistics on, until the last.
  InvHandDdaState::UpsertCurrentJourneyAttempts(false);
  // The attempt must exist first, or its absence after NextLevel would prove nothing.
  ASSERT_TRUE(InvHandDdaState::GetCurrentLevelStats());
  JourneyState::NextLevel();
  EXPECT_FALSE(InvHandDdaState::GetCurrentLevelStats());
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L4");
  EXPECT_EQ(SagaState::GetLevelIdx(), 4);
  // Index 9 is the last of 10 levels. NextLevel must stop there, since index 10 would have no
  // level behind it.
  JourneyState::GoToLevel(9);
  EXPECT_FALSE(JourneyState::HasMoreLevels());
  JourneyState::NextLevel();
  EXPECT_EQ(JourneyState::CurrentLevelIndex(), 9);
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L9");
}

TEST_F(JourneyStateTest, AWonLevelIsSavedAsWonBeforeTheJourneyMovesOn) {
  StartAt(3);
  Install(Levels(10));
  HandleJourneyLevelWonCmd::Execute();
  // The won level stays current until the end-of-game flow moves on; a game killed before that goes on from the next.
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L3");
  EXPECT_THAT(Read("user-journey-data.json"), testing::HasSubstr(R"("currentLevelIndex":4,)"));
  // Only the file can carry the win across, so the journey resumes at 4 although L3 was current in
  // memory.
  Restart();
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  Install(Levels(10));
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L4");
  // With no earlier journeys the offset is 0, so the saga's level equals the journey's index. Had
  // just one of the two files been saved, they would differ here.
  EXPECT_EQ(SagaState::GetLevelIdx(), 4);
}

// The chest store writes the win once there is room too; a start that found only the chest would replay the level.
TEST_F(JourneyStateTest, AWinSavedOnAFullDiskIsWrittenOnceThereIsRoom) {
  StartAt(3);
  Install(Levels(10));
  {
    // The disk is full for as long as this object lives, hence the block around it. The two
    // seconds inside let retries run and fail as well.
    const FullDisk full;
    HandleJourneyLevelWonCmd::Execute();
    RunSeconds(2);
  }
  EXPECT_THAT(Read("user-journey-data.json"), testing::HasSubstr(R"("currentLevelIndex":3,)"));
  // The disk has room again and no command is repeated: the pending write lands while the game
  // merely runs.
  RunSeconds(2);
  EXPECT_THAT(Read("user-journey-data.json"), testing::HasSubstr(R"("currentLevelIndex":4,)"));
  Restart();
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  Install(Levels(10));
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L4");
}

TEST_F(JourneyStateTest, LostPreferencesLeaveTheJourneyThatItsProgressFileNames) {
  StartAt(3);
  Install(Levels(10));
  // Fetched before the table is built, because the rows' functions hold it by reference.
  const std::string key = JourneyState::GetLastJourneyGuidKey();
  struct Case {
    const char* name;
    std::function<void()> spoil;
    bool sameJourney;
    int level;
  };
  // A guid that is missing, malformed or of another type is ignored, and the journey named in the
  // progress file decides: the player keeps level 3 if it is the current one and starts at 0 if
  // not. "Activation-" lacks its number and counts as malformed. "Activation-7" is well formed, so
  // it overrules the file and the player starts at 0.
  const std::vector<Case> cases{
      {"lost", [] { Preferences::DeleteAll(); }, true, 3},
      {"spoilt past any guid", [&] { Preferences::SetString(key, std::string(5000, 'x')); }, true, 3},
      {"of another type", [&] { Preferences::SetFloat(key, -9.9e30f); }, true, 3},
      {"lost, and another journey current", [] { Preferences::DeleteAll(); }, false, 0},
      {"spoilt, and another journey current", [&] { Preferences::SetString(key, "Activation-"); }, false, 0},
      // A guid that the game could have written still decides.
      {"naming another journey", [&] { Preferences::SetString(key, "Activation-7"); }, true, 0},
  };
  for (const Case& c : cases) {
    StartAt(3);
    Install(Levels(10));
    // Progress for journey 1 at level 3 is on disk by now. The preferences are spoilt after the
    // restart and before a journey is made current, the point where the remembered guid matters.
    Restart();
    c.spoil();
    // Replaces the list with one that lacks journey 1, so the saved progress belongs to a journey
    // that is no longer current.
    if (!c.sameJourney) StoreEvents({Event(2, "1", 0, R"({"levels_file_id":1})")});
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    Install(Levels(10));
    EXPECT_EQ(JourneyState::CurrentLevelIndex(), c.level) << c.name;
  }
}

TEST_F(JourneyStateTest, OnlyAWonLevelInEitherProgressFileCountsAsProgressPastTheStart) {
  struct Case {
    const char *journey, *saga;
    bool past;
  };
  // Either file is enough. An index above 0, a completed journey or levels from earlier journeys
  // count as progress, so index 0 with journeyCompleted is past the start. A damaged file adds
  // nothing and does not hide what the other one says.
  for (const auto [journey, saga, past] : {
           Case{"", "", false},
           Case{R"({"currentLevelIndex":0})", R"({"journeyLevelIdx":0,"sagaSequenceIdx":1})", false},
           Case{R"({"currentLevelIndex":8})", "", true},
           Case{R"({"currentLevelIndex":0,"journeyCompleted":true})", "", true},
           Case{"\x9c{noise", R"({"sagaLevelOffset":40,"journeyLevelIdx":0,"journeysCompleted":1})", true},
           Case{R"({"currentLevelIndex":3})", "\x9c{noise", true},
           Case{"", R"({"journeyLevelIdx":"seven"})", false},
       }) {
    Fresh();
    // No journey is made current and no levels are installed: the answer comes from the two files
    // alone.
    Write("user-journey-data.json", journey);
    Write("player-saga/player-saga-progress.json", saga);
    EXPECT_EQ(JourneyState::SavedProgressPastStart(), past) << journey << " " << saga;
  }
}

// Also the largest int, held at the longest saga so that the saga's level, which adds it to earlier journeys' levels,
// and the level after it stay ints.
TEST_F(JourneyStateTest, AnIndexBeyondTheLevelsWaitsForTheNextSetter) {
  // With 20 levels the last index is 19. A stored 25 is kept as read, and with 23 earlier levels
  // the saga stands at 23 + 25 = 48.
  for (const auto [stored, read] : {std::pair{25, 25}, {std::numeric_limits<int>::max(), kMostSagaLevels}}) {
    StartAt(stored, 23);
    Install(Levels(20));
    EXPECT_EQ(JourneyState::CurrentLevelIndex(), read);
    EXPECT_EQ(SagaState::GetLevelIdx(), 23 + read);
    // No level exists at such an index, so the current level and its goals are empty, and callers
    // must cope with that.
    EXPECT_FALSE(JourneyLevel::Get().level);
    EXPECT_FALSE(GetEnabledLevelGoalsQry::Execute());
    // Setting the index is what brings it into range: 25 becomes 19, the last of the 20 levels.
    JourneyState::SetCurrentLevelIndex(stored);
    EXPECT_EQ(JourneyState::CurrentLevelIndex(), 19);
  }
}

TEST_F(JourneyStateTest, TheSavedLevelIsNotLoweredToTheJourneyShownBeforeTheInstall) {
  StartAt(25);
  Write("user-journey-data.json", R"({"currentLevelIndex":25,"lastSeenLevelIndex":22})");
  // This journey has 5 levels, so fitting the index to it would turn 25 into 4 and lose the place
  // before the real levels arrive.
  JourneyState::SetJourneyDataModel(JourneyFiles::ReadLevels(Levels(5))->ToJourneyDataModel(), false);
  Install(Levels(40));
  EXPECT_EQ(JourneyState::CurrentLevelIndex(), 25);
  // The last seen level is kept as well, and apart from the current one: 22 is not raised to 25.
  EXPECT_EQ(JourneyState::LastSeenLevelIndex(), 22);
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L25");
}

TEST_F(JourneyStateTest, TheJourneysQueriesCountLevelsAndPages) {
  StartAt(-1);
  // Pages of 24 and 26 levels end at indices 23 and 49, the only two rows with an award.
  Install(Levels(50, {24, 26}));
  struct Case {
    int index, lastSeen;
    int lastSeenRead, won;
    bool awardLevel;
  };
  // A last seen level of -1 reads as the current level, and one ahead of it is held back, so 9 at
  // index 7 reads as 7. One behind it is kept, as 2 at index 23. Levels won equal the index,
  // because the current level is not won yet.
  const Case cases[] = {
      {0, -1, 0, 0, false}, {7, -1, 7, 7, false},    {7, 9, 7, 7, false},
      {23, 2, 2, 23, true}, {22, -1, 22, 22, false}, {49, -1, 49, 49, true},
  };
  for (const Case& c : cases) {
    JourneyState::SetCurrentLevelIndex(c.index);
    JourneyState::SetLastSeenLevelIndex(c.lastSeen);
    EXPECT_EQ(JourneyState::LastSeenLevelIndex(), c.lastSeenRead) << c.index;
    EXPECT_EQ(JourneyState::GetLevelsWonCount(), c.won) << c.index;
    EXPECT_EQ(JourneyState::IsAwardLevel(), c.awardLevel) << c.index;
  }
  // The index is still 49 from the last row. Completion is what makes the count 50, as no index
  // stands for the level after the last.
  JourneyState::SetJourneyCompleted(true);
  EXPECT_EQ(JourneyState::GetLevelsWonCount(), 50);
  EXPECT_EQ(JourneyState::LastCompletedLevelIndex(), 49);
}

TEST_F(JourneyStateTest, ALevelsFileWithoutLevelsNeverReplacesAJourney) {
  StartAt(2);
  Install(Levels(10));
  for (const char* text : {R"({"levels":[]})", "{}"}) {
    // ReadLevels gives null for both texts, so this covers a missing journey; the next call covers
    // one that exists but has no levels.
    JourneyState::SetGameServerJourneyDataModelFromDownload(JourneyFiles::ReadLevels(text), 1, true);
    JourneyState::SetGameServerJourneyDataModelFromDownload(std::make_shared<GameServerJourneyDataModel>(), 1, true);
    JourneyState::CheckConsecutiveLoads(1, text, std::nullopt);
  }
  EXPECT_EQ(JourneyState::GetLevelCount(), 10);
  const auto level = JourneyState::GetCurrentLevelGameServerLevelDataModel();
  ASSERT_TRUE(level);
  EXPECT_EQ(level->id, "L2");
  // The rejected text leaves no config behind for journey 1, so no later reload can pick it up.
  EXPECT_FALSE(JourneyConfigState::GetConfig(1));
  // The stored levels survive too, or the next offline start would have nothing to play.
  EXPECT_EQ(JourneyState::LoadOfflineLevelData()->levels.size(), 10u);
}

TEST_F(JourneyStateTest, ANewerLevelsFileWaitsForTheNextJourneyGame) {
  StartAt(2);
  Install(Levels(10));
  // The mode and the game scene together make this a journey game, during which the levels must
  // not change under the player.
  GameStates::Get().SetGameMode(GameModes::Journey);
  EnterScene("3-Game");
  Install(Levels(12));
  EXPECT_EQ(JourneyState::GetLevelCount(), 10) << "not during a journey game";

  // The newer levels are handed over with a config whose levels file is 2, and they wait until a
  // new journey game starts.
  JourneyState::CheckConsecutiveLoads(1, Levels(12), GameServerConfigDataModel{.LevelsFileID = 2});
  JourneyGameListener journey;
  // The listener has to be running before the event is raised, since it is what applies the
  // waiting levels.
  journey.Start();
  GameEvents::Get().NewJourneyGameStarts.Raise();
  EXPECT_EQ(JourneyState::GetLevelCount(), 12);
  EXPECT_EQ(JourneyState::GetJourneyDataModel()->assetLoadType, AssetLoadTypes::BackendApiOverride);
  // The place is kept across the swap: index 2 now points into the 12 new levels.
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L2");
  JourneyState::CheckAndReloadJourneyData();  // The same version again changes nothing.
  EXPECT_EQ(JourneyState::GetJourneyDataModel()->assetLoadType, AssetLoadTypes::BackendApiOverride);

  EnterScene("2-MainMenu-1");
  // Outside a game an install applies at once and replaces even the levels that came from the
  // override.
  Install(Levels(11));
  EXPECT_EQ(JourneyState::GetLevelCount(), 11);
}

// The saga keeps the place too: whatever the damage, and where the file is gone, its record stands in, and the defaults
// are written over neither file. With no place in the saga either, the journey starts over.
TEST_F(JourneyStateTest, ADamagedProgressFileIsKeptAsideAndTheSagasPlaceStandsIn) {
  for (const std::string_view damaged :
       {"", R"({"currentLevelIndex":"seven"})", R"({"currentLevelIndex":2,"lastSe)", "\x8f\x01\xfe", "a folder"}) {
    SCOPED_TRACE(damaged);
    // Leaves no progress file, while the saga remembers index 6 after 3 levels of earlier
    // journeys.
    StartAt(-1, 3, 6);
    // This text is a marker and not file content: a folder with something inside takes the file's
    // name, so it can be neither read nor simply overwritten as a file.
    if (damaged == "a folder")
      Files::CreateFolder(File("user-journey-data.json") / "inside");
    else
      Write("user-journey-data.json", damaged);
    Install(Levels(10));
    EXPECT_EQ(JourneyState::CurrentLevelIndex(), 6);
    // The offset of 3 plus index 6. Had the default index of 0 won, this would be 3.
    EXPECT_EQ(SagaState::GetLevelIdx(), 9);
    // Both files are checked, because a default written to either would destroy the last record of
    // the place.
    EXPECT_THAT(Read("player-saga/player-saga-progress.json"), testing::HasSubstr(R"("journeyLevelIdx":6,)"));
    EXPECT_THAT(Read("user-journey-data.json"), testing::HasSubstr(R"("currentLevelIndex":6,)"));
    EXPECT_TRUE(std::filesystem::exists(File("user-journey-data.json.corrupt")));
  }
  // A file that is gone at a later start (deleted, or a write that never landed) leaves the saga's place as well.
  StartAt(6, 3, 6);
  Install(Levels(10));
  Restart();
  // Removed after the restart and before the install, so the loss is met when progress is next
  // read.
  std::filesystem::remove(File("user-journey-data.json"));
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  Install(Levels(10));
  EXPECT_EQ(JourneyState::CurrentLevelIndex(), 6);
  EXPECT_THAT(Read("player-saga/player-saga-progress.json"), testing::HasSubstr(R"("journeyLevelIdx":6,)"));
  EXPECT_THAT(Read("user-journey-data.json"), testing::HasSubstr(R"("currentLevelIndex":6,)"));
  // A first start has neither file.
  StartAt(-1);
  Install(Levels(10));
  EXPECT_EQ(JourneyState::CurrentLevelIndex(), 0);
  EXPECT_THAT(Read("user-journey-data.json"), testing::HasSubstr(R"("currentLevelIndex":0,)"));
  StartAt(-1);
  Write("user-journey-data.json", R"({"currentLevelIndex":"seven"})");
  Install(Levels(10));
  EXPECT_EQ(JourneyState::CurrentLevelIndex(), 0);
  // The file set aside keeps its text unchanged, while a fresh one takes its place.
  EXPECT_EQ(Read("user-journey-data.json.corrupt"), R"({"currentLevelIndex":"seven"})");
  // Here `levels` is an object where a list is needed. The stored levels get the same treatment:
  // no result, and the file is set aside.
  Write("journey-level-data.json", R"({"levels":{}})");
  EXPECT_FALSE(JourneyState::LoadOfflineLevelData());
  EXPECT_TRUE(std::filesystem::exists(File("journey-level-data.json.corrupt")));

  // A new journey starts from none.
  StartAt(6);
  Install(Levels(10));
  EXPECT_EQ(JourneyState::CurrentLevelIndex(), 6);
  MarkCompleted(1);
  ActivationJourneyState::Clear();
  JourneyGameServerState::JourneyCompletedGetNewJourney();
  // The old index of 6 must not carry over to journey 2, so the file goes as soon as the new
  // journey is chosen.
  EXPECT_FALSE(std::filesystem::exists(File("user-journey-data.json")));
}

TEST_F(JourneyTest, ALevelsFileIsDamagedByAPageThatTheLobbyCannotShow) {
  // A page's grid needs exactly this many cells; the one below is a single cell short.
  const std::string grid = fmt::format("[{}]", Join(std::vector<int>(100, 0), ","));
  const std::string shortGrid = fmt::format("[{}]", Join(std::vector<int>(99, 0), ","));
  // Builds a file with one level and one page, so that the page's count and its cells can be wrong
  // independently.
  const auto page = [](int count, const std::string& cells) {
    return fmt::format(R"({{"levels":[{{}}],"lobbyPaginationGridData":[{{"levelCount":{},"grid":{}}}]}})", count,
                       cells);
  };
  // The sound page comes first, which shows that the failures below are due to the one value
  // changed in them.
  EXPECT_TRUE(JourneyFiles::ReadLevels(page(1, grid)));
  for (const std::string& damaged : {page(-1, grid), page(1, shortGrid), page(1, "null")})
    EXPECT_THROW(JourneyFiles::ReadLevels(damaged), JsonShapeError) << damaged;
  // Text that is not JSON at all is expected as JsonError, while a wrong shape is JsonShapeError.
  EXPECT_THROW(JourneyFiles::ReadLevels("<html>"), JsonError);

  // Pages that do not add up to the levels are reported and tolerated.
  JourneyFiles::ValidateData(*JourneyFiles::ReadLevels(page(3, grid)), 4);
  // The page claims 3 levels and the file has 1. The 4 passed in is just the journey's id for the
  // message.
  EXPECT_TRUE(Logged("journeyId: 4 loaded from Memory has 1 levels but the pagination levels are 3"));
}

TEST_F(JourneyTest, ALevelsTextIsGlancedAtThenReadAndAJourneyWithoutLevelsIsNone) {
  struct Case {
    std::string text;
    bool passesTheGlance, givesAJourney;
  };
  // The glance and the full read can disagree both ways. A text that merely contains "levels" as a
  // name passes the glance and gives no journey, while the row with `_thumbnailUri` fails the
  // glance and still reads as one.
  const Case cases[] = {
      {"", false, false},
      {"[]", false, false},
      {"{}", false, false},
      {R"({"_thumbnailUri":1,"_journeyImagesData":2,"levels":[{}]})", false, true},
      {R"({"levels":[]})", true, false},
      {R"({"name":"levels"})", true, false},
      {R"({"levels":[{"id":"a"}]})", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsJsonJourneyDataValidQry::Execute(c.text), c.passesTheGlance) << c.text;
    // The empty text and the list are put to the glance alone. For an object, a file without
    // levels gives null instead of an exception.
    if (c.text.starts_with("{")) EXPECT_EQ(JourneyFiles::ReadLevels(c.text) != nullptr, c.givesAJourney) << c.text;
  }
  EXPECT_TRUE(Logged("JSON might be empty: {}"));
}

}  // namespace
}  // namespace Testing
