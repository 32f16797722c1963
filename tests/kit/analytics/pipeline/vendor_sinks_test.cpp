#include "kit/analytics/pipeline/vendor_sinks.h"

#include "kit/analytics/firebase_analytics_tracker.h"
#include "kit/analytics/pipeline/analytics_pipeline.h"
#include "kit/analytics/pipeline/platform_analytics_proxy.h"
#include "platform/analytics_vendor.h"
#include "tests/support/app_test.h"

namespace Corvane {
namespace {

using testing::ElementsAre;
using Vendor = Engine::Platform::AnalyticsVendor;

// Records what the sinks hand to the attribution managers, with the remote lists in the test's hands.
struct AttributionProxy : PlatformAnalyticsProxy {
  // Both lists start as nullopt, the state of a key that is not set, and a test fills in what its
  // case needs before it initializes a sink.
  struct Config : PlatformAnalyticsConfigData {
    std::optional<std::vector<std::string>> AppsflyerEventAllowlist() const override { return allowlist; }
    std::optional<std::string> AppsflyerEventWhitelist() const override { return whitelist; }
    std::optional<std::vector<std::string>> allowlist;
    std::optional<std::string> whitelist;
  };
  IAnalyticsConfigData& GetConfigData() override { return config; }
  void SendAppsFlyerEvent(const std::string& name) override { sent.push_back(name); }
  void SendAppsFlyerPurchaseEvent(const std::string& currency, double revenue, const std::string& type) override {
    sent.push_back(fmt::format("purchase {} {} {}", currency, revenue, type));
  }
  // The fields are written out in the order in which they arrive, so a test on the text also fixes
  // the order the sink chose.
  void SendAdjustEvent(const std::string& name, const OrderedMap<std::string, std::string>& fields) override {
    JsonObject json;
    for (const auto& [key, value] : fields) json.insert_or_assign(key, value);
    sent.push_back(fmt::format("{} {}", name, Json(json).Dump()));
  }
  Config config;
  std::vector<std::string> sent;
};

struct VendorSinks : Testing::AppTest {
  std::shared_ptr<AttributionProxy> proxy = std::make_shared<AttributionProxy>();
};

TEST_F(VendorSinks, TheAnalyticsVendorGetsAdaptedNamesAndThePayloadItCanTake) {
  const auto tracker = std::make_shared<FirebaseAnalyticsTracker>();
  FirebaseAnalyticsSink sink(FirebaseAnalyticsSink::TypedLogger(), proxy);
  sink.Initialize();
  sink.SendEvent({.Name = "Too_Soon"});  // Before the dependency check has answered.
  tracker->Init();
  RunFrames(2);
  // Drops what was logged up to here, so that the count below covers the two sends that follow.
  Vendor::Get().events.clear();
  // The space, the brackets and the dash become one underscore each, which gives
  // "Game_Over__x__1". In the payload true turns into the text "True", while the list and the null
  // are left out. The screen name in Data does not reach the vendor either.
  sink.SendEvent(
      {.Name = "Game Over [x]-1",
       .Data = {{"screen_name", "Lobby"}},
       .Payload = JsonObject{
           {"won", true}, {"score", 12}, {"ratio", 0.5}, {"list", JsonArray{1}}, {"none", nullptr}, {"who", "me"}}});
  // A name of 45 characters arrives cut to its first 40.
  sink.SendEvent({.Name = std::string(45, 'n')});
  ASSERT_EQ(Vendor::Get().events.size(), 2u);
  EXPECT_EQ(
      Vendor::Get().events[0],
      (Vendor::LoggedEvent{
          "Game_Over__x__1",
          {{"won", std::string("True")}, {"score", std::int64_t(12)}, {"ratio", 0.5}, {"who", std::string("me")}}}));
  EXPECT_EQ(Vendor::Get().events[1].name, std::string(40, 'n'));
}

// The name is tidied first and then compared in lower case, but goes out in its own case: "
// Level_Up " loses its spaces, matches "level_up" and is sent as "Level_Up". List entries are
// compared as they stand, so an entry "Level_Up" matches nothing. "__'A' b__" becomes "A_b", which
// "a" and "b" do not match but "a_b" does.
TEST_F(VendorSinks, AttributionGetsOnlyTheAllowedNamesInLowerCase) {
  const struct {
    std::optional<std::vector<std::string>> allowlist;
    std::optional<std::string> whitelist;
    std::string name;
    std::vector<std::string> sent;
  } cases[] = {
      {std::vector<std::string>{"level_up"}, std::nullopt, " Level_Up ", {"Level_Up"}},
      {std::vector<std::string>{"Level_Up"}, std::nullopt, "Level_Up", {}},
      {std::nullopt, "a,,b", "__'A' b__", {}},
      {std::nullopt, "a,,a_b", "__'A' b__", {"A_b"}},
      {std::nullopt, "", "a", {}},
      {std::vector<std::string>{"x"}, "a", "a", {}},  // The list wins over the text.
  };
  for (const auto& test : cases) {
    proxy->config.allowlist = test.allowlist;
    proxy->config.whitelist = test.whitelist;
    proxy->sent.clear();
    // A new sink for each case takes up that case's lists, with nothing left over from the one
    // before.
    AppsFlyerAnalyticsSink sink(proxy);
    sink.Initialize();
    sink.SendEvent({.Name = test.name});
    EXPECT_EQ(proxy->sent, test.sent) << test.name;
  }
  proxy->config.allowlist.reset();
  proxy->config.whitelist = "a,,b";
  AppsFlyerAnalyticsSink split(proxy);
  split.Initialize();
  // The text is split at every comma, so "a,,b" also yields an empty piece, and the pieces come
  // out sorted.
  EXPECT_THAT(split.EventWhitelist, ElementsAre("", "a", "b"));
}

// The category "AppFlyerPurchase" adds a purchase call ahead of the ordinary event, so one
// purchase gives two lines. The name still has to be on the list, here as "buy".
TEST_F(VendorSinks, APurchaseGoesAsSuchAndOneWithoutItsRevenueFails) {
  proxy->config.allowlist = std::vector<std::string>{"buy"};
  AppsFlyerAnalyticsSink sink(proxy);
  sink.Initialize();
  sink.SendEvent({.Name = "Buy",
                  .Categories = {"Global", "AppFlyerPurchase"},
                  .Data = {{"currencyIsoCode", "EUR"}, {"revenue", 1.99}, {"contentType", "gems"}}});
  EXPECT_THAT(proxy->sent, ElementsAre("purchase EUR 1.99 gems", "Buy"));
  // With the currency alone the purchase cannot be built, and the exception reaches the caller of
  // SendEvent.
  EXPECT_THROW(
      sink.SendEvent({.Name = "Buy", .Categories = {"AppFlyerPurchase"}, .Data = {{"currencyIsoCode", "EUR"}}}),
      std::invalid_argument);
}

// The output follows the sink's own field order, not that of Data. A null field is left out like a
// missing one, "other" is not among the fields passed on, and the number 7 arrives as the text
// "7".
TEST_F(VendorSinks, AdjustGetsTheNameAndTheFiveFieldsThatAreThere) {
  AdjustAnalyticsSink sink(proxy);
  sink.Initialize();
  sink.SendEvent({.Name = "Game_End",
                  .Data = {{"subgame", "classic"},
                           {"screen_name", "Game"},
                           {"game_type", nullptr},
                           {"other", 1},
                           {"argument_value", 7}}});
  EXPECT_THAT(proxy->sent, ElementsAre(R"(Game_End {"screen_name":"Game","argument_value":"7","subgame":"classic"})"));
}

}  // namespace
}  // namespace Corvane
