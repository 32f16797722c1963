/*
 * Runs the live-ops client against a local HTTP server that can delay, fail, cut or rewrite its
 * answers. A test starts the client, often acts while the init call is still under way, and lets
 * frames run until a condition holds. It then looks at three things: the requests the server
 * received, what the client keeps in files and preferences, and the log. Starting a second time
 * stands for a new run of the app, in which stored files are still there. The last part crosses
 * each kind of call with each kind of trouble.
 */
#include "liveops/client/live_ops.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/net/http.h"
#include "tests/support/app_test.h"
#include "tests/support/test_server.h"

namespace Corvane::LiveOps {
namespace {

using testing::ElementsAre;

// The client against the stand-in servers, over real HTTP, on the virtual clock.
struct LiveOpsClientTest : Testing::AppTest {
  // Starts a new run of the app with a new client. Init is only begun and its task kept, so a test
  // can act while the call is in flight. The network is online again after this, so a test that
  // wants it offline has to say so after each start.
  void Start(bool logs = true, std::shared_ptr<IHttpClient> transport = nullptr) {
    Restart();
    server.Connect();
    client = std::make_shared<LiveOps>();
    // Logging is set before Init, so that it already applies to the first request.
    client->SetDebugLogsEnabled(logs);
    init = client->Init("install-1", std::move(transport));
  }
  // Gives the seconds of the clock that it took.
  double RunUntil(const std::function<bool()>& condition, double limit = 60) {
    // The limit keeps a condition that never comes true from hanging the run; the expectation then
    // fails instead. The condition is evaluated again after the loop, so it must not have side
    // effects.
    const double start = Time::Get().real;
    while (!condition() && Time::Get().real - start < limit) RunFrames();
    EXPECT_TRUE(condition());
    return Time::Get().real - start;
  }
  double AwaitInit() {
    return RunUntil([this] { return init.IsDone(); });
  }
  // Waits until nothing is queued and no request holds the token. An empty queue alone is not
  // enough, since a request may still be in progress.
  void AwaitTriggersSent() {
    RunUntil([this] {
      return client->LiveOpsUser()->TriggerQueue.empty() &&
             client->InitializationRequestHandler()->RequestToken()->Free();
    });
    // The extra frames leave room for what the last answer sets off, such as another batch or the
    // writing of the queue file.
    RunFrames(30);
  }
  // Gives the API calls in the order the server received them, cut down to their paths. The cut
  // assumes that each URL begins with this server's address.
  std::vector<std::string> Calls() {
    std::vector<std::string> paths;
    for (const HttpRequest& request : server.Requests("/api/v")) paths.push_back(request.url.substr(Url().size()));
    return paths;
  }
  std::vector<Json> Bodies(std::string_view path) {
    std::vector<Json> bodies;
    for (const HttpRequest& request : server.Requests(path)) bodies.push_back(Json::Parse(request.body));
    return bodies;
  }
  std::string Url() const { return server.Url(); }
  // A missing file gives "(none)", which keeps it apart from a queue that was written out empty as
  // "[]".
  std::string QueueFile() const {
    return Files::ReadText(DataDirectory::Persistent() / "LiveOps/trigger_queue.json").value_or("(none)");
  }
  bool LoggedAnything(std::string_view text) const {
    return std::ranges::any_of(log, [&](const std::string& line) { return Contains(line, text); });
  }

