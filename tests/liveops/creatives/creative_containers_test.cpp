/*
 * Exercises the containers, loaders and stored positions of live-ops creatives with no download
 * behind them. Models go out through the real distributors and loader, InstantPipeline turns them
 * into creatives within the same call, and the container hands them to whoever asked. Because that
 * step is synchronous, results can be checked right after it, and frames are run where a queue, an
 * expiration or a tracker needs them. A clock moved by hand decides what has expired, and state
 * that must survive a restart is read back from its file by newly built objects. The pipeline's
 * target and mediator must be set before models flow.
 */
#include "liveops/creatives/creative_containers.h"

#include "engine/io/files.h"
#include "liveops/creatives/lasting_creatives.h"
#include "liveops/creatives/piggy_banks.h"
#include "tests/support/app_test.h"

namespace Corvane::LiveOps {
namespace {

using testing::ElementsAre;

// Time stands still at 12:00 UTC until a test writes to now. The objects under test share this
// instance through a shared_ptr, so one assignment moves the clock for all of them.
struct FixedTime final : ITime {
  DateTime GetNowDataTime() const override { return now; }
  DateTime now = DateTime::Of(2026, 3, 4, 12, 0, 0, DateKind::Utc);
};

// Turns every model it is told of into a creative of that model, as the lasting and piggy-bank pipelines do, or
// into none for a model named "broken".
struct InstantPipeline final : IMediator<std::shared_ptr<CreativeModel>> {
  // The container gets its answer before Notify returns, so nothing is pending when the sender
  // goes on. The name is recorded first, so a model that fails still shows up in order.
  void Notify(const void*, std::shared_ptr<CreativeModel> model) override {
    order.push_back(model->InternalName);
    // A failure has no creative to enqueue, so the container is told which model it was and can
    // stop waiting for it.
    if (model->InternalName == "broken") return into->CreativeFailed(*model);
    into->EnqueueCreative(std::make_shared<Creative>(model));
  }

  // Not owned, and used without a null check: each test points it at its container before a model
  // is sent.
  ICreativeContainer* into = nullptr;
  std::vector<std::string> order;
};

struct CreativeContainersTest : Testing::AppTest {
  std::shared_ptr<ILiveOpsLogger> logger = std::make_shared<EngineLiveOpsLogger>(true);
  std::shared_ptr<FixedTime> time = std::make_shared<FixedTime>();
  InstantPipeline pipeline;
};

// The doubled braces are fmt's escape for literal ones, and the argument goes in as raw JSON. It
// must therefore be a whole value, usually an array: "[]" gives {"lasting_creatives": []}.
LiveOpsCampaignsResponse Lasting(std::string_view lasting) {
  return ParseJson<LiveOpsCampaignsResponse>(fmt::format(R"({{"lasting_creatives": {}}})", lasting));
}

TEST_F(CreativeContainersTest, APiggyBankAnswersIconAndPopUpOrNothingAndLeavesOnceBothAreReleased) {
  PiggyBankCreativeContainer container;
  // The distributor wants a shared_ptr, but the container lives on the stack, so the deleter does
  // nothing. The container is declared first and so outlives the distributor.
  PiggyBankCreativeModelsDistributor distributor(std::shared_ptr<PiggyBankCreativeContainer>(&container, [](auto*) {}));
  pipeline.into = &container;
  distributor.SetCreativeModelReceivedMediator(&pipeline);

  // The piggy-bank containers stand at positions 0 and 2 with a text between them, which shows
  // that the opt-in state reaches more than the first match and passes over other kinds.
  const auto piggy = std::make_shared<PiggyBankModel>(ParseJson<PiggyBankModel>(R"({"id": 12, "config_ref": "pig-1",
      "opt_in": {"required": true, "opted_in": false},
      "piggy": {"id": 1, "internal_name": "Pig", "layout": [
        {"type": "piggy_bank_container", "internal_name": "a", "value": {"accumulated_amount": 5, "max_amount": 50}},
        {"type": "text", "internal_name": "t", "value": {"text": "Save"}},
        {"type": "piggy_bank_container", "internal_name": "b", "value": {"min_break_amount": 20}}]},
      "icon": {"id": 2, "internal_name": "PigIcon"}})"));
  // The request comes before the model, so it has to wait. Its entry is already in the container
  // at this point, which is how the later arrivals find it.
  auto answered = container.GetPiggyCreativeContainer();
  EXPECT_EQ(container.CreativeContainers.size(), 1u);
  distributor.Distribute(piggy);
  ASSERT_TRUE(answered.IsDone());
  const auto creatives = answered.Result()->List();
  ASSERT_EQ(creatives.size(), 2u);
  // The icon comes first and the pop-up second. Both carry the piggy bank's own id, 12, and not
  // the 2 and 1 of their inner records.
  EXPECT_EQ(creatives[0]->Model()->InternalName, "PigIcon");
  for (const auto& creative : creatives) {
    EXPECT_EQ(creative->Id(), 12);
    EXPECT_EQ(creative->ConfigRef(), "pig-1");
  }
  // Every piggy-bank container of the pop-up carries the opt-in state; the rest is untouched.
  const auto& layout = *creatives[1]->Model()->Layout;
  // ValueAs gives null when the element holds another kind of value, so both pointers are checked
  // before they are read. A match here means that the plain piggy-bank value was wrapped in one
  // with the opt-in state.
  const auto* a = layout[0].ValueAs<OptInPiggyBankContainerLayoutValue>();
  const auto* b = layout[2].ValueAs<OptInPiggyBankContainerLayoutValue>();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->PiggyBankOptIn.Required);
  // The amounts read from the server survive the wrapping: 50 came with the first container and 20
  // with the second.
  EXPECT_EQ(a->PiggyBankContainerLayoutValue.MaxAmount, 50u);
  EXPECT_EQ(b->PiggyBankContainerLayoutValue.MinAmount, 20u);
  EXPECT_EQ(layout[1].InternalName, "t");
  EXPECT_TRUE(layout[1].ValueAs<TextLayoutValue>());

