// The start of the whole game, over real HTTP, against a server that misbehaves in each way that one can.

#include <atomic>

#include "engine/io/files.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_states.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/backend_program.h"
#include "tests/support/flow_test.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

using testing::AssertionResult;
using Testing::TestServer;

// Runs the game against a server of its own. Install is the good start that many tests build on,
// and a later Start within the same test finds its caches, since options keep the data folder. The
// settings are marked "served", which tells them from those built into the game.
struct StartupFlow : Testing::FlowTest {
  StartupFlow() {
    options.server = server.Url();
    server.Edit([](Backend::Server& content) { content.settings.Set("version", "served"); });
  }
  // The server is a member here and is destroyed before the base class is, so the game has to stop
  // while it still has a server to talk to.
  ~StartupFlow() override { Quit(); }

  // Into the lobby or the tutorial, with the waits between the start-up call's attempts a hundredth as long.
  AssertionResult StartsToPlay() {
    Start([] { Corvane::SDKCore::Get().cooldownScale = 10; });
    return Await([] { return IsInMainMenuQry::Execute() || IsInGameQry::Execute(); });
  }
  // The start-up call is looked at first: until it is done, its downloads may not have been queued
  // yet, and a count of zero would mean nothing.
  AssertionResult Settles() {
    return Await([] {
      return GameServerState::Get().GameServerInitCompleted.GetValue() &&
             DownloadOrchestratorCtrl::Instance().GetTotalActiveDownloads() == 0;
    });
  }
  // An ASSERT in a helper leaves only the helper. The test that called it goes on, with the
  // failure recorded.
  void Install() {
    ASSERT_TRUE(StartsToPlay());
    ASSERT_TRUE(Settles());
    ASSERT_TRUE(HasSharedBundle());
  }
  void SetSection(const char* name, const char* json) {
    server.Edit([&](Backend::Server& content) { content.initSections.Set(name, Json::Parse(json)); });
  }

  static bool HasSharedBundle() { return static_cast<bool>(AssetBundleState::Get().SharedOnlineBundle); }
  static std::string SettingsVersion() { return GameServerState::Get().GameServerConfig.Version.GetValue(); }
  // The journey's bundles come from the same server, and are cached beside it.
  std::vector<Files::Path> CachedSharedBundle() const {
    return Files::List(options.dataDirectory / "cache/AssetBundles/shared", Files::Depth::Recursive);
  }
  std::optional<std::string> CachedClassic() const { return Files::Read(File("classic-config/classic-config.json")); }

  TestServer server;
};

TEST_F(StartupFlow, AFirstStartInstallsAndALaterOneUsesWhatItGot) {
  Install();
  const std::string publicId = GameServerState::Get().PublicId;
  EXPECT_NE(publicId, "");
  EXPECT_EQ(SettingsVersion(), "served");
  EXPECT_EQ(GameStates::Get().GsLoadedType, ConfigLoadedTypes::GameServer);
  EXPECT_EQ(DownloadState::GetProgressForKey("invisible_hand_config"), 1);
  EXPECT_TRUE(CachedClassic());
  // Counted after the first start, so that the second has to add nothing: the identity and the
  // bundle both come from what is stored.
  const std::size_t bundleRequests = server.Requests("/shared").size(), installs = server.Requests("install").size();

  Install();
  EXPECT_EQ(GameServerState::Get().PublicId, publicId);
  EXPECT_EQ(server.Requests("install").size(), installs);
  EXPECT_EQ(server.Requests("/shared").size(), bundleRequests);
}

TEST_F(StartupFlow, OfflineItRunsOnWhatIsBuiltInUntilTheNetworkComes) {
  options.offline = true;
  ASSERT_TRUE(StartsToPlay());
  EXPECT_LT(Time::Get().real, 2);
  EXPECT_TRUE(IsOfflineQry::Execute());
  EXPECT_EQ(SettingsVersion(), "Load from Resources");
  EXPECT_TRUE(ClassicState::Get().ClassicData);
  EXPECT_FALSE(HasSharedBundle());

  // Only the probe can now bring the next attempt forward.
  Corvane::SDKCore::Get().cooldownScale = 1e5;
  game->Wait(2);
  // Switches the running client, as options count only at a Start. Leaving and coming back then
  // gives the game its occasion to look for the network again.
  Http::Get().offline = false;
  game->Pause();
  game->Resume();
  ASSERT_TRUE(Settles());
  EXPECT_EQ(SettingsVersion(), "served");
  EXPECT_TRUE(Await(HasSharedBundle));
}

