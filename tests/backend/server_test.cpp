/*
 * Hands requests straight to a Server's Answer and checks the statuses and bodies that come back.
 * The install answer names the configuration files, the events and the asset bundles by address,
 * and the tests follow those addresses back into the same server. So a file that is named but not
 * served fails here, as does one that is served but cannot be read.
 */
#include "backend/server.h"

#include "engine/assets/asset_bundle.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/data/journey_file.h"
#include "tests/support/app_test.h"

namespace Backend {
namespace {

struct BackendTest : Testing::AppTest {
  // The tests below expect addresses in the answers to start with this host and port, so the two
  // must change together.
  HttpResponse Post(const std::string& endpoint, const Json& body) {
    return server.Answer({.url = "http://host:81/api/v4" + endpoint, .method = "POST", .body = body.Dump()});
  }

  // GoogleTest builds the fixture anew for each test, so settings changed in one do not carry over
  // to the next.
  Server server;
};

// A cached answer replaces the shipped settings, so a key that only they had would be lost at the second start.
TEST_F(BackendTest, SendsTheSettingsThatTheGameShips) {
  for (const char* shipped : {"RemoteConfig", "OfflineData/GameServerSettings"})
    EXPECT_EQ(Json::Parse(Resources::Text(shipped).value()), server.settings) << shipped;
}

// Its debug section is what makes an install a debug install, beside the remote switch.
TEST_F(BackendTest, SendsTheDebugSectionOnlyWhereTheRemoteConfigurationTurnsDebugOn) {
  // Asks again at each call, so it sees the settings as they stand at that moment.
  const auto debugSection = [&] {
    return Json::Parse(Post("/install_init", JsonObject{{"app_id", "a"}, {"install_id", "i"}}).body)["debug"];
  };
  EXPECT_TRUE(debugSection().IsNull());
  server.settings.MergePatch(
      Json::Parse(Files::ReadText(std::filesystem::path(QUENDRIX_DOCS) / "debug-on.json").value()));
  EXPECT_EQ(debugSection()["slack_config"]["channel"].ToString(), "quendrix-debug");
  // The rest of the section stays in the settings, which shows that the switch decides and not the
  // section's presence.
  server.settings.Edit("debug").Set("enabled", false);
  EXPECT_TRUE(debugSection().IsNull());
}

TEST_F(BackendTest, ServesWhatItNamesAndNothingOutsideItsPublicFolder) {
  const Json response = Json::Parse(Post("/install_init", JsonObject{{"app_id", "a"}, {"install_id", "i"}}).body);
  // Without this, an empty list would pass the loop below with nothing checked.
  ASSERT_GT(response["configs"].Size(), 0);
  for (const auto& [name, config] : response["configs"].Entries()) {
    EXPECT_THAT(config["url"].ToString(), testing::StartsWith("http://host:81/configs/"));
    const HttpResponse file = server.Answer({.url = config["url"].ToString()});
    EXPECT_EQ(file.status, 200) << name;
    EXPECT_TRUE(Json::TryParse(file.body)) << name;
  }
  // The parent folder is asked for plainly, with its dots encoded and with its slash encoded. The
  // last two paths name folders rather than files.
  for (const std::string path :
       {"/keys.json", "/../keys.json", "/%2e%2e/keys.json", "/..%2fkeys.json", "/configs", "/"})
    EXPECT_EQ(server.Answer({.url = "http://host" + path}).status, 404) << path;
}

TEST_F(BackendTest, MakesTheDownloadBenchsFilesAndRefusesThoseTooLargeForTheGame) {
  const std::string folder = "http://host/AssetBundles/files/2024-10-24-14-36-28/";
  // The sizes are binary: 1 << 10 is 1,024 bytes and 10 << 20 is 10,485,760.
  for (const auto& [name, bytes] : {std::pair{"1-kb", 1 << 10}, {"1-mb", 1 << 20}, {"10-mb", 10 << 20}}) {
    const HttpResponse file = server.Answer({.url = folder + name});
    EXPECT_EQ(file.status, 200) << name;
    EXPECT_EQ(file.body.size(), bytes) << name;
  }
  for (const char* name : {"500-mb", "1-gb"}) EXPECT_EQ(server.Answer({.url = folder + name}).status, 413) << name;
  // A name that is not on offer gets 404 rather than 413, even one shaped like a size, as 2-mb is.
  for (const char* name : {"manifest.json-fail", "2-mb"}) EXPECT_EQ(server.Answer({.url = folder + name}).status, 404);
  EXPECT_TRUE(Json::TryParse(server.Answer({.url = folder + "manifest.json"}).body));
}

// The events name the levels files by the server's own address, and the bundles by the names that it lists.
TEST_F(BackendTest, ServesEveryJourneyThatItsEventsName) {
  const Json response = Json::Parse(Post("/install_init", JsonObject{{"app_id", "a"}, {"install_id", "i"}}).body);
  const HttpResponse events = server.Answer({.url = response["configs"]["activation_events"]["url"].ToString()});
  const auto journeys = Kestrel::ParseJson<Kestrel::GameServerActivationEventsDataModel>(events.body).events;
  ASSERT_EQ(journeys.size(), 3u);

  std::set<std::string> levelsFiles;
  for (const auto& journey : journeys) {
    ASSERT_TRUE(journey->Config) << journey->ID;
    const std::string& url = journey->Config->JourneyLevelsURL;
    EXPECT_THAT(url, testing::StartsWith("http://host:81/journeys/"));
    levelsFiles.insert(url);
    const HttpResponse levels = server.Answer({.url = url});
    ASSERT_EQ(levels.status, 200) << url;
    const auto file = Kestrel::ParseJson<Kestrel::GameServerJourneyDataModel>(levels.body);

    // Looks the name up in the install answer, then fetches and opens that bundle; null when the
    // server does not send it.
    const auto bundle = [&](const std::string& name) {
      const HttpResponse packed = server.Answer({.url = response["asset_bundle_config"][name]["url"].ToString()});
      return packed.status == 200 ? AssetBundle::Open(packed.body) : nullptr;
    };
    const auto pictures = bundle(journey->AssetBundleMain), medals = bundle(journey->AssetBundleRewards);
    ASSERT_TRUE(pictures && medals) << journey->ID;
    // The first journey's rewards are asked for under their download name too, while the tutorial runs.
    if (journey == journeys.front())
      EXPECT_TRUE(bundle(
          Kestrel::RewardsAssetBundleNameVariants(journey->AssetBundleRewards).assetBundleNameWithVersionRewards));
    // Both names on a page must be sprites: the journey's picture in the main bundle, the award in
    // the rewards bundle.
    for (const Kestrel::LobbyPaginationGridDataModel& page : file.lobbyPaginationGridData) {
      EXPECT_TRUE(pictures->LoadSprite(page.journeyImageName)) << page.journeyImageName;
      EXPECT_TRUE(medals->LoadSprite(page.awardImageName)) << page.awardImageName;
    }
  }
  // A set drops repeats, so equal sizes mean that no two journeys share a levels file.
  EXPECT_EQ(levelsFiles.size(), journeys.size());
}

TEST_F(BackendTest, RefusesATokenThatItDidNotIssue) {
  // The empty token has a code of its own, 2000; one with text gets 2020, with or without a part
  // after a dot.
  for (const auto [token, code] : {std::pair{"", 2000}, {"i", 2020}, {"i.00", 2020}}) {
    const HttpResponse response = Post("/rewards/unconsumed", JsonObject{{"token", token}});
    EXPECT_EQ(response.status, 422);
    EXPECT_EQ(Json::Parse(response.body)["code"], Json(code));
  }
}

}  // namespace
}  // namespace Backend
