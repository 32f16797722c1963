/*
 * Pins how the protocol records are read from JSON and written back, which members are derived
 * from the raw fields, and what the request creators put into a request. Two tables run texts
 * through a record type, one expecting exact output and the other a JsonError. The later tests
 * parse small records, build requests from a user whose state changes in between, and load and
 * save state files that were damaged beforehand. The request tests depend on order, because
 * creating a chest request also empties its builder.
 */
#include "engine/io/files.h"
#include "liveops/client/protocol.h"
#include "liveops/client/request_builders.h"
#include "liveops/creatives/bundle_downloads.h"
#include "liveops/creatives/lasting_creatives.h"
#include "tests/support/app_test.h"

namespace Corvane::LiveOps {
namespace {

using LiveOpsRecords = Testing::AppTest;
using Rewriter = std::string (*)(std::string_view);

// Each instance has the signature of Rewriter, which lets one table mix record types. Writing the
// record back makes the defaults visible, since keys absent from the input appear in the output.
template <class T>
std::string Rewrite(std::string_view text) {
  return ToJsonText(ParseJson<T>(text));
}

TEST_F(LiveOpsRecords, KeysLenientEnumsPayloadsAndNulls) {
  // The written text is compared as a whole, so the order of keys and the defaults are fixed too:
  // a missing start_at becomes 0 while a missing end_at becomes null. Numbers come back as names,
  // as with source 2, written "manual". In the last row the null creative is dropped from the list
  // and the unknown type "carousel" becomes None.
  const struct {
    Rewriter rewrite;
    const char *read, *written;
  } cases[] = {
      // A payload keeps its object, compact, and writes it back as an object.
      {Rewrite<ItemContent>, R"({"uuid":"u","item_type":"gacha_box","quantity":3,"payload":{ "a" : [1, 2] }})",
       R"({"uuid":"u","item_type":"gacha_box","quantity":3,"payload":{"a":[1,2]}})"},
      // An unknown status reads as None; a number is taken as it is.
      {Rewrite<UserReward>, R"({"user_reward_id":7,"status":"pending","source":2,"content":[{"backup":[{}]}]})",
       R"({"user_reward_id":7,"status":"None","source":"manual","content":[{"uuid":"","item_type":"",)"
       R"("quantity":0,"payload":null,"backup":[{"uuid":"","item_type":"","quantity":0,"payload":null}]}]})"},
      {Rewrite<ConsumeErrorResponse>, R"({"message":"no","code":2020})",
       R"({"message":"no","code":"NoDeviceWithToken"})"},
      // Without "events" they are null; with an empty list they are an empty list.
      {Rewrite<InitResponse>, R"({"debug":{"base_host_override":""}})",
       R"({"catalog":null,"events":null,"debug":{"base_host_override":""},"unconsumed_rewards":null})"},
      {Rewrite<InitResponse>, R"({"events":[]})",
       R"({"catalog":null,"events":[],"debug":null,"unconsumed_rewards":null})"},
      {Rewrite<EventsCurrentResponse>,
       R"({"events":[{"event_id":1,"start_at":10,"activities":[{"type":"race","start_at":5},{"type":"quiz"}]}]})",
       R"({"events":[{"event_id":1,"event_configuration_id":0,"start_at":10,"end_at":null,"type_key":"",)"
       R"("parameters":{"payload":null},"activities":[{"start_at":5,"end_at":null,"type":"race","config_ref":"",)"
       R"("objective":null,"collection":null,"race":null,"client_leaderboard":null,"leagues":null,)"
       R"("participation_window":null},{"start_at":0,"end_at":null,"type":"None","config_ref":"",)"
       R"("objective":null,"collection":null,"race":null,"client_leaderboard":null,"leagues":null,)"
       R"("participation_window":null}]}]})"},
      // An unknown kind of sale is a sale of no kind.
      {Rewrite<ShopOffer>, R"({"price_type":"store_product","sale":{"sale_type":"flash","discount":5}})",
       R"({"product_type":"None","product_id":"","label":"","price_type":"store_product",)"
       R"("price":{"store_product_id":"","value":0.0},"intent_jwt":"","sale":{"sale_type":"None"},)"
       R"("product":{"image_url":"","display_name_key":"","content":[]},"label_key":""})"},
      {Rewrite<LiveOpsCampaignsResponse>, R"({"creatives":[null,{"id":4,"type":"carousel"}]})",
       R"({"creatives":[{"id":4,"variant_id":0,"config_ref":"","internal_name":"","type":"None","file":null,)"
       R"("layout":null}],"lasting_creatives":null})"},
  };
  for (const auto& [rewrite, read, written] : cases) EXPECT_EQ(rewrite(read), written) << read;
}

TEST_F(LiveOpsRecords, BadBodiesFailAsAWholeWithoutOverflowOrNaN) {
  // The brackets balance, so this is well-formed JSON 200 levels deep. It must end in a JsonError
  // like the other rows.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // One bad value, however deep, fails the whole body: the speeds below sit in a bot, in a race,
  // in an activity, in an event. This is the limit of the leniency above, where only unknown names
  // are forgiven. For the quantity, 3000000000 is above the 32-bit maximum of 2147483647, and it
  // must throw and not wrap round.
  const struct {
    Rewriter rewrite;
    std::string body;
  } cases[] = {
      {Rewrite<ItemContent>, R"({"payload":"{}"})"},  // a payload must be an object
      {Rewrite<ItemContent>, R"({"payload":[1]})"},
      {Rewrite<ItemContent>, R"({"quantity":3000000000})"},  // beyond 32 bits
      {Rewrite<UserReward>, R"({"user_reward_id":{"a":1}})"},
      {Rewrite<EventsCurrentResponse>, R"({"events":[{"start_at":1e300}]})"},
      {Rewrite<EventsCurrentResponse>, R"({"events":{"a":1}})"},
      {Rewrite<EventsCurrentResponse>,
       R"({"events":[{"activities":[{"race":{"bots":[{"speeds":[{"speed":"nan"}]}]}}]}]})"},
      {Rewrite<EventsCurrentResponse>,
       R"({"events":[{"activities":[{"race":{"bots":[{"speeds":[{"speed":1e300}]}]}}]}]})"},
      {Rewrite<ShopItemPrice>, R"({"value":"inf"})"},
      {Rewrite<Shop>, R"({"sections":{"a":{"items":[{"offer":{"sale":"cut"}}]}}})"},
      {Rewrite<LiveOpsRequest>, R"({"platform":"desktop"})"},  // a strict enumeration
      {Rewrite<EventsCurrentResponse>, R"({"events":)" + deep + "}"},
  };
  for (const auto& [rewrite, body] : cases) EXPECT_THROW(rewrite(body), JsonError) << body;

  // The fraction is cut off and not rounded, so 12.99 gives 12. Values outside the range of int
  // stop at its ends, since converting such a double directly is undefined in C++.
  EXPECT_EQ(ParseJson<ShopItemPrice>(R"({"value":12.99})").GameCurrency(), 12);
  EXPECT_EQ(ParseJson<ShopItemPrice>(R"({"value":1e300})").GameCurrency(), INT_MAX);
  EXPECT_EQ(ParseJson<ShopItemPrice>(R"({"value":-1e300})").GameCurrency(), INT_MIN);
  // Zero is a real date, the epoch, and does not mean that no date was given.
  EXPECT_EQ(ParseJson<CatalogPreset>(R"({"valid_to":0})").ValidTo(), DateTime::UnixEpoch());
}

TEST_F(LiveOpsRecords, DerivedMembers) {
  const auto event = ParseJson<EventModel>(R"({"activities":[{"type":"race"},{"type":"quiz"},{"type":5}]})");
  // The raw list keeps all three activities. Activities() leaves out "quiz", whose type is
  // unknown, so the number 5 moves up to index 1 and reads as Leagues.
  EXPECT_EQ(event.RawActivities.size(), 3u);
  ASSERT_EQ(event.Activities().size(), 2u);
  EXPECT_EQ(event.Activities()[1].Type, ActivityType::Leagues);
  // The type alone does not create the matching part: a race without a "race" object has none.
  EXPECT_FALSE(event.Activities()[0].Race);

  const auto collection =
      ParseJson<CollectionModel>(R"({"cards":[{"asset_key":"a","new":0},{"asset_key":"b","new":2}]})");
  // "new" is a number, and any card above zero counts once: 0 leaves out "a", and 2 gives a single
  // entry for "b".
  ASSERT_EQ(collection.GetNewCards().size(), 1u);
  EXPECT_EQ(collection.GetNewCards()[0].AssetKey, "b");

  // Store products: once each, base before the price cut's, only for real-money prices.
  const auto shop = ParseJson<Shop>(R"({"sections":{
      "a":{"items":[{"offer":{"price_type":"store_product","price":{"store_product_id":"p1"},
                              "sale":{"sale_type":"price_cut","price":{"store_product_id":"p2","value":1}}}},
                    {"offer":{"price_type":"store_product","price":{"store_product_id":"p1"},
                              "sale":{"sale_type":"price_cut"}}}]},
      "b":{"items":[{"offer":{"price_type":"ads","price":{"store_product_id":"p3"}}}, {}]},
      "c":{}}})");
  // The first item gives p1 and then p2 from its price cut. The second repeats p1 and its cut
  // names no price. The ads offer keeps p3 out, and the empty item and the section without items
  // add nothing.
  EXPECT_THAT(shop.StoreProductIds, testing::ElementsAre("p1", "p2"));
  const ShopOffer& cut = *shop.Sections.at("a").Items[0].ShopOffer;
  EXPECT_EQ(cut.SaleType(), SaleType::PriceCut);
  EXPECT_EQ(cut.CurrentPrice().StoreProductId, "p2");
  // A price cut without a price of its own falls back to the base price, so a caller gets a usable
  // product either way.
  EXPECT_EQ(shop.Sections.at("a").Items[1].ShopOffer->CurrentPrice().StoreProductId, "p1");
}

