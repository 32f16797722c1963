// Granted rewards from a server that answers as badly as it can, over real HTTP: whatever it sends, the player keeps
// the best score, the saved game, the settings, the server's token and the counters, and the game plays on.
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "gameplay/scoring/score_state.h"
#include "kit/analytics/analytics.h"
#include "kit/core/game_server.h"
#include "kit/core/rewards.h"
#include "kit/core/sdk.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/services/settings_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

namespace fs = std::filesystem;
using Corvane::SDK;
using Testing::TestServer;

constexpr std::string_view kQueueKey = "CRV_RewadsManager_ConsumedIds",
                           kTransactionsKey = "CRV_RewadsManager_RewardTransactions";

Json Grants(int count) {
  JsonArray grants;
  for (int id = 1; id <= count; ++id)
    grants.emplace_back(JsonObject{{"user_reward_id", id}, {"transaction_id", fmt::format("t{}", id)}});
  return grants;
}

std::map<std::int64_t, std::string> Remembered() {
  return ParseJsonOr<std::map<std::int64_t, std::string>>(Preferences::GetString(kTransactionsKey), "remembered");
}

struct RewardsFlow : Testing::FlowTest {
  RewardsFlow() { options.server = server.Url(); }
  ~RewardsFlow() override { Quit(); }

  // Into the lobby, with retries a hundred times as quick, noting every grant that the run is offered.
  void StartToLobby(const std::function<void()>& prepare = {}) {
    offered.clear();
    Start([this, prepare] {
      Corvane::SDKCore::Get().cooldownScale = 10;
      Corvane::Logger::SetLogLevel(Corvane::Logger::Level::Verbose);
      SDK::Rewards().RewardReceived.Subscribe(WholeRun(), [this](const Corvane::UserReward& grant) {
        offered.push_back(grant.Id);
        if (consumeOnReceipt) SDK::Rewards().ConsumeRewards({grant.Id});
      });
      if (prepare) prepare();
    });
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    ASSERT_TRUE(Await([] { return GameServerState::Get().GameServerInitCompleted.GetValue(); }));
  }

  // A best score, a saved game, a setting changed, and the server's token.
  void Install() {
    StartToLobby();
    Reach(*game, Destination::Classic);
    ASSERT_EQ(Play(*game, 6), 6);
    SettingsState::SetSoundEnabled(false);
    NoteWhatIsKept();
    Quit();
  }
  void NoteWhatIsKept() {
    best = ScoreState::BestEverScore();
    saved = GameSnapshot();
    token = SDK::GameServer().Token();
    starts = Preferences::GetInt("CRV_Application_AppStartCount");
    round = Preferences::GetString(Corvane::GameRoundIdEventProcessor::PreferencesKey);
    ASSERT_GT(best, 0);
    ASSERT_NE(token, "");
  }
  // In a run that has just started, then plays on in the saved game.
  void ExpectKept() {
    EXPECT_FALSE(Files::Exists(options.dataDirectory / "preferences.json.corrupt"));
    EXPECT_EQ(ScoreState::BestEverScore(), best);
    EXPECT_FALSE(SettingsState::Get().SettingsData.soundEnabled);
    EXPECT_EQ(SDK::GameServer().Token(), token);
    EXPECT_EQ(Preferences::GetInt("CRV_Application_AppStartCount"), starts + 1);
    EXPECT_EQ(Preferences::GetString(Corvane::GameRoundIdEventProcessor::PreferencesKey), round);
    Reach(*game, Destination::Classic);
    EXPECT_EQ(GameSnapshot(), saved);
    EXPECT_EQ(Play(*game, 1), 1);
    NoteWhatIsKept();
  }
  // Whether the kit has had the answer to that call, whatever it was.
  bool Answered(std::string_view endpoint) const {
    return std::ranges::any_of(log, [&](const std::string& line) {
      return line.starts_with("[CRVSDK][Http] Response") && Contains(line.substr(0, 200), endpoint);
    });
  }
  std::uintmax_t DataSize() const {
    std::uintmax_t size = 0;
    for (const fs::path& file : Files::List(options.dataDirectory, Files::Depth::Recursive))
      if (file.extension() != ".log" && file.extension() != ".1") size += fs::file_size(file);
    return size;
  }

  TestServer server;
  std::vector<std::int64_t> offered;
  bool consumeOnReceipt = false;  // As a game that hands out each grant would.
  int best = 0, starts = 0;
  std::string saved, token, round;
};

