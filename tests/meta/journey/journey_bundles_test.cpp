/*
 * Drives the journey's bundle and levels loading through commands, a preload controller and a
 * start-up controller, against a pretend bundle server. The fixture stores two journey events and
 * a saga record, makes journey 1 current, and then each test decides what is cached and what is
 * served. Control runs as a chain: the rewards bundle, then the main bundle, then the levels JSON,
 * whose arrival raises an event that the fixture counts. Results are read back from shared states,
 * namely download progress per key, the bundle state and the stored files. Loading goes on over
 * several frames, so a test must run frames or seconds between starting a load and checking it.
 */
#include "meta/journey/core/journey_bundles.h"
#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_levels_loading.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/journey/views/register_cached_journey_bundles.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/content/visual_data_bundles.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/test_bundles.h"

namespace Kestrel {
namespace {

using Testing::JourneyTest;

// Journeys 1 and 2 in saga order, each with a main and a rewards bundle; journey 1 is current.
struct JourneyBundles : Testing::BundleTest {
  // The stored files have to exist before the journey is chosen and the saga is synced, because
  // those two calls take the events and the saga record as their input. The bundle list names
  // j1-video as well, which no event refers to.
  JourneyBundles() {
    NetworkState::SetIsOfflineMode(false);
    List({"j1-main", "j1-awards", "j2-main", "j2-awards", "j1-video"});
    JourneyTest::StoreEvents({Event(1), Event(2)});
    JourneyTest::StoreSaga(1, 1);
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    SagaState::SyncWithGameServerState();
    JourneyEvents::Get().OnJourneyLevelsLoaded.Subscribe(WholeRun(), [this] { ++levelsLoaded; });
  }
  // The id fills every slot, and doubled braces are how fmt writes a literal one. Event(2)
  // therefore has sequence number 2, bundles j2-main and j2-awards, and an address ending in
  // levels-2.json.
  static std::string Event(int id) {
    return fmt::format(R"({{"id":{0},"sequence_number":{0},"asset_bundle_main":"j{0}-main",)"
                       R"("asset_bundle_rewards":"j{0}-awards","config":{{"levels_file_id":{0},)"
                       R"("journey_levels_url":"http://cdn.test/levels-{0}.json"}}}})",
                       id);
  }
  // The bundle must be served before it is downloaded. A test that calls Serve alone leaves the
  // bundle available but not yet cached.
  void Cache(const std::string& id) {
    Serve(id);
    Download(id);
  }
  static float Progress(const char* key) { return DownloadState::GetProgressForKey(key); }