  // Releasing one keeps the piggy bank; releasing both lets it go.
  container.ReleaseCreative(*creatives[0]);
  EXPECT_EQ(container.CreativeContainers.size(), 1u);
  container.ReleaseCreative(*creatives[1]);
  EXPECT_TRUE(container.CreativeContainers.empty());

  // No piggy bank, or one whose creative cannot be made, answers what arrived without waiting for ever.
  auto none = container.GetPiggyCreativeContainer();
  // Ends the waiting request with an empty list. Its entry leaves the container at once, since
  // there is no creative whose release could remove it later.
  distributor.EnqueueEmpty();
  ASSERT_TRUE(none.IsDone());
  EXPECT_TRUE(none.Result()->List().empty());
  EXPECT_TRUE(container.CreativeContainers.empty());
  // The same model is sent again with its pop-up renamed, so the icon succeeds and the pop-up
  // fails within one request. The request must end even so.
  piggy->PiggyCreativeModel->InternalName = "broken";
  auto half = container.GetPiggyCreativeContainer();
  distributor.Distribute(piggy);
  ASSERT_TRUE(half.IsDone());
  EXPECT_EQ(half.Result()->Creatives().size(), 2u);  // The icon and an empty place.
}

TEST_F(CreativeContainersTest, ALastingSetLoadsWhenEachHasItsCreativesAndExpiresOnlyAfterItsEnd) {
  LastingCreativeLoader loader(logger);
  // Watches the loader's own container, so it picks up end times from the lasting creatives that
  // are loaded below without being told of them.
  LastingCreativeContainerExpiration expiration(loader.LastingCreativeContainer(), time, logger);
  pipeline.into = loader.LastingCreativeContainer().get();
  loader.CreativeReceiver().SetCreativeModelReceivedMediator(&pipeline);
  int announced = 0;
  loader.LastingCreativeModelsAvailable.Subscribe(loader, [&] { ++announced; });

  // Nothing yet: an empty set at once.
  auto empty = loader.LoadLastingCreatives();
  ASSERT_TRUE(empty.IsDone());
  EXPECT_TRUE(empty.Result().empty());

  const auto end = time->now + TimeSpan::FromHours(1);
  // Ticks since the Unix epoch divided by the ticks of one second give the seconds that the JSON
  // carries. The end is 13:00, so 1772625600 + 3600 = 1772629200.
  const auto unixEnd = (end.ticks - DateTime::UnixEpoch().ticks) / TimeSpan::kSecond;
  // The first entry has every part and an end time. The second has neither a shop creative nor an
  // end, which covers both defaults. The first id is the largest that 32 unsigned bits can hold.
  loader.CampaignsResponseDistributor()->Distribute(Lasting(fmt::format(R"([
      {{"id": 4294967295, "variant_id": 3, "config_ref": "spring", "valid_to": {},
        "creative": {{"id": 1, "internal_name": "Sale"}}, "icon": {{"id": 2, "internal_name": "SaleIcon"}},
        "shop_creative": {{"id": 3, "internal_name": "SaleShop"}}}},
      {{"id": 9, "creative": {{"internal_name": "Gift"}}, "icon": {{"internal_name": "GiftIcon"}}}}])",
                                                                        unixEnd)));
  // Distributing only stores the models and announces them once for the whole answer. No creative
  // is made until someone asks for the set.
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(pipeline.order.empty());

  auto loaded = loader.LoadLastingCreatives();
  ASSERT_TRUE(loaded.IsDone());
  const auto set = loaded.Result();
  // Within a lasting creative the icon goes first, then the creative, then the shop creative if
  // there is one. The entries themselves keep the order of the response.
  EXPECT_THAT(pipeline.order, ElementsAre("SaleIcon", "Sale", "SaleShop", "GiftIcon", "Gift"));
  ASSERT_EQ(set.size(), 2u);
  // The creative takes the id of its lasting creative and not its own 1. The creative's id is
  // signed, so 4294967295 reads as -1.
  EXPECT_EQ(set[0]->Creative()->Id(), -1);  // The lasting id's 32 bits.
  EXPECT_EQ(set[0]->ShopCreative()->ConfigRef(), "spring");
  EXPECT_EQ(set[0]->Icon()->VariantId(), 3u);
  EXPECT_TRUE(Logged(R"(LastingCreative loaded, Creative "Gift", Icon "GiftIcon", ShopCreative "NONE")"));
  EXPECT_TRUE(Logged("Lasting creative received with default valid to. Id: 9"));
  // One entry for two lasting creatives: the one without an end time has nothing to wait for and
  // is not tracked.
  EXPECT_EQ(expiration.LastingCreativeExpirations.size(), 1u);

  // At its end time it still holds; only after it does it expire.
  time->now = end;
  RunFrames(2);
  EXPECT_FALSE(set[0]->IsExpired());
  time->now = end + TimeSpan::FromSeconds(1);
  RunFrames(2);
  EXPECT_TRUE(set[0]->IsExpired());
  EXPECT_TRUE(expiration.LastingCreativeExpirations.empty());

  // Closing the icon takes its lasting creative out of the set.
  set[1]->Icon()->Close();
  // Releasing one part is enough to remove the whole lasting creative, even though its main
  // creative was never closed.
  loader.LastingCreativeContainer()->ReleaseCreative(*set[1]->Icon());
  EXPECT_EQ(loader.LastingCreativeContainer()->LastingCreatives()->size(), 1u);
}

