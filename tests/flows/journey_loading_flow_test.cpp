// The first journey as a player meets it: the same online and offline, with or without the files of an earlier start,
// a newer levels file taken up between games, and served levels files that are broken kept out.
#include <atomic>
#include <regex>

#include "engine/io/files.h"
#include "gameplay/core/level_goal_queries.h"
#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_state.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/game_server_state.h"
#include "tests/support/flow_test.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

using Testing::TestServer;

using JourneyLoadingFlow = Testing::FlowTest;

TEST_F(JourneyLoadingFlow, TheShippedCopiesGiveTheSameJourneyOfflineAsTheServerDoesOnline) {
  const std::string first = R"({"id":1,"level":0,"levels":40,"generalLevel":0,"completed":false})";
  for (const bool offline : {true, false, true}) {
    SCOPED_TRACE(offline ? "offline" : "online");
    options.offline = offline;
    Start();
    ASSERT_TRUE(AwaitButton("Classic"));
    EXPECT_EQ(game->State()["journey"].Dump(), first);
    EXPECT_EQ(game->State()["faults"].Dump(), "0");
    Quit();
  }
}

// Over real HTTP. The first journey's events name its newer levels file, whose hard levels are easier.
struct ServedJourneyFlow : Testing::FlowTest {
  static constexpr const char* kNewer = "harbour-lights-levels-2";

  ServedJourneyFlow() { options.server = server.Url(); }
  ~ServedJourneyFlow() override { Quit(); }

  testing::AssertionResult StartsAndSettles() {
    Start();
    if (testing::AssertionResult lobby = AwaitButton("Classic"); !lobby || options.offline) return lobby;
    return Await([] {
      return GameServerState::Get().GameServerInitCompleted.GetValue() &&
             DownloadOrchestratorCtrl::Instance().GetTotalActiveDownloads() == 0;
    });
  }
  void Run(std::string_view line) {
    const Json answer = game->Execute(line);
    EXPECT_TRUE(answer["ok"].As<bool>()) << line << ": " << answer.Dump() << game->State().Dump();
  }
  // The levels record in force, by its version, and the target of the level in play or next.
  static std::string Installed() {
    const auto record = JourneyState::GetGameServerJourneyDataModel();
    if (!record) return "none";
    return fmt::format("version {} of {} levels, level {} aims at {}", record->version, record->levels.size(),
                       JourneyState::CurrentLevelIndex(), JourneyState::GetCurrentLevelScoreGoal());
  }
  // The names of the copies that differ, or that only one of them has.
  static std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                          const std::map<std::string, std::string>& after) {
    std::vector<std::string> names;
    for (const auto& [name, text] : after)
      if (!before.contains(name) || before.at(name) != text) names.push_back(name);
    for (const auto& [name, text] : before)
      if (!after.contains(name)) names.push_back(name);
    return names;
  }
  // What the game keeps of the levels files.
  std::map<std::string, std::string> Copies() const {
    std::map<std::string, std::string> copies;
    for (const Files::Path& file : Files::List(File("journey-file-caches")))
      copies[file.filename().string()] = Files::ReadText(file).value_or("");
    // The record in force also says where it came from this time.
    std::optional<Json> record = Json::TryParse(Files::ReadText(File("journey-level-data.json")).value_or(""));
    if (record && record->IsObject()) record->Remove("assetLoadType");
    copies["journey-level-data.json"] = record ? record->Dump() : "";
    return copies;
  }

  TestServer server;
};

