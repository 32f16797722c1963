#include "backend/server.h"
#include "engine/io/files.h"
#include "engine/net/http.h"
#include "kit/ads/ad_manager.h"
#include "kit/core/game_server.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

namespace fs = std::filesystem;

// The game as the documented file sets up its own video ads, the only interstitials, watched through the driver's
// commands and fields.
struct OwnVideoFlow : Testing::FlowTest {
  OwnVideoFlow() { options.remoteConfig = fs::path(QUENDRIX_DOCS) / "ads-own.json"; }

  Json State() { return game->Execute("state"); }
  Json OwnVideo() { return State()["ads"]["ownVideo"]; }
  bool Ok(std::string_view command) { return game->Execute(command)["ok"].As<bool>(); }

  // The address of each creative of the documented file, by id.
  static std::map<std::string, std::string> Addresses() {
    const Json patch = Json::Parse(Files::ReadText(fs::path(QUENDRIX_DOCS) / "ads-own.json").value());
    std::map<std::string, std::string> addresses;
    const Json& creatives = patch["ad_remote_config"]["corvane_ads"]["interstitials"]["creatives"];
    for (std::size_t i = 0; i < creatives.Size(); ++i)
      addresses[creatives[i]["id"].As<std::string>()] = creatives[i]["redirect_url"].As<std::string>();
    return addresses;
  }
  // The videos in the game's download cache.
  std::vector<fs::path> CachedVideos() const {
    std::vector<fs::path> videos;
    for (const auto& entry : fs::recursive_directory_iterator(options.dataDirectory))
      if (entry.path().extension() == ".webm") videos.push_back(entry.path());
    return videos;
  }

  void StartInLobby() {
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    // A lost game goes straight to its end, without an offer to revive it by a rewarded video.
    Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
  }
  // The first request of a run may come before the videos are on disk; the slot then asks again 20 s later.
  bool AwaitAnOwnAd() {
    return game->WaitUntil([] { return Corvane::SDK::Ads().HasCachedInterstitial(); }, 30);
  }
  // Loses a classic game, from the lobby, and waits for its end: an own video, or the results.
  void Lose() {
    ASSERT_TRUE(Ok("reach lobby"));
    Testing::SaveALostClassicGame();
    ASSERT_TRUE(Ok("reach classic"));
    ASSERT_TRUE(Ok("drag 0 0 0"));
    ASSERT_TRUE(Await([&] { return !OwnVideo().IsNull() || game->CanTap("PlayAgain"); }));
  }
  // Closes the own video on the screen by its button, once that shows, and waits for the results.
  void CloseTheVideo() {
    ASSERT_TRUE(Await([&] { return game->CanTap("CloseVideoAd"); }));
    EXPECT_TRUE(OwnVideo()["closeButton"].As<bool>());
    ASSERT_TRUE(Ok("tap CloseVideoAd"));
    ASSERT_TRUE(AwaitButton("PlayAgain"));
    EXPECT_TRUE(OwnVideo().IsNull());
    EXPECT_FALSE(State()["ads"]["showing"].As<bool>());
  }
  // Starts a run and loses a game, whose own video plays until it is closed.
  void StartAndWatchAnOwnVideo() {
    StartInLobby();
    ASSERT_TRUE(AwaitAnOwnAd());
    Lose();
    ASSERT_FALSE(OwnVideo().IsNull());
    CloseTheVideo();
    EXPECT_EQ(State()["ads"]["displayFailures"].As<int>(), 0);
  }
};

TEST_F(OwnVideoFlow, ATapOpensTheCreativesAddressAndASessionSeesNoMoreThanTwo) {
  StartInLobby();
  ASSERT_TRUE(AwaitAnOwnAd());
  const auto addresses = Addresses();
  for (int game = 0; game < 2; ++game) {
    SCOPED_TRACE(game);
    Lose();
    const Json video = OwnVideo();
    ASSERT_FALSE(video.IsNull());
    EXPECT_FALSE(video["closeButton"].As<bool>());
    EXPECT_FALSE(this->game->CanTap("CloseVideoAd"));

    ASSERT_TRUE(Ok("tap Video"));
    const Json opened = State()["opened"];
    ASSERT_EQ(opened.Size(), game + 1);
    EXPECT_EQ(opened[game].As<std::string>(), addresses.at(video["creative"].As<std::string>()));
    // The ad plays on.
    this->game->Wait(1);
    EXPECT_EQ(OwnVideo()["creative"], video["creative"]);
    CloseTheVideo();
    // Past the placement's 30 s between interstitials.
    ASSERT_TRUE(Ok("reach lobby"));
    this->game->Wait(31);
  }

  // The third game of the session ends without one, and nothing waits for an ad.
  bool anAdShowed = false;
  Testing::SaveALostClassicGame();
  ASSERT_TRUE(Ok("reach classic"));
  ASSERT_TRUE(Ok("drag 0 0 0"));
  ASSERT_TRUE(Await([&] {
    anAdShowed |= Corvane::SDK::Ads().IsShowingAd;
    return game->CanTap("PlayAgain");
  }));
  EXPECT_FALSE(anAdShowed);
  EXPECT_EQ(State()["opened"].Size(), 2);
}

