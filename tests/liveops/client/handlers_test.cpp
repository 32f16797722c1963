/*
 * Drives the request handlers, the access monitor, the repeating loader, the composite
 * distributor, the events cache and the triggers proxy with scripted doubles in place of a server.
 * The fixture shares one user, one transport and one locator holding the request creator, and the
 * handlers are built on them inside the tests. Calls are started without being awaited, so several
 * can overlap while the test steps frames by hand. What the doubles recorded, such as paths,
 * overlaps and trigger names, is then compared with the expected order, so records left by an
 * earlier step have to be cleared first.
 */
#include "engine/io/files.h"
#include "liveops/client/events_loading.h"
#include "liveops/client/triggers.h"
#include "tests/support/app_test.h"

namespace Corvane::LiveOps {
namespace {

// Answers each call a few frames later, with what the test scripted for its path, and notes how many overlap.
struct ScriptedTransport final : IHttpClient {
  std::string Url() const override { return "http://live.invalid"; }
  void SetUrl(std::string) override {}
  Task<ResponseStatus> Send(std::string path, HttpMethod, Json, BodyReader read) override {
    calls.push_back(path);
    // Counted up before the wait and down after it, so a maximum above 1 means that two calls
    // overlapped.
    maxInFlight = std::max(maxInFlight, ++inFlight);
    co_await Frames(3);
    --inFlight;
    ResponseStatus status;
    // An unscripted path answers an empty object and succeeds, while a path scripted with an empty
    // string plays a failure: status 500, with StatusCode and DataRead left at their defaults. The
    // contains check keeps the two apart, since operator[] on a missing path would insert an empty
    // string and turn the default answer into a 500.
    const std::string body = answers.contains(path) ? answers[path] : "{}";
    status.HttpStatusCode = body.empty() ? 500 : 200;
    if (!body.empty()) {
      status.StatusCode = StatusCode::Completed;
      status.DataRead = read(200, Json::Parse(body));
    }
    co_return status;
  }
  void ReportSerializationFailure(std::string_view) override {}

  std::map<std::string, std::string> answers;
  std::vector<std::string> calls;
  int inFlight = 0, maxInFlight = 0;
};

struct LiveOpsHandlersTest : Testing::AppTest {
  // The handlers are given the locator and not the creator, so the creator is registered here,
  // before a test body builds its first handler.
  LiveOpsHandlersTest() {
    user->InstallId = "install";
    auto builder = std::make_shared<LiveOpsRequestBuilder>(user, "app", "1", std::make_shared<DeviceUniqueIdentifier>(),
                                                           "00:00:00", std::make_shared<LiveOpsPlatformProvider>());
    locator->RegisterService<ILiveOpsRequestCreator<LiveOpsRequest>>(std::make_shared<LiveOpsRequestCreator>(builder));
  }

