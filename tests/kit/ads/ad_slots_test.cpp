#include "kit/core/validation.h"
#include "tests/kit/ads/ads_test.h"

namespace Testing {
namespace {

class AdSlots : public AdsTest {
 protected:
  // Hides the base class's `Start` and turns rewarded videos off, so that their loads do not mix
  // with the interstitial loads that the tests list.
  void Start(std::vector<std::string> members) {
    members.push_back(R"("max_rewarded_videos": [])");
    AdsTest::Start(std::move(members));
  }
  // Empties the whole event list, so floors of other units and events of other kinds are gone
  // after one call.
  std::vector<float> TakeFloors(std::string_view id) {
    std::vector<float> floors;
    for (const auto& event : std::exchange(recorder->events, {}))
      if (event.Name == "Ad_Request_Interstitial" && event.Payload->at("adunit") == id)
        floors.push_back(event.Payload->at("cpm_floor").As<float>());
    return floors;
  }
};

// The delay grows from 1 by 1 up to 3 seconds. Unit "a" may be asked twice, at the start and in
// the first retry, so later passes ask "b" alone.
TEST_F(AdSlots, AFailedPassIsRetriedEverLaterAndSkipsUnitsAtTheirLimit) {
  Library().failToLoad = {"a", "b"};
  Start({Slots({Slot("s", {Unit("a", R"("request_count_limit": 2)"), Unit("b")},
                     R"("refresh_settings": {"period": 1, "period_increment_value": 1, "period_max_value": 3})")})});
  EXPECT_THAT(TakeCalls("Load "), ElementsAre("a", "b"));
  const std::pair<double, const char*> passes[] = {{1, "a,b"}, {2, "b"}, {3, "b"}, {3, "b"}};
  // This offset makes the loop look 0.2 seconds before and after each pass is due: at 0.8 and 1.2
  // for the first, at 2.8 and 3.2 for the second.
  RunSeconds(0.2);
  for (const auto& [delay, loads] : passes) {
    RunSeconds(delay - 0.4);
    EXPECT_THAT(TakeCalls("Load "), IsEmpty());
    RunSeconds(0.4);
    EXPECT_EQ(Join(TakeCalls("Load "), ","), loads);
  }

  // A new session gives "a" its requests back. It fills, so "b" is not asked.
  Ads().Proxy->SessionStarted().Raise();
  Library().failToLoad.clear();
  RunSeconds(7);
  EXPECT_THAT(TakeCalls("Load "), ElementsAre("a"));
  EXPECT_TRUE(Ads().HasCachedInterstitial());
}

// The parent's 0.004 is a CPM of 4. The waterfall's lines give 3, 5 and 4 and are tried from the
// highest down: 5, 4, 3, then 5 again. The fifth request fills at 4, and the next starts over at
// 5.
TEST_F(AdSlots, AChildLoadsAfterItsParentWithFloorsThatStepFromTheParentsPrice) {
  const struct {
    std::string settings;
    std::vector<float> floors;  // Of four requests that fail, one that fills, and the next.
  } cases[] = {
      {"{}", {4, 4, 4, 4, 4, 4}},
      {R"({"waterfall": {"lines": [{"type": "multiplier", "value": 0.75}, {"type": "fixed", "value": 5},
                                   {"type": "multiplier", "value": 1}]}})",
       {5, 4, 3, 5, 4, 5}},
      {R"({"range": {"min": 0.5, "initial": 1, "max": 2, "step": 0.25}})", {4, 3, 2, 2, 2, 3}},
      {R"({"waterfall": {"lines": []}, "range": {"min": 1, "initial": 1, "max": 1}})", {-1, -1, -1, -1, -1, -1}},
      {R"({"range": {"min": 2, "max": 1}})", {-1, -1, -1, -1, -1, -1}},
  };
  for (const auto& [settings, floors] : cases) {
    SCOPED_TRACE(settings);
    Restart();
    Library().ads = {{"root", {"n", "c", 0.004}}};
    Library().failToLoad = {"child"};
    // The entry without a provider must not shift the settings of the one after it.
    Start({Slots({Slot("child", {Unit("x", "", "nobody"), Unit("child", R"("cpm_floor": )" + settings)},
                       R"("parent": "root", "refresh_settings": {"period": 1})"),
                  Slot("root", {Unit("root")}), Slot("orphan", {Unit("orphan")}, R"("parent": "missing")")})});
    EXPECT_THAT(TakeCalls("Load "), ElementsAre("root", "child"));
    // One request at the start and three retries make the four failures; the second after them
    // brings the fill.
    RunSeconds(3.5);
    Library().failToLoad.clear();
    RunSeconds(1);
    EXPECT_EQ(ShowInterstitial("p").AdInfo->AdUnitId, "child");
    CloseAd();
    EXPECT_THAT(TakeFloors("child"), testing::Pointwise(testing::FloatEq(), floors));
  }
}

// The loaded ad keeps its old id until it closes; the load that replaces it uses the new one.
TEST_F(AdSlots, ANewUnitIdTakesOverOnlyOnceTheLoadedAdHasBeenShown) {
  Start({Slots({Slot("s", {Unit("old")})})});
  Configure({Slots({Slot("s", {Unit("new")})})});
  RequestInterstitial();
  const AdShowResult shown = ShowInterstitial("p");
  CloseAd();
  EXPECT_TRUE(shown.Task.IsDone());
  EXPECT_EQ(LastPayload("Ad_Close_Interstitial")["adunit"], "old");
  EXPECT_THAT(TakeCalls("Load "), ElementsAre("old", "new"));
}

TEST_F(AdSlots, NothingLoadsWhileTheAppUsesTooMuchMemory) {
  Start({Interstitials({"a"}), R"("interstitial_request_throttling": 1)"});
  EXPECT_EQ(LastPayload("Ad_Request_Throttled")["ad_slot_id"], "slot_a");
  EXPECT_FALSE(Ads().HasCachedInterstitial());
  Configure({Interstitials({"a"}), R"("interstitial_request_throttling": 1e9)"});
  RequestInterstitial();
  EXPECT_TRUE(Ads().HasCachedInterstitial());
}

// Empty ids are not reported as shared, although both slots have one.
TEST_F(AdSlots, ValidationFindsSharedUnitsAndMissingParents) {
  const auto config = ParseJson<AdsConfig>(
      "{" + Slots({Slot("z", {Unit("u"), Unit("")}), Slot("a", {Unit("u"), Unit(""), "{}"}, R"("parent": "y")")}) +
      "}");
  Corvane::ValidationResult result;
  config.Validate(result);
  EXPECT_THAT(result.Errors, ElementsAre(R"(InterstitialAdSlots: Adunit "u" is added to two adslots: "a" and "z")",
                                         R"(InterstitialAdSlots: Adslot "a" has invalid parent "y")"));
}

}  // namespace
}  // namespace Testing