TEST_F(ServedJourneyFlow, ANewerLevelsFileAppliesAtTheNextJourneyGameAndNeverDuringOne) {
  // A first start that missed the newer file, and has the journey's bundles.
  server.Fail(kNewer, 404);
  ASSERT_TRUE(StartsAndSettles());
  EXPECT_EQ(Installed(), "version 1 of 40 levels, level 0 aims at 150");
  Quit();

  // The next start hears of it only once a game of the hard fourth level is under way.
  server.Mend();
  const auto released = std::make_shared<std::atomic<bool>>(false);
  const auto release = [released] {
    *released = true;
    released->notify_all();
  };
  const std::shared_ptr<void> releasedAtTheEnd(nullptr, [release](void*) { release(); });
  server.Tamper(kNewer, [released](HttpResponse&) { released->wait(false); });
  Start();
  Run("reach journey 3");
  EXPECT_EQ(game->State()["goals"][0]["target"], 1510);
  release();
  ASSERT_TRUE(Await([] { return JourneyConfigState::GetConfig(1) != nullptr; }));
  Run("play 2");
  EXPECT_EQ(Installed(), "version 1 of 40 levels, level 3 aims at 1510");
  EXPECT_EQ(game->State()["goals"][0]["target"], 1510);

  // Left and taken up again, the game is the same one.
  Run("reach lobby");
  Run("reach journey");
  EXPECT_EQ(game->State()["goals"][0]["target"], 1510);
  EXPECT_EQ(Installed(), "version 1 of 40 levels, level 3 aims at 1510");

  // Once it is over, won or lost, the next game is the newer file's.
  Run("play 1000");
  Run("reach journey");
  EXPECT_THAT(Installed(), testing::StartsWith("version 2 of 40 levels"));
  EXPECT_EQ(game->State()["goals"][0]["target"], GetEnabledLevelGoalsQry::Execute().value().at(0).targetValue);
}

// The cached award bundle damaged between starts, or the record of its checksum, still looks cached; once its open
// fails, the bundle is fetched again and the journey's levels load after it, at the player's level.
TEST_F(ServedJourneyFlow, ADamagedCachedAwardBundleIsFetchedAgainAndTheJourneyKeepsItsLevel) {
  const std::vector<std::pair<const char*, std::function<void(const Files::Path&)>>> kDamage = {
      {"empty", [](const Files::Path& file) { Files::Write(file, ""); }},
      {"cut short", [](const Files::Path& file) { Files::Write(file, Files::ReadText(file).value().substr(0, 40)); }},
      {"noise", [](const Files::Path& file) { Files::Write(file, std::string(4096, '\x5a')); }},
      {"a directory",
       [](const Files::Path& file) {
         std::filesystem::remove(file);
         std::filesystem::create_directories(file / "inside");
       }},
      // The bundle itself is sound, but its record's checksum no longer matches it.
      {"its manifest record at the largest numbers", [this](const Files::Path&) {
         const Files::Path manifests = File("SimpleStorage/asset_bundle_manifest_cache.json");
         static const std::regex kNumber(R"(":\s*-?\d+(\.\d+)?)");
         Files::Write(manifests, std::regex_replace(Files::ReadText(manifests).value(), kNumber, "\":2147483647"));
       }}};
  ASSERT_TRUE(StartsAndSettles());
  Run("reach journey 2");
  Quit();
  for (const auto& [how, damage] : kDamage) {
    SCOPED_TRACE(how);
    std::vector<Files::Path> bundles;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(options.dataDirectory))
      if (entry.path().filename() == "__data" &&
          entry.path().string().find("harbour-lights-awards") != std::string::npos)
        bundles.push_back(entry);
    ASSERT_EQ(bundles.size(), 1u);
    damage(bundles.front());
    ASSERT_TRUE(StartsAndSettles());
    Run("reach journey");
    EXPECT_THAT(Installed(), testing::HasSubstr("level 2 aims at"));
    EXPECT_EQ(game->State()["faults"].As<int>(), 0);
    Quit();
  }
}