TEST_F(LiveOpsRecords, RequestsCarryTheUsersCurrentState) {
  auto logger = std::make_shared<EngineLiveOpsLogger>(false);
  auto user = std::make_shared<LiveOpsUser>(logger);
  user->InstallId = "install";
  auto builder = std::make_shared<LiveOpsRequestBuilder>(user, "app", std::string(LiveOpsVersion),
                                                         std::make_shared<DeviceUniqueIdentifier>(), "-04:00:00",
                                                         std::make_shared<LiveOpsPlatformProvider>());
  LiveOpsRequestCreator creator(builder);
  // Taken before any attribute is set, so it shows the empty forms: attributes are an empty array,
  // but triggers are null.
  const Json first = ToJson(creator.Create());
  EXPECT_EQ(first["attributes"], Json(JsonArray()));
  EXPECT_TRUE(first["triggers"].IsNull());
  // The key must be written even when its value is null, which the check for null does not show by
  // itself.
  EXPECT_TRUE(first.Contains("triggers"));
  EXPECT_EQ(first["platform"], Json("android"));
  EXPECT_EQ(first["sdk_version"], Json("4.0.0-rc.7"));
  EXPECT_EQ(first["utc_offset"], Json("-04:00:00"));

  user->SetAttribute("vip", true);
  user->SetAttribute("level", 5);
  // The same creator as before, made before the attributes were set, now carries them: it reads
  // the user at each Create and keeps no copy from its construction. The attributes keep the order
  // in which they were set, and their JSON types.
  EXPECT_EQ(ToJson(creator.Create())["attributes"],
            Json::Parse(R"([{"key":"vip","arguments":{"value":true}},{"key":"level","arguments":{"value":5}}])"));

  auto chests = std::make_shared<OpenChestRequestBuilder>();
  OpenChestRequestCreator chestCreator(builder, chests);
  // Added as A and then B, written as B and then A: the latest chest comes first.
  chests->AddChestRequest({"A", 1});
  chests->AddChestRequest({"B", 2});
  EXPECT_EQ(ToJson(chestCreator.Create())["chests"],
            Json::Parse(R"([{"chest_jwt":"B","earned_at":2},{"chest_jwt":"A","earned_at":1}])"));
  // Create takes the chests out of the builder, so a second request has an empty list. A request
  // that is created and then dropped takes its chests with it.
  EXPECT_EQ(ToJson(chestCreator.Create())["chests"], Json(JsonArray()));
}