  // Declared before user and cache because their initialisers use it, and members are initialised
  // in order of declaration.
  std::shared_ptr<ILiveOpsLogger> logger = std::make_shared<EngineLiveOpsLogger>(true);
  std::shared_ptr<LiveOpsUser> user = std::make_shared<LiveOpsUser>(logger);
  std::shared_ptr<ServiceLocator> locator = std::make_shared<ServiceLocator>();
  std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
  std::shared_ptr<EventsCache> cache =
      std::make_shared<FileDataCache<EventsAnswer>>(logger, PersistentPath("/LiveOps/v2/eventsX.json"));
};

struct NoCampaigns final : IResponseDistributor<LiveOpsCampaignsResponse> {
  void Distribute(const LiveOpsCampaignsResponse&) override {}
};

TEST_F(LiveOpsHandlersTest, TokensOrderTheCalls) {
  // Waiting: three calls in one frame go one after another.
  auto events = std::make_shared<EventsCurrentRequestHandler>(logger, transport, cache, locator);
  std::vector<Task<>> calls;
  for (int i = 0; i < 3; ++i) calls.push_back(events->InvokeAsync());
  // Three calls of 3 frames each, one after another, need a little over 9 frames, so 20 are
  // enough. Run side by side they would also finish, but maxInFlight would be 3.
  RunFrames(20);
  EXPECT_EQ(transport->calls.size(), 3u);
  EXPECT_EQ(transport->maxInFlight, 1);

  // Interruption: a second call while one runs is dropped.
  auto triggers =
      std::make_shared<TriggerRequestHandler>(user, logger, transport, std::make_shared<NoCampaigns>(), locator);
  // The three events calls above are still recorded, and ElementsAre below compares the whole
  // list.
  transport->calls.clear();
  triggers->Invoke();
  // Comes in the same frame as the first call, which is still in its 3-frame wait. It is not
  // queued either: 20 frames later there is still one path.
  triggers->Invoke();
  RunFrames(20);
  EXPECT_THAT(transport->calls, testing::ElementsAre("/api/v3/campaigns"));

  // The catalogue waits for a running campaigns call, and both wait for the init token.
  auto init = std::make_shared<RequestToken>(true);
  auto shop = std::make_shared<LoadShopRequestHandler>(user, logger, transport, locator);
  shop->AddBlockingRequestToken(init);
  shop->AddBlockingRequestToken(triggers->RequestToken());
  triggers->AddBlockingRequestToken(init);
  // Made busy before either handler is started, so that both find it taken.
  init->SetBusy();
  transport->calls.clear();
  triggers->Invoke();
  const Task<> catalogue = shop->InvokeAsync();
  RunFrames(20);
  // Twenty frames are far more than a call takes, so an empty list means that the calls are held
  // back and not just slow.
  EXPECT_TRUE(transport->calls.empty());
  init->SetFree();
  RunFrames(20);
  // Freeing init releases the campaigns call first. The catalogue is still held by the token of
  // the triggers handler and goes out only when that call has ended.
  EXPECT_THAT(transport->calls, testing::ElementsAre("/api/v3/campaigns", "/api/v3/catalog"));
  EXPECT_TRUE(catalogue.IsDone());
  // The transport's default "{}" is enough for the catalogue request to count as successful.
  EXPECT_TRUE(user->LastShopRequestWasSuccessful);
}

TEST_F(LiveOpsHandlersTest, TheMonitorsVerdicts) {
  ServerAccessMonitor monitor;
  const Task<bool> first = monitor.CheckPreviousServerAccessAsync();
  // Two checks asked before any verdict both stay open, and the first verdict settles them
  // together with the earlier one.
  const Task<bool> a = monitor.CheckServerAccessAsync(), b = monitor.CheckServerAccessAsync();
  EXPECT_FALSE(first.IsDone());
  monitor.SetServerAccessed(false);
  // Asked after the verdict false, yet it ends up true: this check waits for the next verdict and
  // does not repeat the last one.
  const Task<bool> later = monitor.CheckServerAccessAsync();
  monitor.SetServerAccessed(true);
  EXPECT_FALSE(first.Result());
  EXPECT_FALSE(a.Result());
  EXPECT_FALSE(b.Result());
  EXPECT_TRUE(later.Result());
  // The verdicts so far are false and then true, and this still answers false, so it does not
  // report the latest one.
  EXPECT_FALSE(monitor.CheckPreviousServerAccessAsync().Result());
}

// Answers null twice, then a value.
struct NullTwice final : IDataLoader<EventsAnswer> {
  Task<EventsAnswer> LoadDataAsync() override {
    return CompletedTask(++calls < 3 ? EventsAnswer() : std::make_shared<EventsCurrentResponse>());
  }
  int calls = 0;
};

TEST_F(LiveOpsHandlersTest, GenericPieces) {
  auto inner = std::make_shared<NullTwice>();
  auto repeated = std::make_shared<RepeatUntilNotNullDataLoader<EventsAnswer>>(inner, logger);
  const Task<EventsAnswer> answer = repeated->LoadDataAsync();
  // Two nulls cost two waits. An answer that is missing at 1.9 seconds and there at 2.1 fits a
  // first try at once and about a second before each repeat.
  RunSeconds(1.9);
  EXPECT_FALSE(answer.IsDone());
  RunSeconds(0.2);
  ASSERT_TRUE(answer.IsDone());
  EXPECT_EQ(inner->calls, 3);
  // One line for each null answer; the third try logs none.
  EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) { return Contains(line, "Result data is null"); }),
            2);

  // A failing distributor stops the walk and reaches the caller.
  struct Counting : IResponseDistributor<int> {
    void Distribute(const int& value) override {
      ++calls;
      if (value < 0) throw std::runtime_error("refused");
    }
    int calls = 0;
  };
  auto first = std::make_shared<Counting>(), third = std::make_shared<Counting>();
  struct Refusing : IResponseDistributor<int> {
    void Distribute(const int&) override { throw std::runtime_error("refused"); }
  };
  // The list order is the order of the walk: first receives the 1, the second member throws, and
  // third is not reached.
  CompositeResponseDistributor<int> composite({first, std::make_shared<Refusing>(), third});
  EXPECT_THROW(composite.Distribute(1), std::runtime_error);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(third->calls, 0);

  // Null is cached as null; a damaged file reads as nothing, with an error line even when logs are off.
  cache->CacheData(nullptr);
  EXPECT_FALSE(cache->LoadData());
  // An empty list is not a missing one. Events must still be set after the trip through the file,
  // which is why the check below is for presence and not for content.
  cache->CacheData(std::make_shared<EventsCurrentResponse>(EventsCurrentResponse{std::vector<EventModel>()}));
  ASSERT_TRUE(cache->LoadData());
  EXPECT_TRUE(cache->LoadData()->Events);
  logger->SetEnabled(false);
  // Written behind the back of the cache object, which has just loaded a good value. The next
  // LoadData finds the damage, so it reads the file again instead of answering from memory.
  Files::Write(PersistentPath("/LiveOps/v2/eventsX.json"), "{");
  EXPECT_FALSE(cache->LoadData());
  EXPECT_TRUE(Logged("[CRVLiveOps] Failed to deserialize json file"));

  EventsLoaderResolver resolver;
  // An unknown loader name throws, so callers need not expect a null loader.
  EXPECT_THROW(resolver.GetEventsLoader("Other"), std::out_of_range);
}