// A first start, through the tutorial, whose levels download is slow offers the journey's level on the shipped levels
// as soon as the lobby shows, and takes up the served ones once they have come.
TEST_F(ServedJourneyFlow, AFirstStartOffersTheLevelsInForceWhileTheServedOnesAreOnTheirWay) {
  tutorialDone = false;
  server.Hold("/journeys/");
  Start();
  Run("reach lobby");
  EXPECT_THAT(game->State()["buttons"].Dump(), testing::HasSubstr(R"("PlayLevel")"));
  EXPECT_EQ(Installed(), "version 1 of 40 levels, level 0 aims at 150");
  server.Let();
  ASSERT_TRUE(Await([&] { return Logged("[LoadJsonLevels] -> Download Completed"); }));
  Run("reach journey");
  EXPECT_THAT(Installed(), testing::StartsWith("version 2 of 40 levels"));
}

// Held and then cut, the download is no reason to wait either: the lobby offers the level on the shipped levels at
// once, and the journey is played on them.
TEST_F(ServedJourneyFlow, AFirstStartWhoseLevelsDownloadIsHeldThenCutOffersTheLevelsInForceAtOnce) {
  tutorialDone = false;
  server.Delay("/journeys/", 4);
  server.Cut("/journeys/");
  Start();
  Run("reach lobby");
  EXPECT_THAT(game->State()["buttons"].Dump(), testing::HasSubstr(R"("PlayLevel")"));
  EXPECT_EQ(Installed(), "version 1 of 40 levels, level 0 aims at 150");
  Run("reach journey");
  EXPECT_EQ(game->Execute("play 1")["moves"].As<int>(), 1);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

struct BrokenBody {
  const char* name;
  std::function<void(TestServer&)> cause;
};

std::ostream& operator<<(std::ostream& out, const BrokenBody& body) { return out << body.name; }

struct BrokenLevelsFlow : ServedJourneyFlow, testing::WithParamInterface<BrokenBody> {};

// On a first start, and on a later one whose journey and copies came from the server.
TEST_P(BrokenLevelsFlow, LeavesTheJourneyAndItsCopiesAsTheyWere) {
  GetParam().cause(server);
  ASSERT_TRUE(StartsAndSettles());
  EXPECT_EQ(Installed(), "version 1 of 40 levels, level 0 aims at 150") << "the shipped journey";
  const auto shipped = Copies();
  for (const auto& [name, text] : shipped) EXPECT_THAT(name, testing::Not(testing::HasSubstr(kNewer)));
  Run("reach journey 3");
  EXPECT_EQ(Installed(), "version 1 of 40 levels, level 3 aims at 1510");
  Quit();

  server.Mend();
  ASSERT_TRUE(StartsAndSettles());
  Run("reach journey");
  const std::string served = Installed();
  EXPECT_EQ(served, "version 2 of 40 levels, level 3 aims at 1440");
  Quit();
  const auto copies = Copies();
  EXPECT_THAT(Changed(shipped, copies), testing::Not(testing::IsEmpty()));

  GetParam().cause(server);
  ASSERT_TRUE(StartsAndSettles());
  Run("reach journey");
  EXPECT_EQ(Installed(), served);
  Quit();
  EXPECT_THAT(Changed(copies, Copies()), testing::IsEmpty());

  options.offline = true;
  ASSERT_TRUE(StartsAndSettles());
  Run("reach journey");
  EXPECT_EQ(Installed(), served);
}

void Serve(TestServer& server, std::string body) {
  server.Fail("/journeys/", 200, TestServer::kAlways, std::move(body));
}

INSTANTIATE_TEST_SUITE_P(
    , BrokenLevelsFlow,
    testing::Values(BrokenBody{"Empty", [](TestServer& server) { Serve(server, ""); }},
                    BrokenBody{"EmptyObject", [](TestServer& server) { Serve(server, "{}"); }},
                    BrokenBody{"NoLevels", [](TestServer& server) { Serve(server, R"({"levels":[]})"); }},
                    BrokenBody{"ErrorPage",
                               [](TestServer& server) { Serve(server, "<html><body>Bad gateway</body></html>"); }},
                    BrokenBody{"CutShort", [](TestServer& server) { server.Cut("/journeys/"); }}),
    [](const testing::TestParamInfo<BrokenBody>& info) { return info.param.name; });

}  // namespace
}  // namespace Kestrel