// A player on the way to the lobby or a game waits for a playing video's close button and closes it, tapping nothing
// else on the way.
TEST_F(OwnVideoFlow, ReachGoesOnPastAPlayingVideo) {
  StartInLobby();
  ASSERT_TRUE(AwaitAnOwnAd());
  for (const std::string_view destination : {"lobby", "classic"}) {
    SCOPED_TRACE(destination);
    Lose();
    ASSERT_FALSE(OwnVideo().IsNull());
    ASSERT_TRUE(Ok(fmt::format("reach {}", destination)));
    EXPECT_TRUE(OwnVideo().IsNull());
    EXPECT_EQ(State()["opened"].Size(), 0);
    // Past the placement's 30 s between interstitials.
    game->Wait(31);
  }
}

TEST_F(OwnVideoFlow, ACachedVideoPlaysOfflineAndADamagedOneFailsToDisplayAndIsFetchedAgain) {
  StartInLobby();
  ASSERT_TRUE(Await([&] { return CachedVideos().size() == 3; }));
  ASSERT_TRUE(AwaitAnOwnAd());

  options.offline = true;
  StartAndWatchAnOwnVideo();

  // Whichever creative is chosen next, its file, checked at the start of the run, no longer holds a video.
  for (const fs::path& video : CachedVideos()) Files::Write(video, "damaged");
  ASSERT_TRUE(Ok("reach lobby"));
  game->Wait(31);  // Past the placement's 30 s between interstitials.
  ASSERT_TRUE(AwaitAnOwnAd());
  Lose();
  ASSERT_TRUE(AwaitButton("PlayAgain"));
  const Json ads = State()["ads"];
  EXPECT_EQ(ads["displayFailures"].As<int>(), 1);
  EXPECT_TRUE(ads["ownVideo"].IsNull());
  EXPECT_FALSE(ads["showing"].As<bool>());
  // The failed file is set aside.
  EXPECT_EQ(CachedVideos().size(), 2);

  // Online again, the next run fetches it again and plays it; the other damaged copies fail their check.
  options.offline = false;
  StartAndWatchAnOwnVideo();
  for (const fs::path& video : CachedVideos()) EXPECT_NE(Files::Read(video), "damaged") << video;
}

TEST_F(OwnVideoFlow, ACreativeThatAnUpdateRemovesLosesItsFile) {
  StartInLobby();
  ASSERT_TRUE(Await([&] { return CachedVideos().size() == 3; }));
  const std::vector<fs::path> before = CachedVideos();

  // The server now keeps only the first creative, and the game hears of it on returning from the background.
  Json patch = Json::Parse(Files::ReadText(options.remoteConfig).value());
  Json interstitials = patch["ad_remote_config"]["corvane_ads"]["interstitials"];
  Json first = JsonArray();
  first.Add(interstitials["creatives"][0]);
  interstitials.Set("creatives", std::move(first));
  auto server = std::make_shared<Backend::Server>();
  server->settings.MergePatch(patch);
  server->settings.MergePatch(Json(JsonObject{
      {"ad_remote_config", JsonObject{{"corvane_ads", JsonObject{{"interstitials", std::move(interstitials)}}}}}}));
  server->liveOps.campaigns = JsonArray();
  server->initSections.Edit("configs").Set("iq_puzzle_config", Json());
  Http::Get().Route(Backend::kEmbeddedHost, std::bind_front(&Backend::Server::Answer, server));
  ASSERT_TRUE(Ok("pause"));
  game->Wait(Corvane::GameServer::InitCallCooldownInSeconds + 5);
  ASSERT_TRUE(Ok("resume"));

  ASSERT_TRUE(Await([&] { return CachedVideos().size() == 1; }));
  EXPECT_EQ(std::ranges::count(before, CachedVideos().front()), 1);
  game->Wait(5);
  EXPECT_EQ(CachedVideos().size(), 1);
}

}  // namespace
}  // namespace Kestrel