TEST_F(RewardsFlow, ThousandsOfGrantsAreTakenUpAtOnceAndOnlyTheNewestAreRemembered) {
  constexpr int kGrants = 4000;
  Install();
  server.Edit([](Backend::Server& content) { content.rewards = Grants(kGrants); });
  const std::uintmax_t before = DataSize();
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    StartToLobby();
    ASSERT_TRUE(Await([&] { return offered.size() >= std::size_t(kGrants); }));
    game->Wait(1);
    EXPECT_EQ(offered.size(), std::size_t(kGrants));
    const auto remembered = Remembered();
    ASSERT_EQ(remembered.size(), Corvane::RewardsManager::kMaxRememberedTransactions);
    EXPECT_EQ(remembered.begin()->first, kGrants - 999);
    EXPECT_EQ(remembered.rbegin()->second, fmt::format("t{}", kGrants));
    EXPECT_TRUE(Logged("Forgot the transaction ids of 3000 older grants, 1 to 3000"));
    ExpectKept();
    Quit();
  }
  EXPECT_LT(DataSize(), before + (1 << 20));
}

// The network is first found while the start-up call is under way, which must not make a later start call twice and
// offer the grants twice; a call that has given up, though, is made again when the network comes back.
TEST_F(RewardsFlow, TheNetworkFoundDuringTheStartUpCallMakesNoSecondOne) {
  Install();
  server.Edit([](Backend::Server& content) { content.rewards = Grants(3); });
  server.Delay(std::string(Testing::kStartUpCalls), 1, 1);
  const std::size_t calls = server.Requests(Testing::kStartUpCalls).size();
  StartToLobby();
  ASSERT_TRUE(Await([&] { return offered.size() >= 3; }));
  game->Wait(5);
  EXPECT_EQ(server.Requests(Testing::kStartUpCalls).size(), calls + 1);
  EXPECT_THAT(offered, testing::ElementsAre(1, 2, 3));
  Quit();

  server.Fail(std::string(Testing::kStartUpCalls), 422, 3, R"({"code": 1})");
  Start([] { Corvane::SDKCore::Get().cooldownScale = 10; });
  ASSERT_TRUE(Await([&] { return Logged("No more retries"); }));
  game->Wait(5);
  EXPECT_EQ(server.Requests(Testing::kStartUpCalls).size(), calls + 4);
  NetworkState::SetIsOfflineMode(true);
  NetworkState::SetIsOfflineMode(false);
  ASSERT_TRUE(Await([] { return GameServerState::Get().GameServerInitCompleted.GetValue(); }));
  EXPECT_EQ(server.Requests(Testing::kStartUpCalls).size(), calls + 5);
}

// An answer too large to take is refused whole; one that fits may still hold a transaction id of megabytes, which is
// not kept, while the grant itself is taken up.
TEST_F(RewardsFlow, AHugeTransactionIdInAnAnswerThatFitsIsNotKept) {
  Install();
  const std::string huge(kAnswerSizeLimit - 1024, 'x');
  server.Fail("rewards/unconsumed", 200, TestServer::kAlways,
              R"({"items": [{"user_reward_id": 1, "transaction_id": ")" + huge +
                  R"("}, {"user_reward_id": 2, "transaction_id": "t2"}]})");
  const std::uintmax_t before = DataSize();
  StartToLobby();
  ASSERT_TRUE(Await([&] { return offered.size() >= 2; }));
  EXPECT_TRUE(Logged("The transaction id of grant 1 is"));
  EXPECT_EQ(Remembered(), (std::map<std::int64_t, std::string>{{2, "t2"}}));
  ExpectKept();
  Quit();
  EXPECT_LT(DataSize(), before + (64 << 10));

  server.Mend();
  StartToLobby();
  ExpectKept();
}