TEST_F(CreativeContainersTest, ALastingCreativeWhoseCreativeCannotBeMadeIsLeftOutAndTheLoadStillEnds) {
  // The queue shares ownership of the loader, while the reference serves to reach the loader's
  // receiver and distributor directly.
  const auto inner = std::make_shared<LastingCreativeLoader>(logger);
  auto& loader = *inner;
  const auto queue = std::make_shared<LastingCreativeLoaderQueue>(inner, logger);
  pipeline.into = loader.LastingCreativeContainer().get();
  loader.CreativeReceiver().SetCreativeModelReceivedMediator(&pipeline);
  loader.CampaignsResponseDistributor()->Distribute(Lasting(R"([
      {"id": 1, "creative": {"internal_name": "broken"}, "icon": {"internal_name": "Icon1"}},
      {"id": 2, "creative": {"internal_name": "Fine"}, "icon": {"internal_name": "Icon2"}}])"));
  // Both requests are made before any frame runs, so the second is queued behind the first. The
  // frames then let the queue work through both.
  auto first = queue->LoadLastingCreatives(), second = queue->LoadLastingCreatives();
  RunFrames(2);
  ASSERT_TRUE(first.IsDone() && second.IsDone());
  ASSERT_EQ(first.Result().size(), 1u);
  // Lasting creative 1 got its icon but not its creative, and a lone icon is not enough to keep it
  // in the set.
  EXPECT_EQ(first.Result()[0]->Id(), 2u);
  // Each queued request got a load of its own.
  EXPECT_NE(first.Result()[0], second.Result()[0]);

  // A lasting creative without its creative fails that load, and the next one is still served.
  loader.CampaignsResponseDistributor()->Distribute(Lasting(R"([{"id": 3, "icon": {"internal_name": "Icon3"}}])"));
  auto failed = queue->LoadLastingCreatives();
  RunFrames(2);
  ASSERT_TRUE(failed.IsDone());
  // The error is kept in the task and thrown when the result is read, so a caller waiting on it is
  // released and not left hanging.
  EXPECT_THROW(failed.Result(), BadData);
  EXPECT_TRUE(
      Logged("[CRVLiveOps][LastingCreative] Error processing task: The lasting creative 3 has no \"creative\""));
  // An empty list replaces the models that made the previous load fail, so this request succeeds
  // with nothing in it.
  loader.CampaignsResponseDistributor()->Distribute(Lasting("[]"));
  auto after = queue->LoadLastingCreatives();
  RunFrames(2);
  ASSERT_TRUE(after.IsDone());
  EXPECT_TRUE(after.Result().empty());
}