TEST_F(LiveOpsHandlersTest, APurchaseGoesWithItsChests) {
  // Notes each trigger by name, whichever overload it comes through, since the other two end in
  // the one that takes a name.
  struct Recording final : ITriggersFacade {
    std::shared_ptr<TriggerRequest> SendTrigger(std::string name, JsonObject) override {
      names.push_back(name);
      return std::make_shared<TriggerRequest>();
    }
    std::shared_ptr<TriggerRequest> SendTrigger(const ILiveOpsTrigger& trigger) override {
      return SendTrigger(trigger.Name(), trigger.Arguments());
    }
    std::vector<std::shared_ptr<TriggerRequest>> SendTriggers(
        const std::vector<std::shared_ptr<ILiveOpsTrigger>>& triggers) override {
      std::vector<std::shared_ptr<TriggerRequest>> requests;
      for (const auto& trigger : triggers) {
        requests.push_back(SendTrigger(*trigger));
        // Quantities are noted only in the list call, so finding 1 and 3 below shows that the
        // chest triggers were sent through SendTriggers.
        if (trigger->Arguments().contains("quantity")) quantities.push_back(trigger->Arguments().at("quantity"));
      }
      return requests;
    }
    std::vector<std::string> names;
    std::vector<Json> quantities;
  };
  auto recording = std::make_shared<Recording>();
  TriggersFacadeProxy proxy(recording);
  // Three content entries, two of them chests. Each chest entry gives one trigger whatever its
  // quantity, so the entry of 3 adds one name and the coins add none.
  const auto item = ParseJson<ShopItem>(R"({"offer":{"price":{"value":4.99},"product":{"content":[
      {"item_type":"gacha_box","quantity":1},{"item_type":"coins","quantity":50},{"item_type":"gacha_box","quantity":3}]}}})");
  const ShopItemPaymentSuccessTrigger payment(item, "t1");
  EXPECT_EQ(payment.Arguments().at("price"), Json(4.99));
  proxy.SendTrigger(payment);
  EXPECT_THAT(recording->names,
              testing::ElementsAre("payment_success", "gacha_chest_received", "gacha_chest_received"));
  EXPECT_THAT(recording->quantities, testing::ElementsAre(Json(1), Json(3)));
}

}  // namespace
}  // namespace Corvane::LiveOps
