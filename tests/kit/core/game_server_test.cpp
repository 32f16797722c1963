/*
 * Runs the game server client against a local test server and follows whole launches: the init
 * call with its token, the retries, the refusals, the log and the rewards. Start begins a new run
 * of the app on the storage left by the last one, and RunUntil lets simulated time pass until a
 * condition holds. Tests shape the server's content with Edit and its answers with Fail or Tamper,
 * then read back the requests it received. The last tests use the HTTP client by itself.
 */
#include "kit/core/game_server.h"

#include "engine/io/preferences.h"
#include "kit/core/remote_config.h"
#include "kit/core/rewards.h"
#include "kit/core/sdk.h"
#include "tests/support/app_test.h"
#include "tests/support/test_server.h"

namespace Corvane {
namespace {

using testing::ElementsAre;

// The client against the stand-in servers, over real HTTP.
struct GameServerTest : Testing::AppTest {
  static GameServer& Client() { return SDK::GameServer(); }

  // The order matters: the restart comes first, as the rest sets up the new run, and the failure
  // handler has to be in place before Init sends the first call.
  void Start() {
    Restart();
    server.Connect();
    Logger::SetLogLevel(Logger::Level::Verbose);
    Client().InitCallFailed.Subscribe(WholeRun(), [this](std::int64_t code) { failures.push_back(code); });
    SDK::Init();
  }
  // Long frames, so that minutes pass quickly. Gives the seconds that it took.
  double RunUntil(const std::function<bool()>& condition) {
    // Measured in the app's own time. After 400 seconds the loop gives up and the check below
    // fails, so a condition that never comes true does not hang the test.
    const double start = Time::Get().real;
    while (!condition() && Time::Get().real - start < 400) app->RunFrame(0.1);
    EXPECT_TRUE(condition());
    return Time::Get().real - start;
  }
  double AwaitInit() {
    return RunUntil([] { return Client().InitCallTask().IsDone(); });
  }
  // Gives the last part of each address, such as /init or /install_init, in the order of arrival;
  // the filter matches both.
  std::vector<std::string> InitCalls() {
    std::vector<std::string> endpoints;
    for (const HttpRequest& request : server.Requests("init"))
      endpoints.push_back(request.url.substr(request.url.rfind('/')));
    return endpoints;
  }

