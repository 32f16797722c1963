/*
 * Checks how a journey's levels file is downloaded, checked, installed and cached, and which
 * stored copy steps in when the download gives no journey. A loopback server hands out good,
 * broken, delayed or cut bodies, while the fixture writes cached, previously applied and shipped
 * copies. Most tests go through Load, which starts the command and runs frames until its callback
 * answers. They then compare the journey state, the load type and the files on disk. Level counts
 * differ from source to source, so a count alone often tells which file won. Stored data must be
 * in place before the step that reads it, and Fresh wipes it all.
 */
#include "gameplay/core/game_states.h"
#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_levels_loading.h"
#include "meta/journey/core/journey_state.h"
#include "shared/content/download_state.h"
#include "shared/content/network_state.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/test_server.h"

#include <sys/stat.h>

#include <regex>

namespace Testing {
namespace {

using namespace Kestrel;

// Journey 1's levels file is served over loopback; each Serve answers the next request for it.
struct JourneyLoading : JourneyTest {
  // Fresh comes first because it deletes the data folder that StoreEvents writes to. The journey
  // is chosen last, once the events that it is chosen from are stored.
  JourneyLoading() {
    Fresh();
    server.Connect();
    NetworkState::SetIsOfflineMode(false);
    StoreEvents(
        {Event(1, "1", 0, Config(1, "/levels/journey-1.json")), Event(2, "2", 0, Config(2, "/levels/j2.json"))});
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
  }
  // Builds the config of an event with a full address on the loopback server, so loads in these
  // tests ask that server.
  std::string Config(int fileId, std::string_view path) const {
    return fmt::format(R"({{"levels_file_id":{},"journey_levels_url":"{}{}"}})", fileId, server.Url(), path);
  }
  // The body is captured by value because the answer is given later, when the request arrives and
  // the caller's string may be gone. The closing 1 limits the reply to one request. The default
  // part matches journey 1's address, and other files need their own.
  void Serve(std::string body, std::string part = "/levels/journey-1") {
    server.Tamper(std::move(part), [body](HttpResponse& response) { response = {.status = 200, .body = body}; }, 1);
  }
  // A journey must be current here, since the result is dereferenced without a check.
  static std::optional<GameServerConfigDataModel> CurrentConfig() {
    return JourneyGameServerState::GetCurrentJourney()->Config;
  }
  // The callback's answer, or none when it never came.
  std::optional<bool> Load(bool offline = false) {
    // True means that a stored copy gave the journey. False means that a download was taken, or,
    // offline, that no copy was usable. An empty result means the callback did not come within 600
    // frames.
    std::optional<bool> answer;
    LoadJourneyLevelsCmd::LoadJsonLevels(1, CurrentConfig(), offline, [&](bool stored) { answer = stored; });
    for (int i = 0; i < 600 && !answer; ++i) RunFrames();
    RunFrames(2);  // The cache's writes land.
    return answer;
  }
  static std::string Cached(int journeyId = 1) {
    return Read(fmt::format("journey-file-caches/journey-{}.json", journeyId));
  }
  // A copy re-written by a later install differs only in where it says it came from.
  static std::string Journey(std::string text) {
    // Removes the load type with its number, so two copies of the same journey compare equal
    // whether they were stored after a download or after a fallback.
    return std::regex_replace(text, std::regex(R"("assetLoadType":\d+)"), "");
  }