// Each state file of the client, read and then saved as its owner does: a damaged one is kept as "*.corrupt" and the
// save starts afresh beside it.
TEST_F(LiveOpsRecords, ADamagedStateFileIsSetAsideNotOverwritten) {
  const auto logger = std::make_shared<EngineLiveOpsLogger>(false);
  // T appears only in the body and not among the parameters, so it cannot be deduced, and callers
  // must name it through operator().
  const auto cached = [&]<class T>(std::string_view file) {
    FileDataCache<T> cache(logger, PersistentPath(file));
    cache.CacheData(cache.LoadData());
  };
  // Each step has to read and then save, because the checks below look for both the set-aside file
  // and the new one.
  const std::pair<std::string_view, std::function<void()>> owners[] = {
      {LiveOpsUser::TriggerQueueFile, [&] { LiveOpsUser(logger).SaveTriggerQueue(); }},
      {LastingCreativesResponseCacheFilePath,
       [&] { cached.operator()<LiveOpsCampaignsResponse>(LastingCreativesResponseCacheFilePath); }},
      {CachedManifestsFilePath, [&] { cached.operator()<CachedManifests>(CachedManifestsFilePath); }},
  };
  for (const auto& [file, loadAndSave] : owners)
    for (const std::string damaged : {R"({"unfinished": [)", R"("a string where a record belongs")"}) {
      // Names the file and the damage when a check fails. The first damage breaks off in the
      // middle; the second is valid JSON but of the wrong kind. Both must be handled alike.
      SCOPED_TRACE(fmt::format("{} holding {}", file, damaged));
      const auto path = PersistentPath(file);
      Engine::Files::CreateFolder(path.parent_path());
      Engine::Files::Write(path, damaged);
      // Each file goes through two rounds. Removing the copy from the first makes sure that the
      // one found below was set aside in this round.
      Engine::Files::Delete(path.string() + ".corrupt");
      loadAndSave();
      EXPECT_EQ(Engine::Files::ReadText(path.string() + ".corrupt"), damaged);
      // Stops here if nothing was saved, because the next line dereferences the text that was
      // read.
      ASSERT_TRUE(Engine::Files::Exists(path));
      EXPECT_NO_THROW(Json::Parse(*Engine::Files::ReadText(path)));
    }
}

}  // namespace
}  // namespace Corvane::LiveOps