  Testing::TestServer server;
  std::vector<std::int64_t> failures;
};

TEST_F(GameServerTest, InstallsOnceAndAgainWhenTheTokenHasExpired) {
  server.Edit([](auto& content) { content.settings.Set("answer", 42); });
  Start();
  AwaitInit();
  EXPECT_EQ(SDK::RemoteConfig().GetInt("answer"), 42);
  const Json install = Json::Parse(server.Requests("/api/v4/install_init").at(0).body);
  EXPECT_THAT(install["installed_at"].ToString(), testing::MatchesRegex("2026-03-04T12:00:00\\.[0-9]{7}Z"));
  EXPECT_EQ(install["utc_offset"], Json("00:00:00"));
  EXPECT_EQ(install["custom_attributes"], Json(JsonObject()));
  // The first launch has no token yet. It gets one from the answer, and the next launch can then
  // use the shorter init call.
  EXPECT_FALSE(install.Contains("token"));

  Start();
  AwaitInit();
  EXPECT_FALSE(Json::Parse(server.Requests("/api/v4/init").at(0).body).Contains("app_id"));

  const std::string expired = Client().Token();
  server.ExpireTokens();
  Start();
  EXPECT_GE(AwaitInit(), 10);
  // The first two launches make one call each. The third sends init with the expired token, is
  // refused, waits at least 10 seconds and installs again, which brings a new token.
  EXPECT_THAT(InitCalls(), ElementsAre("/install_init", "/init", "/init", "/install_init"));
  EXPECT_NE(Client().Token(), expired);
}

TEST_F(GameServerTest, RetriesEverMoreSlowlyAndKeepsItsCacheMeanwhile) {
  server.Edit([](auto& content) { content.settings.Set("answer", 42); });
  Start();
  AwaitInit();

  int answers = 0;
  server.Tamper("init", [&answers](HttpResponse& response) {
    // Four answers are altered: a server error, a body one byte shorter than its header says,
    // settings of the wrong type, and an empty object. The first three fail and the last is
    // accepted.
    if (++answers == 1) response.status = 500;
    if (answers == 2) response.headers["Content-Length"] = ToText(response.body.size() + 1);
    if (answers == 3) response.body = R"({"settings": [1]})";
    if (answers == 4) response.body = "{}";
  });
  Start();
  // Three failures mean three waits, each 10 seconds longer than the one before, 60 in all.
  EXPECT_GE(AwaitInit(), 10 + 20 + 30);
  EXPECT_EQ(InitCalls().size(), 1 + 4);
  Restart();
  // The accepted empty object had no settings, and it did not wipe the stored ones. There is no
  // server in this run, so 42 comes from storage.
  EXPECT_EQ(SDK::RemoteConfig().GetInt("answer"), 42);
  expectedFaults = 1;
}

TEST_F(GameServerTest, GivesUpOnlyWhenRefusedForGood) {
  // The codes 3002 and 3001 end the matter at the first refusal, while code 7 is reported only
  // after three. Only 3001 asks for the update popup.
  for (const auto [code, attempts] : {std::pair{3002, 1}, {7, 3}, {3001, 1}}) {
    const std::size_t before = InitCalls().size();
    server.Fail("init", 422, attempts, fmt::format(R"({{"code": {}}})", code));
    failures.clear();
    Start();
    RunUntil([&] { return !failures.empty(); });
    EXPECT_THAT(failures, ElementsAre(code));
    // The storage and the server go on from one case to the next, so only the calls added by this
    // case are counted.
    EXPECT_EQ(InitCalls().size() - before, attempts);
    EXPECT_EQ(Client().ShowForceUpdatePopup(), code == 3001);
  }

  // Sent while the client has given up, this call waits for a successful init. ForceReinit brings
  // one, since the refusals set up above are used up, and it also clears the popup.
  const auto waiting = Client().Call<Json>("/rewards/unconsumed");
  Client().ForceReinit();
  RunUntil([&] { return waiting.IsDone(); });
  EXPECT_TRUE(waiting.Result().IsSuccessful());
  EXPECT_FALSE(Client().ShowForceUpdatePopup());
}

TEST_F(GameServerTest, RepeatsOnlyAfterALongAbsence) {
  Start();
  AwaitInit();
  const auto leaveFor = [&](double seconds) {
    app->SetPaused(true);
    app->Sleep(seconds);
    app->SetPaused(false);
    RunSeconds(1.1);
    return Client().InitCallTask().IsDone() && InitCalls().size() == 1;
  };
  EXPECT_TRUE(leaveFor(119));
  // One second away is enough this time, so the length of a single absence does not decide alone:
  // since the first one began, 119 + 1.1 + 1 = 121.1 seconds have passed.
  EXPECT_FALSE(leaveFor(1));
  AwaitInit();
  EXPECT_THAT(InitCalls(), ElementsAre("/install_init", "/init"));
}

TEST_F(GameServerTest, NoTokenReachesTheLog) {
  server.Edit([](auto& content) {
    content.settings.Set("debug", Json::Parse(R"({"enabled": true})"));  // The debug section goes to debug installs.
    // The token contains an escaped quote, so masking that stopped at the first quote character
    // would leave the rest of it in the log.
    content.initSections.Set("debug", Json::Parse(R"({"slack_config": {"token": "chat\"secret"}})"));
  });
  // A cut-off answer cannot be parsed, so its token has to be masked in the raw text, here with a
  // capital letter, a space before the colon and no closing quote.
  server.Fail("init", 200, 1, R"({"Token" : "cut-off-secret)");
  Start();
  AwaitInit();
  // Waits for a call made after init, so that the log also covers requests that come after the
  // token was received.
  RunUntil([&] { return !server.Requests("unconsumed").empty(); });
  EXPECT_EQ(Client().InitCallTask().Result().Debug->SlackConfig.Token, "chat\"secret");
  // These two lines show that answers and errors are logged at all; otherwise the checks for
  // missing secrets would prove nothing.
  EXPECT_TRUE(Logged("public_id"));
  EXPECT_TRUE(Logged("Failed to deserialize response"));
  EXPECT_FALSE(Logged("secret"));
  EXPECT_FALSE(Logged(Client().Token()));
  expectedFaults = 1;
}

// Of an answer of a megabyte the log keeps only the start, and masks a token that the cut goes through.
TEST_F(GameServerTest, ALongAnswerLeavesLittleInTheLog) {
  const std::string cutSecret(8000, 's');
  // With status 200 this is simply a prepared answer, given every time. One token is long enough
  // for the log's cut to go through it, the other lies behind a megabyte of padding.
  server.Fail("unconsumed", 200, Testing::TestServer::kAlways,
              fmt::format(R"({{"items": [], "refresh_token": "{}", "pad": "{}", "token": "late-secret"}})", cutSecret,
                          std::string(1 << 20, 'x')));
  Start();
  RunUntil([&] { return Logged("unconsumed\" 200"); });
  EXPECT_TRUE(Logged("bytes in all"));
  EXPECT_FALSE(Logged("sss"));
  EXPECT_FALSE(Logged("late-secret"));
  std::size_t logged = 0;
  for (const std::string& line : log)
    if (Contains(line, "unconsumed")) logged += line.size();
  // All lines about this call together stay below 16384 bytes, against a padding of 1048576.
  EXPECT_LT(logged, 16u << 10);
}

TEST_F(GameServerTest, AConsumedRewardIsReportedInTheEndAndNeverOfferedAgain) {
  server.Edit([](auto& content) {
    content.rewards = Json::Parse(R"([{"user_reward_id": 5, "reward": {"attributes": {"tier": 2}}},
                                      {"user_reward_id": 6, "status": 1}, {"user_reward_id": 7}])");
  });
  std::vector<std::int64_t> offered;
  const auto start = [&] {
    Start();
    SDK::Rewards().RewardReceived.Subscribe(WholeRun(), [&](const UserReward& grant) { offered.push_back(grant.Id); });
  };
  // Two refusals keep the report of the consumed reward waiting, so the second run has to take it
  // over from storage.
  server.Fail("rewards/consume", 503, 2);
  start();
  // Only 5 and 7 are offered; 6 comes with status 1 and is passed over.
  RunUntil([&] { return offered.size() == 2; });
  SDK::Rewards().ConsumeRewards({5, 5});
  RunUntil([&] { return !server.Requests("rewards/consume").empty(); });
  // The server offers 5 once more, as it would if it had not heard that the reward was consumed.
  // The client must know this from its own record.
  server.Edit([](auto& content) { content.rewards.Add(JsonObject{{"user_reward_id", 5}}); });