TEST_F(CreativeContainersTest, SequentialOffersKeepTheirPositionAcrossRestartsUntilTheirEndHasPassed) {
  const auto file = PersistentPath(SequentialOffersCurrentPositionsDataFilePath);
  // Each call builds a new cache and a new store over the same file. Whatever a later one knows
  // must have come from disk, as it would after a restart.
  const auto positions = [&] {
    return std::make_shared<SequentialOffersCurrentPositionsExpiration>(
        std::make_shared<FileDataCache<SequentialOffersCurrentPositionsData>>(logger, file), logger, time);
  };
  // Creative 7 has no end time, while lasting creative 8 has one and holds an offer group in both
  // its creative and its icon. The server's position of 5 is there to be overruled by the stored
  // one.
  const auto answer = [](std::uint32_t validTo) {
    return ParseJson<LiveOpsCampaignsResponse>(fmt::format(R"({{
        "creatives": [{{"id": 7, "layout": [{{"type": "offer_container_group", "internal_name": "g",
                                             "value": {{"current_position": 5}}}}]}}],
        "lasting_creatives": [{{"id": 8, "valid_to": {},
          "creative": {{"layout": [{{"type": "offer_container_group", "value": {{}}}}]}},
          "icon": {{"layout": [{{"type": "offer_container_group", "value": {{}}}}]}}}}]}})",
                                                           validTo));
  };
  // Needs a layout whose first element is an offer group: neither the layout nor the value is
  // checked for null.
  const auto positionOf = [](const std::shared_ptr<CreativeModel>& model) {
    return (*model->Layout)[0].ValueAs<SequentialOffersLayoutValue>()->CurrentOfferPosition;
  };
  const std::uint32_t now = 1772625600;  // The clock's start, in Unix seconds.

  auto first = answer(now + 3600);
  SequentialOfferCurrentPositionResponseDistributor(positions(), logger).Distribute(first);
  // An id seen for the first time starts at 0, whatever the server sent.
  EXPECT_EQ(positionOf(first.CreativeModels[0]), 0u);
  EXPECT_TRUE(Files::Exists(file));
  {
    // Positions are counted by id: 7 is moved on twice and ends at 2, 8 once and ends at 1. The
    // scope drops this store before the restart.
    const auto taken = positions();
    taken->IncrementPosition(7);
    taken->IncrementPosition(7);
    taken->IncrementPosition(8);
    taken->IncrementPosition(99);  // No entry: nothing.
    EXPECT_FALSE(taken->Positions().contains(99));
  }
  Restart();
  auto second = answer(now + 7200);  // The lasting creative's end moved: its position stays.
  SequentialOfferCurrentPositionResponseDistributor(positions(), logger).Distribute(second);
  EXPECT_EQ(positionOf(second.CreativeModels[0]), 2u);
  EXPECT_EQ(positionOf((*second.LastingCreativeModels)[0]->CreativeModel), 1u);
  // The creative and the icon share the position stored under the lasting creative's id, so they
  // cannot drift apart.
  EXPECT_EQ(positionOf((*second.LastingCreativeModels)[0]->IconCreativeModel), 1u);
  EXPECT_TRUE(
      Logged("Update expiration time, server value changed for creative id 8 - previous valid until "
             "2026-03-04 13:00:00 - new valid until 2026-03-04 14:00:00"));

  // The clock is now at 15:00 and the stored end at 14:00, so the entry for 8 is dropped and the
  // position begins again at 0.
  time->now = time->now + TimeSpan::FromHours(3);
  auto third = answer(now + 7200);
  SequentialOfferCurrentPositionResponseDistributor(positions(), logger).Distribute(third);
  EXPECT_EQ(positionOf((*third.LastingCreativeModels)[0]->CreativeModel), 0u);
  EXPECT_EQ(positionOf(third.CreativeModels[0]), 2u);  // No end time: kept for good.
  EXPECT_TRUE(Logged("Removed expired current position for creative id 8"));
}