TEST_F(StartupFlow, OfflineItRunsOnItsCaches) {
  Install();
  options.offline = true;
  ASSERT_TRUE(StartsToPlay());
  EXPECT_LT(Time::Get().real, 2);
  EXPECT_EQ(SettingsVersion(), "served");
  // The settings still read "served", but come from the files of the last start instead of the
  // server.
  EXPECT_EQ(GameStates::Get().GsLoadedType, ConfigLoadedTypes::PersistentFiles);
  EXPECT_TRUE(HasSharedBundle());
}

TEST_F(StartupFlow, ASlowServerDoesNotHoldUpPlayAndItsLateAnswerStillCounts) {
  // Held back until the game is under way, however fast the machine is.
  const auto released = std::make_shared<std::atomic<bool>>(false);
  // The wait blocks the server's thread for as long as the flag is false and returns at once if it
  // is already true, so the release cannot be missed. The handler shares ownership of the flag, as
  // the server outlives this test's locals.
  server.Tamper("init", [released](HttpResponse&) { released->wait(false); });
  // An EXPECT, so that a failure still reaches the release below. Returning here would leave the
  // server's thread waiting.
  EXPECT_TRUE(StartsToPlay());
  EXPECT_LT(Time::Get().real, 2.5);
  EXPECT_FALSE(GameServerState::Get().GameServerInitialised);

  *released = true;
  released->notify_all();
  ASSERT_TRUE(Settles());
  EXPECT_TRUE(CachedClassic());
}

TEST_F(StartupFlow, ServerErrorsAreRetriedAndAnExpiredTokenInstallsAgain) {
  server.Fail(std::string(Testing::kStartUpCalls), 500, 3);
  Install();
  // Three refusals and the fourth that succeeds.
  EXPECT_EQ(server.Requests("install").size(), 4u);

  const std::string token = Corvane::SDK::GameServer().Token();
  server.ExpireTokens();
  Install();
  EXPECT_NE(Corvane::SDK::GameServer().Token(), token);
  EXPECT_FALSE(Logged(token));
}

TEST_F(StartupFlow, ADamagedCachedBundleIsDownloadedAgain) {
  Install();
  // Install ends by asking for the bundle, so the second one passes only if the spoilt file was
  // noticed and replaced.
  Files::Write(CachedSharedBundle().at(0), "rot");
  Install();
}

TEST_F(StartupFlow, ConsentIsAskedForOnceWhereItIsRequired) {
  SetSection("data_regulations", R"({"gdpr": true})");
  Start();
  ASSERT_TRUE(AwaitButton("Agree"));
  game->Wait(3);
  EXPECT_TRUE(IsInSplashScreenQry::Execute());
  game->Tap("Agree");
  ASSERT_TRUE(AwaitScene(SceneNames::AssetsLoading));
  // This start taps nothing, so it can only get through if the answer was kept.
  EXPECT_TRUE(StartsToPlay());
}

TEST_F(StartupFlow, AForcedUpdateKeepsThePlayerOnTheSplash) {
  // Written "Force" here and "FORCE" in the splash tests. Both hold the player, so the case of the
  // letters makes no difference.
  SetSection("update_required", R"({"type": "Force"})");
  Start();
  ASSERT_TRUE(AwaitButton("Update"));
  game->Wait(10);
  EXPECT_TRUE(IsInSplashScreenQry::Execute());

  SetSection("update_required", "null");
  EXPECT_TRUE(StartsToPlay());
}

TEST_F(StartupFlow, SettingsThatMakeNoSenseGiveWayToTheBuiltInOnes) {
  SetSection("settings", R"({"version": [1], "audioConfig": 1, "journeys": [],
      "scoreStreakMechanic": {"legacyHudEnabledInGameModes": ["Nope"], "pointsNumberEnabledInGoalTypes": []},
      "invHandDdaClassicConfig": {"enabled": true, "trackLastAttemptsCount": -5, "configRanges": [{"url": "../.."}]}})");
  Install();
  GameStates::Get().SetGameMode(GameModes::Classic);
  Scenes::Get().Load(SceneNames::Game);
  game->Wait(2);
  EXPECT_EQ(Play(*game, 4), 4);
}

TEST_F(StartupFlow, TheStandInProgramServesAnInstallAndALaterStart) {
  Testing::BackendProgram backend;
  ASSERT_THAT(backend.url, testing::MatchesRegex("http://127\\.0\\.0\\.1:[0-9]+"));
  options.server = backend.url;
  Install();
  EXPECT_EQ(SettingsVersion(), "1");
  EXPECT_TRUE(CachedClassic());
  Install();
  // The game stops first, so that none of its connections are open when the program is told to
  // end.
  Quit();
  EXPECT_EQ(backend.Stop(), 0);
}

// One way for the server to go wrong. The name becomes the end of the test's name, so it has to be
// unique in its list and free of spaces. The cause is a plain function pointer, which takes a
// lambda only if it captures nothing.
struct Trouble {
  const char* name;
  void (*cause)(TestServer&);
};