  start();
  // The stored list of consumed ids empties only when the server has accepted the report.
  EXPECT_GE(RunUntil([] { return Preferences::GetString("CRV_RewadsManager_ConsumedIds") == "[]"; }), 10);
  EXPECT_THAT(offered, ElementsAre(5, 7, 7));
}

// One answer may hold any number of grants with any transaction ids; storage keeps a bounded part of it.
TEST_F(GameServerTest, GrantsBoundWhatTheyLeaveInStorage) {
  constexpr int kGrants = 1200;
  const std::string longest(RewardsManager::kMaxTransactionIdBytes, 'x');
  server.Edit([&](auto& content) {
    // Grant 0 has an id one byte over the limit and the last grant one exactly at it, so both
    // sides of the limit are tried.
    content.rewards = JsonArray{JsonObject{{"user_reward_id", 0}, {"transaction_id", longest + "x"}}};
    for (int id = 1; id <= kGrants; ++id)
      content.rewards.Add(JsonObject{{"user_reward_id", id}, {"transaction_id", id == kGrants ? longest : ToText(id)}});
  });
  std::vector<UserReward> offered;
  Start();
  SDK::Rewards().RewardReceived.Subscribe(WholeRun(), [&](const UserReward& grant) { offered.push_back(grant); });
  // Grants 1 to 1200 and grant 0 make 1201. All are offered: the limits concern what is stored,
  // not what the player gets.
  RunUntil([&] { return offered.size() == kGrants + 1; });
  EXPECT_EQ(offered.front().TransactionId, "");
  EXPECT_TRUE(Logged("The transaction id of grant 0 is 257 bytes long, above 256, and is not kept"));
  EXPECT_TRUE(Logged("Forgot the transaction ids of 200 older grants, 1 to 200, keeping the newest 1000"));

  const auto stored = [] {
    return ParseJson<std::map<std::int64_t, std::string>>(
        Preferences::GetString("CRV_RewadsManager_RewardTransactions"));
  };
  Restart();
  auto remembered = stored();
  ASSERT_EQ(remembered.size(), RewardsManager::kMaxRememberedTransactions);
  // The map is ordered by grant id. Of 1200 stored ids the 1000 newest stay, so 1 to 200 are gone
  // and 201 is the first.
  EXPECT_EQ(remembered.begin()->first, 201);
  EXPECT_EQ(remembered.rbegin()->second, longest);

  // A grant that comes again without its id gets the remembered one, and a newer grant pushes out the oldest.
  server.Edit([&](auto& content) {
    content.rewards =
        JsonArray{JsonObject{{"user_reward_id", 201}}, JsonObject{{"user_reward_id", 9000}, {"transaction_id", "n"}}};
  });
  offered.clear();
  Start();
  SDK::Rewards().RewardReceived.Subscribe(WholeRun(), [&](const UserReward& grant) { offered.push_back(grant); });
  RunUntil([&] { return offered.size() == 2; });
  EXPECT_EQ(offered.front().TransactionId, "201");
  remembered = stored();
  EXPECT_EQ(remembered.size(), RewardsManager::kMaxRememberedTransactions);
  // Storage was full, so 9000 took the place of the lowest grant, 201. That one still got its id
  // above, from the record as it was before.
  EXPECT_FALSE(remembered.contains(201));
  EXPECT_EQ(remembered.at(9000), "n");
}