// Both other overloads pass through the one that takes a name, so sent keeps one format: the name,
// a space and the arguments as JSON.
struct RecordingTriggers final : ITriggersFacade {
  std::shared_ptr<TriggerRequest> SendTrigger(std::string name, JsonObject arguments) override {
    sent.push_back(name + " " + Json(arguments).Dump());
    return std::make_shared<TriggerRequest>();
  }
  std::shared_ptr<TriggerRequest> SendTrigger(const ILiveOpsTrigger& trigger) override {
    return SendTrigger(trigger.Name(), trigger.Arguments());
  }
  std::vector<std::shared_ptr<TriggerRequest>> SendTriggers(
      const std::vector<std::shared_ptr<ILiveOpsTrigger>>& triggers) override {
    // Dereferencing picks the overload for a trigger object, which in turn records its name and
    // arguments. The requests are not collected, so the answer is an empty list.
    for (const auto& trigger : triggers) SendTrigger(*trigger);
    return {};
  }

  std::vector<std::string> sent;
};

TEST_F(CreativeContainersTest, CreativesReceivedButNeverShownAreReportedDismissedAfterTheNextInit) {
  const auto cache =
      std::make_shared<FileDataCache<CreativesCache>>(logger, PersistentPath("/LiveOps/UndisplayedCreatives.json"));
  const auto inner = std::make_shared<CreativeContainer>();
  // Creatives enqueued through the proxy reach the inner container and are also written to the
  // cache as not yet shown. The tracker below reads that same cache.
  const auto proxy = std::make_shared<CacheCreativesContainerProxy>(inner, cache);
  for (const int id : {5, 6}) {
    auto model = std::make_shared<CreativeModel>();
    model->Id = id;
    proxy->EnqueueCreative(std::make_shared<Creative>(model));
  }
  EXPECT_EQ(proxy->Creatives().size(), 2u);
  // Showing creative 5 takes it out of the cache, which leaves 6 as the one to report.
  inner->List()[0]->Displayed.Raise(*inner->List()[0]);
  EXPECT_EQ(cache->LoadData().CreativeModels.size(), 1u);

  const auto triggers = std::make_shared<RecordingTriggers>();
  // The token starts out taken, so the tracker waits. Without this the dismissal would be sent
  // before initialisation had finished.
  const auto init = std::make_shared<RequestToken>(false);
  const auto tracker = std::make_shared<UndisplayedCreativesTracker>(logger, triggers, cache, init);
  tracker->TrackUndisplayedCreatives();
  RunFrames(2);
  EXPECT_TRUE(triggers->sent.empty());
  init->SetFree();
  RunFrames(2);
  EXPECT_THAT(triggers->sent, ElementsAre(R"(creative_dismissed {"id":6})"));
  // The cache is emptied once the dismissal is sent, so a later run does not report creative 6
  // again.
  EXPECT_TRUE(cache->LoadData().CreativeModels.empty());
}

}  // namespace
}  // namespace Corvane::LiveOps