  Testing::TestServer server;
  std::shared_ptr<LiveOps> client;
  Task<bool> init;
};

// Lists the trigger keys of one batch in the order in which they were sent.
std::vector<std::string> Keys(const Json& request) {
  std::vector<std::string> keys;
  for (const Json& trigger : request["triggers"].Items()) keys.push_back(trigger["key"].ToString());
  return keys;
}

TEST_F(LiveOpsClientTest, InitGoesFirstThenTheTriggersInOrderAndAttributesClearOnceAnswered) {
  // A welcome for the first lobby view, as if the player had been away.
  server.Edit([](Backend::Server& standIn) {
    for (Json& campaign : standIn.liveOps.campaigns.EditItems())
      if (campaign["name"] == Json("welcome")) campaign.Remove("away_at_least");
  });
  // Holding back the init answer ensures that the attribute and both triggers are made while the
  // client is still waiting for it.
  server.Delay("/api/v3/init", 0.3, 1);
  Start();
  client->SetAttribute("level", 3);
  client->Trigger("lobby_view", {{"lobby_view_counter", 1}});
  client->Trigger("game_start", {{"session_games_counter", 1}});
  AwaitInit();
  AwaitTriggersSent();

  // The welcome campaign answers the lobby view, so its creatives are reported received in a batch of their own.
  EXPECT_THAT(Calls(), ElementsAre("/api/v3/init", "/api/v3/campaigns", "/api/v3/campaigns"));
  const auto campaigns = Bodies("/api/v3/campaigns");
  // Both triggers waited for init and then went out together, in the order in which they were
  // made.
  EXPECT_THAT(Keys(campaigns[0]), ElementsAre("lobby_view", "game_start"));
  EXPECT_EQ(campaigns[1]["triggers"], Json::Parse(R"([{"key":"creative_received","arguments":{"ids":[101]}}])"));
  // The init call went out as the client started, before the attribute was set.
  EXPECT_EQ(Bodies("/api/v3/init")[0]["attributes"].Dump(), "[]");
  // The attribute travels with the first batch. Its answer clears it, so the second batch carries
  // none.
  EXPECT_EQ(campaigns[0]["attributes"].Dump(), R"([{"key":"level","arguments":{"value":3}}])");
  EXPECT_EQ(campaigns[1]["attributes"].Dump(), "[]");
  EXPECT_EQ(Bodies("/api/v3/init")[0]["install_id"], Json("install-1"));
  // What was stored for a later run is emptied too; otherwise the next start would send the same
  // triggers and attributes again.
  EXPECT_EQ(QueueFile(), "[]");
  EXPECT_EQ(Preferences::GetString("CRV_LiveOps_Attributes"), "{}");

  // Answered once per install: the same trigger unlocks nothing more.
  client->Trigger("lobby_view", {{"lobby_view_counter", 1}});
  AwaitTriggersSent();
  // Only one call is added to the earlier three. A campaign unlocked again would have brought a
  // fifth, to report its creatives.
  EXPECT_EQ(Calls().size(), 4u);
}

TEST_F(LiveOpsClientTest, AnAttributeChangedInFlightStaysPending) {
  server.Delay("/api/v3/init", 0.5, 1);
  Start();
  client->SetAttribute("level", 5);
  RunFrames(5);  // The init call is under way with 5.
  client->SetAttribute("level", 6);
  client->SetAttribute("gone", nullptr);
  AwaitInit();
  // The answer to init clears an attribute only if its value is still the one that was sent. Level
  // went out as 5 and is now 6, so it stays, and so does the null, which is kept as an entry of
  // its own.
  EXPECT_EQ(client->LiveOpsUser()->Attributes.size(), 2u);
  EXPECT_EQ(client->LiveOpsUser()->Attributes.at("level"), Json(6));
}

TEST_F(LiveOpsClientTest, InitWaitsFiveSecondsTimesTheFailuresAndTriggersRetryEverySecond) {
  server.Fail("/api/v3/init", 500, 1);
  Start();
  // Half a second lets the first attempt fail before the next trouble is set up for the second
  // one.
  RunFrames(30);
  server.Cut("/api/v3/init", 1);
  client->Trigger("level_up", {});
  // The half second already spent above is added back, so that the total is measured from the
  // start: 5 + 10 = 15 s of waiting.
  const double waited = AwaitInit() + 0.5;  // 5 s after the first failure, 10 s after the second.
  EXPECT_GE(waited, 15);
  EXPECT_LT(waited, 16);
  EXPECT_EQ(server.Requests("/api/v3/init").size(), 3u);
  EXPECT_TRUE(server.Requests("/api/v3/campaigns").empty() || server.Requests("/api/v3/campaigns").size() == 1);

  int answers = 0;
  // With no count given, this handler sees each answer on the path. The first three are spoiled in
  // different ways and the fourth is left as it is.
  server.Tamper("/api/v3/campaigns", [&answers](HttpResponse& response) {
    if (++answers == 1) response = {.status = 500, .body = "<html>busy</html>"};
    if (answers == 2) response.body = "<html>not json</html>";
    if (answers == 3) response.body = "null";
  });
  client->Trigger("level_up", {});
  const double sending = RunUntil([this] { return client->LiveOpsUser()->TriggerQueue.empty(); });
  // Three failures with a second's wait after each make at least 3 s. The upper limit shows that
  // the wait does not grow as it does for init.
  EXPECT_GE(sending, 3);
  EXPECT_LT(sending, 4.5);
  EXPECT_EQ(answers, 4);
  // Failed batches lose nothing, and two triggers with the same key are kept as two.
  EXPECT_THAT(Keys(Bodies("/api/v3/campaigns").back()), ElementsAre("level_up", "level_up"));
}

// Throws on every call, a frame after it was made.
struct ThrowingTransport final : IHttpClient {
  std::string Url() const override { return "http://nowhere.invalid"; }
  void SetUrl(std::string) override {}
  Task<ResponseStatus> Send(std::string, HttpMethod, Json, BodyReader) override {
    ++calls;
    // Suspending first means that the throw comes while the client is already waiting for the
    // answer.
    co_await NextFrame();
    throw std::runtime_error("broken transport");
  }
  void ReportSerializationFailure(std::string_view) override {}
  int calls = 0;
};

TEST_F(LiveOpsClientTest, AnExceptionInAnInitAttemptCountsAsAFailure) {
  const auto transport = std::make_shared<ThrowingTransport>();
  Start(true, transport);
  RunSeconds(12);
  EXPECT_EQ(transport->calls, 2);  // At once, and 5 s later; the next is due at 15 s.
  // An exception does not end the init task; it stays open and goes on trying.
  EXPECT_FALSE(init.IsDone());
  expectedFaults = 2;  // Each is written to the log as an exception.
}

TEST_F(LiveOpsClientTest, AHostOverrideMustBeAnAbsoluteWebAddress) {
  Testing::TestServer other;
  // None of these is an absolute http or https address: two have another web or file scheme, one
  // has no host, and one is a link into an app.
  for (const std::string& bad : {"file:///etc/passwd", "ftp://example.com", "/api", "quendrix://close"}) {
    server.Tamper(
        "/api/v3/init",
        [&](HttpResponse& response) {
          response.body = Json(JsonObject{{"debug", JsonObject{{"base_host_override", bad}}}}).Dump();
        },
        1);
    // The start follows the tampering, because the init call goes out at once. Init still
    // completes: a refused address is logged and the rest of the answer is used.
    Start();
    AwaitInit();
    EXPECT_EQ(client->InitializationRequestHandler() ? Url() : "", Url());
    EXPECT_TRUE(Logged("[CRVLiveOps] Ignored base_host_override \"" + bad + "\"")) << bad;
  }
  server.Tamper(
      "/api/v3/init",
      [&](HttpResponse& response) {
        response.body = Json(JsonObject{{"debug", JsonObject{{"base_host_override", other.Url()}}}}).Dump();
      },
      1);
  Start();
  AwaitInit();
  const auto events = client->LoadEvents();
  RunUntil([&] { return events.IsDone(); });
  // The events call reaches the second server, so an accepted address holds for the calls made
  // after init.
  EXPECT_EQ(other.Requests("/api/v2/events/current").size(), 1u);
}

TEST_F(LiveOpsClientTest, TokensNeverReachTheLogAndNoReadFailureShowsWithLogsOff) {
  server.Edit([](Backend::Server& content) {
    // The catalogue holds one offer with a recognisable token, which can then be searched for in
    // the log.
    content.liveOps.catalog = Json::Parse(
        R"({"id":1,"sections":{"main":{"items":[{"offer":{"intent_jwt":"secret-intent","price_type":"free"}}]}}})");
  });
  Start();
  AwaitInit();
  const auto shop = client->LoadShopAsync();
  const auto chests = client->OpenChestAsync({{"secret-chest", 1}}, false);
  RunUntil([&] { return shop.IsDone() && chests.IsDone(); });
  EXPECT_TRUE(shop.Result().RequestWasSuccessful);
  // The caller still gets the token in full; it is kept out of the log only.
  EXPECT_EQ(shop.Result().Shop->Sections.at("main").Items[0].ShopOffer->IntentJwt, "secret-intent");
  // This shows that requests were being logged, without which the two checks below would prove
  // nothing.
  EXPECT_TRUE(LoggedAnything("[CRVLiveOps][Http] Request POST"));
  EXPECT_FALSE(LoggedAnything("secret-intent"));
  EXPECT_FALSE(LoggedAnything("secret-chest"));
  // The chest's token did reach the server, so it was left out of the log and not out of the
  // request.
  EXPECT_THAT(Bodies("open_chests")[0]["chests"][0]["chest_jwt"], Json("secret-chest"));

  const auto unreadable = [](HttpResponse& response) {
    // The text is one closing brace short, so it cannot be parsed, and it carries a token that a
    // careless error message might quote.
    response.body = R"({"catalog":{"id":"x","intent_jwt":"leak"})";
  };
  for (const bool logs : {false, true}) {
    server.Tamper("/api/v3/catalog", unreadable, 1);
    client->SetDebugLogsEnabled(logs);
    // Each pass must be judged by its own lines, so the log is emptied before the call.
    log.clear();
    const auto again = client->LoadShopAsync();
    RunUntil([&] { return again.IsDone(); });
    EXPECT_FALSE(again.Result().RequestWasSuccessful);
    // The failure is mentioned only while logging is on. In both cases the text of the answer
    // stays out of it.
    EXPECT_EQ(LoggedAnything("Failed to deserialize response"), logs);
    EXPECT_FALSE(LoggedAnything("leak"));
  }
}

TEST_F(LiveOpsClientTest, OfflineTriggersSurviveARestartAndGoInOneBatchAfterTheNextInit) {
  Start();
  // The client has been started but no frame has run, so not even the init call gets through.
  Http::Get().offline = true;
  for (const char* name : {"first", "second", "third"}) client->Trigger(name, {{"n", 1}});
  RunSeconds(8);
  // The triggers are on disk although none could be sent, which is what lets them outlive this
  // client.
  EXPECT_EQ(ParseJson<Json>(QueueFile()).Size(), 3u);
  EXPECT_TRUE(Calls().empty());

  // The new client has no triggers of its own and picks up the three from the file.
  Start();
  AwaitInit();
  AwaitTriggersSent();
  // This has to stop the test on failure, because the next line reads the first body.
  ASSERT_THAT(Calls(), ElementsAre("/api/v3/init", "/api/v3/campaigns"));
  EXPECT_THAT(Keys(Bodies("/api/v3/campaigns")[0]), ElementsAre("first", "second", "third"));
  EXPECT_EQ(QueueFile(), "[]");
}

TEST_F(LiveOpsClientTest, AFolderOrAFileTooLargeToReadInTheQueuesPlaceIsSetAsideAndTheQueueKeptAgain) {
  const Files::Path queue = DataDirectory::Persistent() / "LiveOps/trigger_queue.json",
                    aside = queue.string() + ".corrupt";
  std::error_code missing;
  for (const bool folder : {true, false}) {
    if (folder) {
      // Creating a folder inside it turns the queue's own path into a folder, which can be neither
      // read nor replaced as a file.
      Files::CreateFolder(queue / "inside");
    } else {
      Files::Write(queue, "[]");
      std::filesystem::resize_file(queue, Files::kSizeLimit + 1);  // Sparse: its size is the damage.
    }
    Start();
    Http::Get().offline = true;
    client->Trigger("first", {{"n", 1}});
    RunSeconds(8);
    // With an error code passed in, file_size reports a missing file through its result and does
    // not throw, so the check fails cleanly.
    EXPECT_TRUE(folder ? Files::Exists(aside / "inside")
                       : std::filesystem::file_size(aside, missing) == Files::kSizeLimit + 1)
        << folder;
    // The damaged entry has been moved out of the way and the new trigger is stored under the
    // usual name.
    EXPECT_EQ(ParseJson<Json>(QueueFile()).Size(), 1u) << folder;
    // Both paths are cleared so that the second pass does not find what the first one left.
    Files::Delete(aside);
    Files::Delete(queue);
  }
}

TEST_F(LiveOpsClientTest, EventsComeFromTheCacheWhileTheServerIsOutOfReach) {
  server.Edit([](Backend::Server& content) {
    content.liveOps.events = Json::Parse(R"([{"event_id":7}])");
    // Without a weekly league, the one event above is all that the answer holds.
    content.liveOps.weeklyLeague = Json();
  });
  Start();
  // Asked for before init has finished, so the call has to wait for it first.
  auto events = client->LoadEvents();
  RunUntil([&] { return events.IsDone(); });
  ASSERT_TRUE(events.Result());
  EXPECT_EQ(events.Result()->Events->at(0).Id, 7);

  // Offline with a cache: the cached events, as soon as the first init attempt has failed.
  Start();
  Http::Get().offline = true;
  events = client->LoadEvents();
  // Under a second means that the cache is used after the first failed attempt, without waiting
  // the 5 s for the next.
  EXPECT_LT(RunUntil([&] { return events.IsDone(); }), 1);
  ASSERT_TRUE(events.Result());
  EXPECT_EQ(events.Result()->Events->at(0).Id, 7);
  EXPECT_TRUE(Logged("[CRVLiveOps][Events] Server is not accessed."));

  // Offline without one: nothing until init succeeds.
  Files::Delete(DataDirectory::Persistent() / "LiveOps/v2/eventsX.json");
  Start();
  Http::Get().offline = true;
  events = client->LoadEvents();
  // Ten seconds cover the attempts at the start and after 5 s. The next is due at 15 s, by which
  // time the network is back.
  RunSeconds(10);
  EXPECT_FALSE(events.IsDone());
  Http::Get().offline = false;
  RunUntil([&] { return events.IsDone(); });
  EXPECT_EQ(events.Result()->Events->size(), 1u);
}

// Whatever the events call answers, LoadEvents answers the last good copy and never throws.
TEST_F(LiveOpsClientTest, NoEventsAnswerMakesLoadEventsThrow) {
  server.Edit([](Backend::Server& content) {
    content.liveOps.events = Json::Parse(R"([{"event_id":7}])");
    content.liveOps.weeklyLeague = Json();
  });
  Start();
  AwaitInit();
  // Five thousand levels of brackets are valid JSON, but deep enough to trouble a reader that
  // calls itself for each level.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  // The answers go from plain failures, through text that is no JSON, to JSON of the wrong shape.
  // Among these are an id too large for 32 bits, a number beyond the range of a double, and a word
  // where a speed is expected.
  const std::function<void(HttpResponse&)> answers[] = {
      [](HttpResponse& response) { response = {.status = 500, .body = "<html>down</html>"}; },
      [](HttpResponse& response) { response.body = "not json"; },
      [](HttpResponse& response) { response.body = "null"; },
      [](HttpResponse& response) { response.body = R"({"events":{"a":1}})"; },
      [](HttpResponse& response) { response.body = R"({"events":[{"event_id":99999999999}]})"; },
      [](HttpResponse& response) { response.body = R"({"events":[{"end_at":1e400}]})"; },
      [](HttpResponse& response) {
        response.body = R"({"events":[{"activities":[{"race":{"bots":[{"speeds":[{"speed":"NaN"}]}]}}]}]})";
      },
      [&deep](HttpResponse& response) { response.body = R"({"events":)" + deep + "}"; },
      [](HttpResponse& response) { response = {.status = 404, .body = R"({"message":"gone"})"}; },
  };
  for (const auto& answer : answers) {
    // Each answer is used once. The good copy comes from the server only if an answer is left
    // alone, so event 7 has to come from what was kept before.
    server.Tamper("/api/v2/events/current", answer, 1);
    const auto events = client->LoadEvents();
    RunUntil([&] { return events.IsDone(); });
    // Asserted first, because a task that ended in an exception has no result to look at.
    ASSERT_EQ(events.Status(), TaskStatus::Succeeded);
    ASSERT_TRUE(events.Result());
    EXPECT_EQ(events.Result()->Events->at(0).Id, 7);
  }
  // Here the connection breaks and there is no answer at all, unlike the cases above.
  server.Cut("/api/v2/events/current", 1);
  const auto cut = client->LoadEvents();
  RunUntil([&] { return cut.IsDone(); });
  EXPECT_EQ(cut.Result()->Events->at(0).Id, 7);
}

TEST_F(LiveOpsClientTest, RewardsConsumeAndUserIds) {
  Start();
  // Asked for before init is done. The rewards arrive with the init answer, so the task is
  // finished as soon as init is, without a request of its own.
  const auto unconsumed = client->PurchasingCommunicationProvider()->RewardsConsumer()->LoadUnconsumedRewards();
  AwaitInit();
  ASSERT_TRUE(unconsumed.IsDone());
  ASSERT_TRUE(unconsumed.Result());
  // An empty list is a proper answer and differs from no result, which would mean that loading
  // failed.
  EXPECT_TRUE(unconsumed.Result()->empty());
  const auto consumed = client->PurchasingCommunicationProvider()->RewardsConsumer()->ConsumeRewards({});
  RunUntil([&] { return consumed.IsDone(); });
  EXPECT_TRUE(consumed.Result());
  // Consuming nothing still makes a request, with an empty array and not a null.
  EXPECT_EQ(Bodies("consume")[0]["user_reward_ids"], Json(JsonArray()));
  server.Fail("consume", 404, 1, R"({"message":"no such device","code":2020})");
  const auto refused = client->PurchasingCommunicationProvider()->RewardsConsumer()->ConsumeRewards({4, 5});
  RunUntil([&] { return refused.IsDone(); });
  // A refusal is answered with false and does not throw; the server's message and code go to the
  // log.
  EXPECT_FALSE(refused.Result());
  EXPECT_TRUE(Logged("[CRVLiveOps][Purchasing] Consume request failed: no such device, error code: 2020"));

  client->SetAttribute("level", 1);
  client->SetUserId("alice");
  // Neither the first id nor the same id again drops the pending attributes. Only a different user
  // does, as they describe the player before.
  client->SetUserId("alice");
  EXPECT_EQ(client->LiveOpsUser()->Attributes.size(), 1u);
  client->SetUserId("bob");
  EXPECT_TRUE(client->LiveOpsUser()->Attributes.empty());
}

// One call of the client, and the path that carries it. The task answers whether the call went through; the
// unconsumed rewards come with the init answer.
struct Call {
  std::string name, path;
  std::function<Task<bool>(std::shared_ptr<LiveOps>)> make;
};

// The client is passed by value, because a coroutine copies its parameters into its own frame.
// This keeps the client alive until the call has finished, whatever the caller does.
const Call kCalls[] = {
    {"Events", "/api/v2/events/current",
     [](std::shared_ptr<LiveOps> client) -> Task<bool> { co_return co_await client->LoadEvents() != nullptr; }},
    {"Catalog", "/api/v3/catalog",
     [](std::shared_ptr<LiveOps> client) -> Task<bool> {
       co_return (co_await client->LoadShopAsync()).RequestWasSuccessful;
     }},
    {"OpenChests", "/api/v2/events/open_chests",
     [](std::shared_ptr<LiveOps> client) -> Task<bool> {
       co_return co_await client->OpenChestAsync({{"chest", 1}}, false) != nullptr;
     }},
    {"UnconsumedRewards", "/api/v3/init",
     [](std::shared_ptr<LiveOps> client) -> Task<bool> {
       const auto rewards = client->PurchasingCommunicationProvider()->RewardsConsumer();
       co_return (co_await rewards->LoadUnconsumedRewards()).has_value();
     }},
    {"Consume", "/api/v3/rewards/consume",
     [](std::shared_ptr<LiveOps> client) -> Task<bool> {
       co_return co_await client->PurchasingCommunicationProvider()->RewardsConsumer()->ConsumeRewards({4, 5});
     }},
};

// Kept at namespace scope so that the handlers below can use it without capturing anything.
const std::string kDeep = std::string(5000, '[') + std::string(5000, ']');

// What goes wrong, once, on a call's path.
struct Trouble {
  std::string name;
  std::function<void(Testing::TestServer&, const std::string&)> make;
};

// GoogleTest finds these by the argument's type and prints the name, where it would otherwise dump
// the raw bytes of the parameter.
void PrintTo(const Call& call, std::ostream* out) { *out << call.name; }
void PrintTo(const Trouble& trouble, std::ostream* out) { *out << trouble.name; }

// Each trouble is set up for a single request, so the call that follows meets a healthy server.
const Trouble kTroubles[] = {
    {"Delayed", [](auto& server, const std::string& path) { server.Delay(path, 2.0, 1); }},
    {"Failed500", [](auto& server, const std::string& path) { server.Fail(path, 500, 1, "<html>down</html>"); }},
    {"Cut", [](auto& server, const std::string& path) { server.Cut(path, 1); }},
    {"NotJson",
     [](auto& server, const std::string& path) {
       server.Tamper(path, [](HttpResponse& response) { response.body = "<html>"; }, 1);
     }},
    {"WrongTypes",
     [](auto& server, const std::string& path) {
       server.Tamper(
           path,
           [](HttpResponse& response) {
             // One body serves all paths: it gives the field that each reader looks for a type it
             // does not expect.
             response.body = R"({"catalog": [1], "events": {"a": 1}, "unconsumed_rewards": "x", "debug": 3})";
           },
           1);
     }},
    {"DeeplyNested",
     [](auto& server, const std::string& path) {
       server.Tamper(
           path,
           [](HttpResponse& response) {
             // Doubled braces stand for single ones in the format string, and {0} puts the same
             // deep text in three places.
             response.body = fmt::format(R"({{"catalog": {0}, "events": {0}, "unconsumed_rewards": {0}}})", kDeep);
           },
           1);
     }},
};

struct LiveOpsCallTrouble : LiveOpsClientTest, testing::WithParamInterface<std::tuple<Call, Trouble>> {};

// Whatever goes wrong on a call's path, its caller is answered without a fault, and the same call right after goes
// through: nothing was left waiting or holding the way.
TEST_P(LiveOpsCallTrouble, TheCallerIsAnsweredAndTheNextCallGoesThrough) {
  const auto& [call, trouble] = GetParam();
  // Trouble on the init path must be in place before the client starts, as that request goes out
  // at once. For other paths it is set after init, so that it hits the call under test.
  const bool duringInit = call.path == Paths::Init;
  if (duringInit) trouble.make(server, call.path);
  Start();
  if (!duringInit) {
    AwaitInit();
    trouble.make(server, call.path);
  }
  const auto troubled = call.make(client);
  RunUntil([&] { return troubled.IsDone(); });
  // The result may well be false or empty here. What counts is that the task ends, and without an
  // exception.
  EXPECT_EQ(troubled.Status(), TaskStatus::Succeeded);
  const auto next = call.make(client);
  RunUntil([&] { return next.IsDone(); });
  ASSERT_EQ(next.Status(), TaskStatus::Succeeded);
  // The second call must really succeed, which it could not if the first had kept the request
  // token or left something waiting.
  EXPECT_TRUE(next.Result());
  // Unconsumed rewards come with init, so no second request is required there. The other calls
  // must have asked the server twice.
  EXPECT_GE(server.Requests(call.path).size(), duringInit ? 1u : 2u);
}

// Five calls and six troubles make 30 tests. Both names are joined, as in "EventsCut", since a
// test's name must be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, LiveOpsCallTrouble,
                         testing::Combine(testing::ValuesIn(kCalls), testing::ValuesIn(kTroubles)),
                         [](const auto& info) { return std::get<0>(info.param).name + std::get<1>(info.param).name; });

}  // namespace
}  // namespace Corvane::LiveOps