// A large answer is parsed off the frame that receives it: one sent beside a small one is read a frame later.
TEST_F(GameServerTest, ALargeAnswerIsParsedOffTheFrame) {
  const std::string large = "[" + Join(std::vector<std::string>(40000, "0"), ",") + "]";
  // Each handler holds its own copy of the body, as the pair it comes from is gone when the loop
  // ends.
  for (const auto& [host, body] : {std::pair{"large.test", large}, {"small.test", "[0]"}})
    Http::Get().Route(host, [body](const HttpRequest&) { return HttpResponse{.status = 200, .body = body}; });
  Network::WebHttpClient toLarge("http://large.test/"), toSmall("http://small.test/");
  const auto send = [](Network::WebHttpClient& client) {
    return client.SendAsync<Json, GameServerErrorResponse>("/a", Network::HttpMethod::Get, Json(), false);
  };
  // The large call goes first, so if it finishes later, that is not because it was sent later.
  const auto largeCall = send(toLarge), smallCall = send(toSmall);
  for (int frame = 0; frame < 100 && !smallCall.IsDone(); ++frame) RunFrames();
  ASSERT_TRUE(smallCall.IsDone());
  EXPECT_FALSE(largeCall.IsDone());
  // One more frame is enough to hand over the tree parsed in the meantime.
  RunFrames();
  ASSERT_TRUE(largeCall.IsDone());
  EXPECT_EQ(largeCall.Result().Data->Size(), 40000u);
}

TEST_F(GameServerTest, SignsPostsAndTurnsAGetIntoAQuery) {
  server.Connect();
  server.Edit([](auto& content) { content.signatureKey = "right"; });
  // The endpoint begins with a slash and replaces the path of this base address, as the address
  // checked at the end shows.
  Network::WebHttpClient client(server.Url() + "/ignored/");
  const auto send = [&](Network::HttpMethod method, const Json& body) {
    const auto call = client.SendAsync<Json, GameServerErrorResponse>("/api/v4/install_init", method, body, true);
    RunUntil([&] { return call.IsDone(); });
    return call.Result().HttpStatusCode;
  };
  // The body is the same both times, so only the key used for signing decides between 401 and 200.
  for (const auto [key, status] : {std::pair{"wrong", 401}, {"right", 200}}) {
    client.SetSignatureKey(key);
    EXPECT_EQ(send(Network::HttpMethod::Post, JsonObject{{"app_id", "a"}, {"install_id", "i"}}), status);
  }
  send(Network::HttpMethod::Get, JsonObject{{"a", "x y&"}, {"b", true}, {"c", nullptr}});
  // A space becomes a plus sign, an ampersand is escaped, true is written with a capital letter
  // and null leaves the value empty.
  EXPECT_EQ(server.Requests().back().url, server.Url() + "/api/v4/install_init?a=x+y%26&b=True&c=");
}

}  // namespace
}  // namespace Corvane