std::string NameOf(const testing::TestParamInfo<Trouble>& info) { return info.param.name; }

// Each of these lasts until the server is mended, however often the game tries again.
struct BadBundleFlow : StartupFlow, testing::WithParamInterface<Trouble> {};

TEST_P(BadBundleFlow, IsNotCachedAndTheNextStartGetsAGoodOne) {
  GetParam().cause(server);
  ASSERT_TRUE(StartsToPlay());
  ASSERT_TRUE(Settles());
  EXPECT_FALSE(HasSharedBundle());
  EXPECT_THAT(CachedSharedBundle(), testing::IsEmpty());
  server.Mend();
  Install();
}

// The sidecar's address contains the bundle's, and is asked for first.
void SpoilBundle(TestServer& server, void (*spoil)(HttpResponse&)) {
  const auto unlessSidecar = [spoil](HttpResponse& response) {
    // The part matches both addresses, so the body tells them apart: a text with "CRC:" is the
    // sidecar and passes unchanged.
    if (!Contains(response.body, "CRC:")) spoil(response);
  };
  server.Tamper("/shared", unlessSidecar);
}

const Trouble kBadBundles[] = {
    {"Cut",
     [](TestServer& server) {
       SpoilBundle(server, [](HttpResponse& bundle) { bundle.headers["Content-Length"] = "99999999"; });
     }},
    {"Corrupt", [](TestServer& server) { SpoilBundle(server, [](HttpResponse& bundle) { bundle.body[40] ^= 1; }); }},
    {"Missing", [](TestServer& server) { SpoilBundle(server, [](HttpResponse& bundle) { bundle.status = 404; }); }},
    {"WrongCrc",
     [](TestServer& server) {
       // Only a sidecar that lists hashes has a checksum line before them (an answer for a range or a retry may not).
       const auto changeCrc = [](HttpResponse& sidecar) {
         // With "CRC: 12" before it, the line break is at 7 and the byte changed is at 6. Flipping
         // its lowest bit turns 2 into 3, so the line still reads as a number, but a wrong one. A
         // break at 0 has nothing before it, and the subtraction would wrap around.
         if (const auto hashes = sidecar.body.find("\nHashes"); hashes != std::string::npos && hashes > 0)
           sidecar.body[hashes - 1] ^= 1;
       };
       server.Tamper(".manifest", changeCrc);
     }},
    {"NoSidecar", [](TestServer& server) { server.Fail(".manifest", 200, TestServer::kAlways, "<html>"); }},
};
INSTANTIATE_TEST_SUITE_P(Startup, BadBundleFlow, testing::ValuesIn(kBadBundles), NameOf);

struct BadAnswerFlow : StartupFlow, testing::WithParamInterface<Trouble> {};

TEST_P(BadAnswerFlow, NeitherBlocksPlayNorReplacesACache) {
  Install();
  const auto classic = CachedClassic();
  GetParam().cause(server);
  ASSERT_TRUE(StartsToPlay());
  // Half a second more gives the bad answers time to arrive and be dealt with before the next
  // start.
  game->Wait(0.5);

  // Offline, the third start has nothing but the caches, so what it shows is what the bad start
  // left there.
  options.offline = true;
  ASSERT_TRUE(StartsToPlay());
  EXPECT_EQ(SettingsVersion(), "served");
  EXPECT_EQ(CachedClassic(), classic);
  EXPECT_TRUE(HasSharedBundle());
}

// The status is 200, so only the body gives the trouble away.
void Answer(TestServer& server, const char* part, std::string body) {
  server.Fail(part, 200, TestServer::kAlways, std::move(body));
}

const Trouble kBadAnswers[] = {
    {"PortalPage", [](TestServer& server) { Answer(server, "", "<html>Please sign in</html>"); }},
    {"Cut", [](TestServer& server) { server.Cut(""); }},
    {"Empty", [](TestServer& server) { Answer(server, "init", "{}"); }},
    {"WrongTypes", [](TestServer& server) { Answer(server, "init", R"({"settings": [1], "configs": 2})"); }},
    {"TooDeep", [](TestServer& server) { Answer(server, "init", std::string(100'000, '[')); }},
    {"HostileAddresses",
     [](TestServer& server) {
       Answer(server, "init", R"({"asset_bundle_config": {"shared": {"url": "http://a.invalid/.."}},
           "configs": {"classic_config": {"url": "file:///etc/passwd"}, "invisible_hand_config": {"url": "/.."}}})");
     }},
    {"BadConfigurations", [](TestServer& server) { Answer(server, "/configs/", R"({"version": {}, "id": [)"); }},
};
INSTANTIATE_TEST_SUITE_P(Startup, BadAnswerFlow, testing::ValuesIn(kBadAnswers), NameOf);

}  // namespace
}  // namespace Kestrel