  TestServer server;
};

TEST_F(JourneyLoading, ADownloadIsInstalledAndCachedWithItsManifest) {
  Serve(Levels(10, {4, 6}));
  EXPECT_EQ(Load(), false);
  EXPECT_EQ(JourneyState::GetLevelCount(), 10);
  EXPECT_EQ(JourneyState::GetJourneyDataModel()->assetLoadType, AssetLoadTypes::BackendApi);
  EXPECT_EQ(DownloadState::GetProgressForKey(AssetBundleConsts::JourneyJsonLevels), 1);
  // The cached text is the installed model written out again, not the body as it came. A file that
  // is only waiting to be applied is cached unchanged instead, as a later test shows.
  EXPECT_EQ(Cached(), JourneyFiles::WriteLevels(*JourneyState::GetGameServerJourneyDataModel()))
      << "cached once, by the install";
  EXPECT_THAT(JourneyCachingState::GetCustomManifestForJourney(CurrentConfig()->JourneyLevelsURL),
              testing::StartsWith(R"({"journeyId":1,"downLoadedDatetime":"2026-03-04-)"));
}

// A good load of 10 levels sets the baseline. Each bad body must then leave the level count, the
// cached copy and the last applied file as they were.
TEST_F(JourneyLoading, EachBrokenBodyLeavesTheJourneyAndItsCopiesAsTheyWere) {
  Serve(Levels(10, {4, 6}));
  ASSERT_EQ(Load(), false);
  const std::string cached = Journey(Cached()), applied = Journey(Read("journey-level-data.json"));
  ASSERT_FALSE(cached.empty());

  // The cases are functions, not bodies, because each one must set up the server just before its
  // own load.
  const std::function<void()> broken[] = {
      [&] { Serve(""); },
      [&] { Serve("{}"); },
      [&] { Serve(R"({"levels":[]})"); },
      [&] { Serve(R"({"levels":[{"id":"L0"}],"lobbyPaginationGridData":[{"levelCount":-1}]})"); },
      [&] { server.Fail("/levels/journey-1", 502, 5, "<html><body>levels: bad gateway</body></html>"); },
      [&] { Serve(R"({"id":"journey","levels":[{"id":"L0"}, {"id":"L1"},)"); },
      [&] {
        // Three levels would be a valid file and would change the count, so it is the cut that has
        // to make this answer unusable.
        Serve(Levels(3));
        server.Cut("/levels/journey-1", 5);
      },
  };
  for (std::size_t i = 0; i < std::size(broken); ++i) {
    broken[i]();
    // Only the arrival of an answer is required here, not its value. The checks that follow show
    // that nothing was replaced.
    EXPECT_TRUE(Load().has_value()) << i;
    EXPECT_EQ(JourneyState::GetLevelCount(), 10) << i;
    EXPECT_EQ(Journey(Cached()), cached) << i;
    EXPECT_EQ(Journey(Read("journey-level-data.json")), applied) << i;
    EXPECT_EQ(DownloadState::GetProgressForKey(AssetBundleConsts::JourneyJsonLevels), 1) << i;
    // Fail and Cut are set up with a count of 5 where Serve uses 1, so the server is put right
    // after each case to keep leftovers out of the next one.
    server.Mend();
  }
}

// With no journey in force, as at a first start, a bad answer is no reason to be without one.
TEST_F(JourneyLoading, AtAFirstStartABrokenBodyFallsBackToTheStoredCopies) {
  for (const char* body : {"", "{}", R"({"levels":[]})", R"({"id":"journey","levels":[{"id":"L0"},)"}) {
    // Fresh restarts the app and clears the overrides, so the connection, the network mode, the
    // events and the shipped file are all set up again for each body.
    Fresh();
    server.Connect();
    NetworkState::SetIsOfflineMode(false);
    StoreEvents({Event(1, "1", 0, Config(1, "/levels/journey-1.json"))});
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    Resources::Override("OfflineData/offline-journey-levels", Levels(7));
    Serve(body);
    // The requests are counted against the number so far, because the server's list runs on across
    // the loop. One more means that the bad body was not asked for again before the shipped 7
    // levels were used.
    const std::size_t asked = server.Requests("/levels/").size();
    EXPECT_EQ(Load(), true) << body;
    EXPECT_EQ(server.Requests("/levels/").size(), asked + 1) << body;
    EXPECT_EQ(JourneyState::GetLevelCount(), 7) << body;
    EXPECT_EQ(JourneyState::GetJourneyDataModel()->assetLoadType, AssetLoadTypes::Resources) << body;
  }
}

TEST_F(JourneyLoading, OfflineTheCacheThenTheLastFileAppliedThenTheShippedFileGiveTheJourney) {
  // An empty string means that the source is absent. The cache and applied files are then not
  // written, and the shipped resource is overridden with nothing.
  struct Case {
    std::string cache, applied, shipped;
    std::optional<AssetLoadTypes> installed;  // None: nothing was.
    int levels;
  };
  const std::string shipped = Levels(7, {7}), damaged = "{\"levels\":[";
  // The sources hold 5, 6 and 7 levels in order of preference, so the count names the one that was
  // used. A file that parses but has no levels is passed over just like a damaged one, and -1 is
  // the count with no journey installed.
  const Case cases[] = {
      {Levels(5), Levels(6), shipped, AssetLoadTypes::Cache, 5},
      {"", Levels(6), shipped, AssetLoadTypes::PreviousOfflineFile, 6},
      {damaged, Levels(6), shipped, AssetLoadTypes::PreviousOfflineFile, 6},
      {R"({"levels":[]})", "", shipped, AssetLoadTypes::Resources, 7},
      {"", "", shipped, AssetLoadTypes::Resources, 7},
      {"", "", "", std::nullopt, -1},
  };
  for (const Case& c : cases) {
    Fresh();
    StoreEvents({Event(1, "1", 0, Config(1, "/levels/journey-1.json"))});
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    // Choosing a journey can already read its cached copy, so the copies are written afterwards
    // and the load is the first to meet them.
    if (!c.cache.empty()) Write("journey-file-caches/journey-1.json", c.cache);
    if (!c.applied.empty()) Write("journey-level-data.json", c.applied);
    Resources::Override("OfflineData/offline-journey-levels",
                        c.shipped.empty() ? std::optional<std::string>() : c.shipped);

    EXPECT_EQ(Load(true), c.installed.has_value()) << c.levels;
    EXPECT_EQ(JourneyState::GetLevelCount(), c.levels);
    EXPECT_EQ(DownloadState::GetProgressForKey(AssetBundleConsts::JourneyJsonLevels), 1);
    if (c.installed) EXPECT_EQ(JourneyState::GetJourneyDataModel()->assetLoadType, *c.installed) << c.levels;
    // The damaged text is kept under a .corrupt name, so its content remains available after the
    // next source has been used.
    if (c.cache == damaged)
      EXPECT_EQ(Read("journey-file-caches/journey-1.json.corrupt"), c.cache) << "a damaged copy is set aside";
    if (c.installed == AssetLoadTypes::Cache)
      EXPECT_EQ(Cached(), c.cache) << "a copy from the cache is not written again";
    if (c.installed == AssetLoadTypes::Resources) {
      EXPECT_EQ(Cached(), shipped) << "the shipped file becomes the journey's copy";
      // Installing the shipped file also makes it the one that offline level data is read from
      // later.
      EXPECT_EQ(JourneyState::LoadOfflineLevelData()->levels.size(), 7u);
    }
  }
  EXPECT_TRUE(server.Requests("/levels/").empty());
}

// Each write goes aside and is renamed, so a file that keeps its inode was not written.
ino_t Inode(const std::filesystem::path& file) {
  // A missing file gives 0. Two missing files would therefore compare as equal, which is why the
  // test first asserts that the saga file's number is not 0.
  struct stat status{};
  return stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Restart keeps the data folder, unlike Fresh, so this is a second start with the first one's
// files.
TEST_F(JourneyLoading, ALaterStartReadsTheCachedCopyOnceAndLeavesTheSagaFileAlone) {
  Write("journey-file-caches/journey-1.json", Levels(10, {4, 6}));
  ASSERT_EQ(Load(true), true);
  Restart();
  const ino_t saga = Inode(File("player-saga/player-saga-progress.json"));
  ASSERT_NE(saga, 0u);
  // The lobby's pages read the copy as the journey is chosen; the install takes what they read.
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  // Swapping in 3 levels after the journey is chosen shows whether the load reads the file again.
  // A count of 10 proves that it used what had already been read.
  Files::Write(File("journey-file-caches/journey-1.json"), Levels(3));
  EXPECT_EQ(Load(true), true);
  EXPECT_EQ(JourneyState::GetLevelCount(), 10);
  EXPECT_EQ(Inode(File("player-saga/player-saga-progress.json")), saga);
}

// The server holds the first request back for half a second, so it is still under way when the
// second one is made.
TEST_F(JourneyLoading, ALoadAlreadyQueuedFallsBackToTheStoredCopies) {
  Write("journey-file-caches/journey-1.json", Levels(5));
  server.Delay("/levels/journey-1", 0.5, 1);
  Serve(Levels(10));
  std::vector<bool> answers;
  for (int i = 0; i < 2; ++i)
    LoadJourneyLevelsCmd::LoadJsonLevels(1, CurrentConfig(), false, [&](bool stored) { answers.push_back(stored); });
  // The refused second request answers at once from the cached 5 levels, ahead of the first. When
  // the delayed download lands, it answers false and its 10 levels replace the cached ones.
  EXPECT_EQ(answers, std::vector<bool>{true}) << "the second request was refused";
  EXPECT_EQ(JourneyState::GetJourneyDataModel()->assetLoadType, AssetLoadTypes::Cache);
  for (int i = 0; i < 600 && answers.size() < 2; ++i) RunFrames();
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(JourneyState::GetLevelCount(), 10);
}

// A file that arrives during a journey game must wait. Counts of 10, 12 and 14 tell the file in
// play from the ones that came after it.
TEST_F(JourneyLoading, ANewerFileAppliesAtTheNextJourneyGameNeverDuringOne) {
  Serve(Levels(10));
  ASSERT_EQ(Load(), false);
  GameStates::Get().SetGameMode(GameModes::Journey);
  // The scene is registered with an empty builder, since the test only needs the game scene to be
  // the loaded one.
  Scenes::Get().Register("3-Game", [](Node&) {});
  Scenes::Get().Load("3-Game");
  RunFrames();

  // The list of journeys now names a newer file.
  JourneyGameServerState::GetCurrentJourney()->Config->LevelsFileID = 2;
  Serve(Levels(12, {}, 2));
  JourneyGameServerState::CheckConsecutiveLoads();
  // The stored config for journey 1 is the sign that the newer file has arrived. The level count
  // cannot serve for this, as it has to stay at 10.
  for (int i = 0; i < 600 && !JourneyConfigState::GetConfig(1); ++i) RunFrames();
  ASSERT_TRUE(JourneyConfigState::GetConfig(1));
  EXPECT_EQ(JourneyState::GetLevelCount(), 10);
  JourneyState::CheckAndReloadJourneyData();  // As the next journey game starts.
  EXPECT_EQ(JourneyState::GetLevelCount(), 12);

  // A download that waits for the next journey game is cached as it came, for the next start.
  Serve(Levels(14, {}, 3));
  EXPECT_EQ(Load(), false);
  // The third file changes only the cache. The journey in force keeps its 12 levels until the next
  // reload.
  EXPECT_EQ(JourneyState::GetLevelCount(), 12);
  EXPECT_EQ(Cached(), Levels(14, {}, 3));
}

// File names are taken from the last part of an address, so an address could name a file that
// belongs to something else. Journey 7's copy is written first to show that it survives.
TEST_F(JourneyLoading, TheLevelBankAndTheManifestTakeOnlyPlainNamesOfTheirOwn) {
  Write("journey-file-caches/journey-7.json", Levels(7));
  struct Case {
    std::string address, bank, manifest;
  };
  // A missing .json is added, so bank-4 becomes bank-4.json. Names that start like a journey's or
  // a manifest's file give no bank name, though they still give a manifest name. With ".." or
  // nothing after the last slash, both names are empty and no file is written for them.
  const Case cases[] = {
      {"https://cdn.example/levels/bank-3.json", "bank-3.json", "manifest-bank-3.json"},
      {"https://cdn.example/levels/bank-4", "bank-4.json", "manifest-bank-4.json"},
      {"https://cdn.example/levels/journey-7.json", "", "manifest-journey-7.json"},
      {"https://cdn.example/levels/manifest-bank-3.json", "", "manifest-manifest-bank-3.json"},
      {"https://cdn.example/levels/..", "", ""},
      {"https://cdn.example/levels/", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JourneyCachingState::GetLevelBankFilename(c.address), c.bank) << c.address;
    EXPECT_EQ(JourneyCachingState::GetManifestFileName(c.address), c.manifest) << c.address;
    // Every case caches the same journey 2, so its file is rewritten each time, while the manifest
    // and the bank depend on the address.
    JourneyCachingState::CacheJourney(2, Levels(2), c.address);
    JourneyCachingState::CacheJourneyLevelBank(Levels(3), c.address);
    RunFrames(2);
    if (!c.manifest.empty())
      EXPECT_THAT(Read("journey-file-caches/" + c.manifest), testing::HasSubstr(R"("journeyId":2)"));
    if (!c.bank.empty()) EXPECT_EQ(Read("journey-file-caches/" + c.bank), Levels(3));
  }
  EXPECT_EQ(Read("journey-file-caches/journey-7.json"), Levels(7));
  EXPECT_EQ(Read("journey-file-caches/journey-2.json"), Levels(2));
  EXPECT_EQ(Files::List(File("journey-file-caches")).size(), 8u) << "two journeys, two banks, four manifests";
}

// The event must be raised whether or not the file was usable, since a listener waits for it, but
// only a file with levels may be stored.
TEST_F(JourneyLoading, AnEarlierJourneysFileIsCachedOnlyWhenItGivesAJourney) {
  int allLoaded = 0;
  JourneyEvents::Get().TriggerAllMissingJourneysLoaded.Subscribe(WholeRun(), [&] { ++allLoaded; });
  const auto fetch = [&](std::string body) {
    Serve(std::move(body), "/levels/j2");
    DownloadAndCachePreviousMissingJourneyCmd::Execute(2);
    // The count is read after Execute, so the wait relies on the event being raised in a later
    // frame and not within the call itself.
    const int before = allLoaded;
    for (int i = 0; i < 600 && allLoaded == before; ++i) RunFrames();
    RunFrames(2);
  };
  for (const char* broken : {"", "{}", R"({"levels":[]})", "<html>levels</html>"}) fetch(broken);
  EXPECT_EQ(allLoaded, 4);
  EXPECT_EQ(Cached(2), "");
  fetch(Levels(4));
  EXPECT_EQ(Cached(2), Levels(4));

  NetworkState::SetIsOfflineMode(true);
  DownloadAndCachePreviousMissingJourneyCmd::Execute(2);
  DownloadAndCachePreviousMissingJourneyCmd::Execute(99);  // No such journey.
  RunFrames(5);
  // Four broken bodies and one good one make 5 events and 5 requests. Neither the offline call nor
  // the unknown journey 99 adds to either number.
  EXPECT_EQ(allLoaded, 5);
  EXPECT_EQ(server.Requests("/levels/j2").size(), 5u);
}

}  // namespace
}  // namespace Testing