// Whatever the server answers to a report of consumed grants, the game plays on; only a 200 takes the grants off the
// queue, and until then they are reported again, until the server mends.
TEST_F(RewardsFlow, AnyAnswerToAConsumeLeavesTheQueueWholeUntilTheServerTakesIt) {
  struct Case {
    const char* name;
    std::function<void(TestServer&)> answer;
    bool accepted;
  };
  const auto answer = [](int status, std::string body, HttpHeaders headers = {}) {
    return [=](TestServer& server) {
      server.Tamper("rewards/consume",
                    [=](HttpResponse& response) { response = {.status = status, .body = body, .headers = headers}; });
    };
  };
  const std::vector<Case> cases{
      {"AbsurdNumbers", answer(200, R"({"code": 1e999999, "ids": [-99999999999999999999999, 1.7976931348623157e309]})"),
       true},
      {"DeepNesting", answer(200, std::string(10'000, '[') + std::string(10'000, ']')), true},
      {"NotUtf8", answer(200, "{\"message\": \"\xFF\xFE\xC0\x80\"}"), true},
      {"EmptyBody", answer(200, ""), true},
      {"Reset", [](TestServer& server) { server.Cut("rewards/consume"); }, false},
      {"NotFound", answer(404, R"({"code": 404})"), false},
      {"TooManyRequests", answer(429, "", {{"Retry-After", "99999999"}}), false},
  };
  Install();
  server.Edit([&](Backend::Server& content) { content.rewards = Grants(cases.size()); });
  StartToLobby();
  ASSERT_TRUE(Await([&] { return offered.size() >= cases.size(); }));
  ExpectKept();

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& trouble = cases[i];
    SCOPED_TRACE(trouble.name);
    const std::int64_t id = i + 1;
    trouble.answer(server);
    log.clear();
    const std::size_t reports = server.Requests("rewards/consume").size();
    SDK::Rewards().ConsumeRewards({id});
    ASSERT_TRUE(Await([&] { return server.Requests("rewards/consume").size() >= reports + 2 || trouble.accepted; }));
    ASSERT_TRUE(Await([&] { return Answered("rewards/consume"); }));
    EXPECT_EQ(Preferences::GetString(kQueueKey) == "[]", trouble.accepted) << Preferences::GetString(kQueueKey);
    EXPECT_EQ(Play(*game, 1), 1);
    server.Mend();
    ASSERT_TRUE(Await([&] { return Preferences::GetString(kQueueKey) == "[]"; }));
    EXPECT_FALSE(Remembered().contains(id));
  }
  server.Edit([](Backend::Server& content) { EXPECT_EQ(content.rewards, Json(JsonArray())); });
  NoteWhatIsKept();
  Quit();
  StartToLobby();
  ExpectKept();
}

// A return after a long absence sends the start-up call again, and with it a new fetch, while the grants that the game
// has consumed still wait to be reported: none is offered twice, and none is lost.
TEST_F(RewardsFlow, AResumeWhileGrantsWaitToBeReportedOffersNoneTwice) {
  Install();
  server.Edit([](Backend::Server& content) { content.rewards = Grants(2); });
  server.Refuse("rewards/consume", 503);
  consumeOnReceipt = true;
  StartToLobby([] { Corvane::SDKCore::Get().cooldownScale = 1; });
  ASSERT_TRUE(Await([&] { return server.Requests("rewards/consume").size() >= 2; }));
  EXPECT_THAT(offered, testing::ElementsAre(1, 2));

  // Gives whether the fetch was answered; `fetched` runs as soon as the server has the request.
  const auto comeBack = [&](const std::function<void()>& fetched) {
    const std::size_t fetches = server.Requests("rewards/unconsumed").size();
    log.clear();
    game->Pause();
    game->Wait(150);
    game->Resume();
    bool seen = false;
    return Await([&] {
      if (!seen && server.Requests("rewards/unconsumed").size() > fetches) {
        seen = true;
        fetched();
      }
      return Answered("rewards/unconsumed");
    });
  };
  ASSERT_TRUE(comeBack([] {}));
  game->Wait(1);
  EXPECT_THAT(offered, testing::ElementsAre(1, 2));
  EXPECT_EQ(Preferences::GetString(kQueueKey), "[1,2]");

  // This fetch still lists the grants, and its answer comes only after the server has taken the report.
  server.Delay("rewards/unconsumed", 4, 1);
  ASSERT_TRUE(comeBack([&] { server.Mend(); }));
  EXPECT_EQ(Preferences::GetString(kQueueKey), "[]");
  game->Wait(1);
  EXPECT_THAT(offered, testing::ElementsAre(1, 2));
  EXPECT_TRUE(Remembered().empty());
  server.Edit([](Backend::Server& content) { EXPECT_EQ(content.rewards, Json(JsonArray())); });
  ExpectKept();
}

}  // namespace
}  // namespace Kestrel