  int levelsLoaded = 0;
};

// Everything needed is already on disk, so the offline command has to open both bundles first and
// only then read the stored file of 8 levels.
TEST_F(JourneyBundles, TheLevelsLoadOnceTheCachedRewardsAndMainBundlesAreOpen) {
  Cache("j1-awards");
  Cache("j1-main");
  JourneyTest::Write("journey-file-caches/journey-1.json", JourneyTest::Levels(8));
  LoadJourneyLevelsCmd::ExecuteOffline();
  LoadJourneyLevelsCmd::ExecuteOffline();  // While the rewards' assets load: neither a second load nor a second chain.
  EXPECT_EQ(Progress(AssetBundleConsts::JourneyRewardsBundle), 1);
  // A negative progress marks a key whose load has not begun, which tells it apart from one that
  // is under way or finished at 1.
  EXPECT_LT(Progress(AssetBundleConsts::JourneyJsonLevels), 0) << "the levels wait for both bundles";
  EXPECT_EQ(AssetBundleState::Get().AwardsAssetBundleRequests.size(), 1u);

  RunFrames(5);
  EXPECT_EQ(levelsLoaded, 1);
  EXPECT_EQ(JourneyState::GetLevelCount(), 8);
  // Progress is kept under the general keys and under the bundles' own ids, and both kinds must
  // reach 1.
  for (const char* key : {AssetBundleConsts::JourneyRewardsBundle, AssetBundleConsts::JourneyAssetBundle,
                          AssetBundleConsts::JourneyJsonLevels, "j1-main", "j1-awards"})
    EXPECT_EQ(Progress(key), 1) << key;
  EXPECT_EQ(AssetBundleState::Get().JourneyBundleLoadedType, AssetLoadTypes::Cache);
  // The flag is true for a main bundle that was cached beforehand, and false in the online test,
  // where the same bundle has just been downloaded. Read it by these values, not by its name.
  EXPECT_EQ(AssetBundleState::Get().JourneyLoadedFromOnlineDictionary.at("j1-main"), true);
  EXPECT_TRUE(VisualDataAssetBundleState::IsBundleConfigured("j1-main"));
  EXPECT_TRUE(AssetBundleState::Get().AwardsAssetBundles.at("j1-awards"));
  EXPECT_TRUE(requests.empty() || std::ranges::none_of(requests, [](auto& url) { return Contains(url, "levels"); }));
}

// A damaged cached award bundle is fetched again on its own: the levels' load goes on after it.
TEST_F(JourneyBundles, AnAwardBundleFetchedAgainAloneResumesTheLevelsLoad) {
  Cache("j1-main");
  Serve("j1-awards");
  // The only source of 9 levels is this served file, so the count at the end proves that the chain
  // went on to the levels.
  served[UrlOf("levels-1.json")] = JourneyTest::Levels(9);
  JourneyGameServerState::CheckIfCurrentJourneyAssetsLoaded();
  RunSeconds(2);
  EXPECT_TRUE(IsBundleCachedQry::Execute("j1-awards"));
  EXPECT_EQ(JourneyState::GetLevelCount(), 9);
}

// Neither bundle is cached, so both downloads must finish before the levels are counted as loaded,
// exactly once.
TEST_F(JourneyBundles, OnlineTheMissingBundlesAreDownloadedBeforeTheLevels) {
  Serve("j1-awards");
  Serve("j1-main");
  served[UrlOf("levels-1.json")] = JourneyTest::Levels(9);
  LoadJourneyLevelsCmd::ExecuteOnline();
  RunSeconds(2);
  EXPECT_EQ(levelsLoaded, 1);
  EXPECT_EQ(JourneyState::GetLevelCount(), 9);
  EXPECT_EQ(AssetBundleState::Get().JourneyLoadedFromOnlineDictionary.at("j1-main"), false);
}

TEST_F(JourneyBundles, AFailedRewardsDownloadEndsTheChainWithoutKeepingTheLoadingScreenWaiting) {
  LoadJourneyLevelsCmd::ExecuteOnline();  // Nothing is served.
  RunSeconds(30);
  // A progress of 1 means finished, not succeeded. All three keys must get there even though the
  // chain stopped early, or whatever waits on them would go on waiting.
  for (const char* key : {AssetBundleConsts::JourneyRewardsBundle, AssetBundleConsts::JourneyAssetBundle,
                          AssetBundleConsts::JourneyJsonLevels})
    EXPECT_EQ(Progress(key), 1) << key;
  EXPECT_EQ(levelsLoaded, 0);
  EXPECT_FALSE(JourneyState::GetJourneyDataModel());
}

// Journey 1 stays current while level changes trigger the fetching of journey 2. The stored copy
// of 4 levels is there to show whether a bad download overwrites it.
TEST_F(JourneyBundles, TheNextJourneyIsFetchedAheadAndABrokenLevelsFileNeverReplacesItsCopy) {
  Serve("j2-main");
  Serve("j2-awards");
  JourneyTest::Write("journey-file-caches/journey-2.json", JourneyTest::Levels(4));
  auto& preload = Root().AddChild("Preload").Add<PreloadNextJourneyAssetBundlesCtrl>();
  RunFrames();
  const auto levelChanges = [&](int index) {
    SagaEvents::Get().OnSagaJourneyLevelIdxChanged.Raise(index);
    RunSeconds(4);
  };

  levelChanges(0);
  EXPECT_TRUE(requests.empty()) << "a level index of 0 is ignored";
  // The page contains the word "levels" but is not JSON, so it must be turned down for its form
  // and not for lacking the word.
  served[UrlOf("levels-2.json")] = "<html><body>levels are resting</body></html>";
  levelChanges(1);
  EXPECT_TRUE(Bundles().IsBundleCached("j2-main"));
  EXPECT_TRUE(Bundles().IsBundleCached("j2-awards"));
  EXPECT_TRUE(VisualDataAssetBundleState::IsBundleConfigured("j2-main"));
  EXPECT_TRUE(VisualDataAssetBundleState::IsBundleConfigured("j2-awards"));
  // The bundles arrive although the levels file is bad. The old copy stays and no manifest is
  // recorded, which is why the next level change asks for the file again.
  EXPECT_EQ(JourneyTest::Read("journey-file-caches/journey-2.json"), JourneyTest::Levels(4));
  EXPECT_EQ(JourneyCachingState::GetCustomManifestForJourney(UrlOf("levels-2.json")), "");
  EXPECT_FALSE(preload.isBusyLoading);

  served[UrlOf("levels-2.json")] = JourneyTest::Levels(5);
  levelChanges(2);
  EXPECT_EQ(JourneyTest::Read("journey-file-caches/journey-2.json"), JourneyTest::Levels(5));
  EXPECT_NE(JourneyCachingState::GetCustomManifestForJourney(UrlOf("levels-2.json")), "");
  // The count is taken after the good download. Level change 3 must leave it as it is, since a
  // manifest now exists for that address.
  const auto fetches = std::ranges::count(requests, UrlOf("levels-2.json"));
  levelChanges(3);
  EXPECT_EQ(std::ranges::count(requests, UrlOf("levels-2.json")), fetches) << "its manifest says it is cached";

  // Offline, a level change must cause no request of any kind, so the whole request list is
  // compared and not just the levels address.
  NetworkState::SetIsOfflineMode(true);
  const std::size_t before = requests.size();
  levelChanges(4);
  EXPECT_EQ(requests.size(), before);
}

TEST_F(JourneyBundles, TheStartUpFlagRegistersTheSagasCachedBundlesUnderTheirIds) {
  Cache("j1-awards");
  Cache("j2-main");
  Root().AddChild("Register").Add<RegisterCachedJourneyAssetBundlesVisualDataCtrl>();
  RunFrames();
  // Ids come in saga order with three places per journey. The events name two bundles each, so the
  // third place is empty and callers have to cope with that.
  EXPECT_EQ(RegisterCachedJourneyAssetBundlesVisualDataCtrl::GatherAssetBundleIds(),
            (std::vector<std::string>{"j1-main", "j1-awards", "", "j2-main", "j2-awards", ""}));

  auto& started = GameServerState::Get().GameServerInitCompleted;
  // Setting false first makes the later true a real change of value, which is what sets off the
  // registration.
  started.SetValue(false);
  RunFrames(3);
  EXPECT_FALSE(VisualDataAssetBundleState::IsBundleConfigured("j1-awards")) << "only a change to true counts";
  started.SetValue(true);
  RunFrames(5);
  EXPECT_TRUE(VisualDataAssetBundleState::IsBundleConfigured("j1-awards"));
  EXPECT_TRUE(VisualDataAssetBundleState::IsBundleConfigured("j2-main"));
  // A bundle that is not cached must be passed over without being fetched, so j1-main is neither
  // configured nor requested.
  EXPECT_FALSE(VisualDataAssetBundleState::IsBundleConfigured("j1-main")) << "neither cached nor shipped";
  EXPECT_TRUE(std::ranges::none_of(requests, [](auto& url) { return Contains(url, "j1-main"); }));
}

}  // namespace
}  // namespace Kestrel
