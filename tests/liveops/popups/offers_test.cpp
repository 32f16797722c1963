/*
 * Builds pop-ups from JSON templates, fills them from layout JSON, and checks what offers, piggy
 * banks and offer sequences show and report. A template gives nodes their component types, and the
 * layout entry with the same internal name supplies the values. A click on a buy button goes to
 * the delegate, which stands in for the store, and what the pop-up reports afterwards is collected
 * in triggers->sent. Purchases and button states settle over frames, so the tests run frames
 * between an action and its checks.
 */
#include "liveops/popups/piggy_bank_components.h"
#include "liveops/popups/sequential_offers.h"
#include "tests/liveops/popups/popup_fixture.h"

namespace Corvane::LiveOps {
namespace {

// Answers as a store would, and records what it was asked.
struct RecordingDelegate final : ILiveOpsProcessDelegate {
  bool HasCachedRewardedVideo() override { return videoReady; }
  // The product is recorded before the answer is given, so refused purchases are listed in bought
  // too.
  Task<bool> MakePurchase(ShopOffer offer) override {
    bought.push_back(offer.ProductId);
    co_return buys;
  }
  LiveOpsStoreProductMetadata GetStoreProductMetadata(const std::string& id) override {
    asked.push_back(id);
    // Puts the id into the price, so the text shown tells which store product was asked about. The
    // id "exotic" instead gives a price with a sign that the font lacks.
    return {id == "exotic" ? "₪4,99" : "$" + id, 4.99, "ILS"};
  }
  std::string GetTranslation(const std::string& key) override { return "translated " + key; }

  bool videoReady = false, buys = true;
  std::vector<std::string> bought, asked;
};

// The name "deal" ties this container to the entry from OfferLayout. Reward has three items and
// Before two, while the product has two contents, so one item of Reward is left without a value.
constexpr std::string_view kOffer = R"({"root": {"kind": "panel", "name": "Offer",
  "components": [{"type": "offer_container", "internal_name": "deal"}], "children": [
    {"kind": "panel", "name": "Badge", "components": [{"type": "offer_badge"}], "children": [
      {"kind": "label", "name": "Percent"}]},
    {"kind": "label", "name": "Price", "components": [{"type": "offer_price"}]},
    {"kind": "label", "name": "Was", "components": [{"type": "offer_previous_price"}]},
    {"kind": "panel", "name": "Reward", "components": [{"type": "offer_reward"}], "children": [
      {"kind": "label", "name": "R1", "text": "-", "components": [{"type": "reward_item"}]},
      {"kind": "label", "name": "R2", "text": "-", "components": [{"type": "reward_item"}]},
      {"kind": "label", "name": "R3", "text": "-", "components": [{"type": "reward_item"}]}]},
    {"kind": "panel", "name": "Before", "components": [{"type": "offer_previous_reward"}], "children": [
      {"kind": "label", "name": "B1", "components": [{"type": "reward_item"}]},
      {"kind": "label", "name": "B2", "components": [{"type": "reward_item"}]}]},
    {"kind": "button", "name": "Buy", "components": [{"type": "offer_buy_button"}],
     "on_click": [{"node": "Offer", "operation": "OnBuyOfferUI"}]}]}})";

// The sale is pasted in as raw JSON, so "null" means no sale. Doubled braces are literal ones to
// fmt.
std::string OfferLayout(std::string_view sale, std::string_view priceType = "store_product") {
  return fmt::format(R"([{{"type": "offer_container", "internal_name": "deal", "value": {{
    "product_id": "gems", "price_type": "{}", "price": {{"store_product_id": "regular", "value": 4.99}},
    "sale": {}, "product": {{"content": [{{"quantity": 3}}, {{"quantity": 5000}}]}}}}}}])",
                     priceType, sale);
}

struct OfferTest : PopupTest {
  // Looks at the node's own switch, not at whether its parents are active.
  bool Shown(const LiveOpsPopupComponent& popup, std::string_view node) const {
    return Handle(popup.GetNode().FindNode(node))->IsActiveSelf();
  }
  std::shared_ptr<RecordingDelegate> store = std::make_shared<RecordingDelegate>();
};

TEST_F(OfferTest, AMoreValueSaleShowsItsBadgeAndBothRewards) {
  // The percents are the whole new amount: 150 - 100 gives the 50% on the badge, and 3 x 1.5 = 4.5
  // and 5000 x 1.5 = 7500 give the rewards.
  auto& popup = Show(kOffer, Model(OfferLayout(R"({"sale_type": "more_value", "percents": 150})")), store);
  EXPECT_TRUE(Shown(popup, "Badge"));
  EXPECT_EQ(TextOf(popup, "Percent").text, "50%");
  EXPECT_EQ(TextOf(popup, "Price").text, "$regular");
  // This kind of sale leaves the price as it is, so there is no earlier price to show.
  EXPECT_FALSE(Shown(popup, "Was"));
  // 4.5 and 7500 round half to even; the third item keeps its authored text.
  EXPECT_EQ(TextOf(popup, "R1").text, "4");
  EXPECT_EQ(TextOf(popup, "R2").text, "7,500");
  EXPECT_EQ(TextOf(popup, "R3").text, "-");
  EXPECT_TRUE(Shown(popup, "Before"));
  // The earlier reward shows the product's own quantities, before the percents are applied.
  EXPECT_EQ(TextOf(popup, "B1").text, "3");
  EXPECT_EQ(TextOf(popup, "B2").text, "5,000");
}

TEST_F(OfferTest, APriceCutShowsTheCutAndTheRegularPrice) {
  auto& popup = Show(
      kOffer, Model(OfferLayout(R"({"sale_type": "price_cut", "discount": 50, "price": {"store_product_id": "cut"}})")),
      store);
  EXPECT_FALSE(Shown(popup, "Badge"));
  // Both texts come from store products and not from the discount of 50: the sale's own product
  // gives the new price, and the offer's product the earlier one.
  EXPECT_EQ(TextOf(popup, "Price").text, "$cut");
  EXPECT_EQ(TextOf(popup, "Was").text, "$regular");
  EXPECT_FALSE(Shown(popup, "Before"));
}

TEST_F(OfferTest, APriceTheFontCannotShowFallsBackToItsCurrencyCode) {
  store->asked.clear();
  auto model = Model(OfferLayout("null"));
  // Changed after parsing, because OfferLayout always writes "regular" as the store product.
  model->Layout->at(0).ValueAs<OfferContainerLayoutValue>()->Price.StoreProductId = "exotic";
  auto& popup = Show(kOffer, model, store);
  // The fallback is put together from the currency code and the number in the metadata, not from
  // the store's text.
  EXPECT_EQ(TextOf(popup, "Price").text, "ILS 4.99");
  EXPECT_TRUE(Logged("Missing characters ₪ in string ₪4,99"));
}

TEST_F(OfferTest, ABoughtOfferReportsItsContainer) {
  auto& popup = Show(kOffer, Model(OfferLayout("null")), store);
  store->buys = false;
  Click(popup, "Buy");
  RunFrames();
  // The store was asked but refused, and a refused purchase reports nothing.
  EXPECT_TRUE(triggers->sent.empty());
  store->buys = true;
  Click(popup, "Buy");
  RunFrames();
  // The store is asked for the offer's product_id, not the store_product_id that its price came
  // from.
  EXPECT_EQ(store->bought, (std::vector<std::string>{"gems", "gems"}));
  ASSERT_EQ(triggers->sent.size(), 1u);
  // The report names the container in the layout, not the product that was bought.
  EXPECT_EQ(triggers->sent[0]["arguments"]["layout_internal_name"].ToString(), "deal");
}

TEST_F(OfferTest, AnOfferForAVideoWaitsForOne) {
  auto& popup = Show(kOffer, Model(OfferLayout("null", "ads")), store);
  RunFrames();
  const Button& buy = *Handle(popup.GetNode().FindNode("Buy"))->Get<Button>();
  EXPECT_FALSE(buy.interactable);
  // Nothing tells the pop-up about the video; the button finds out by itself as frames run.
  store->videoReady = true;
  RunFrames();
  EXPECT_TRUE(buy.interactable);
}

// Show gets no delegate here, and the price needs the store's metadata, so the pop-up refuses the
// data instead of showing an offer without a price.
TEST_F(OfferTest, WithoutTheHostsDelegateAPriceCannotBeShown) {
  EXPECT_THROW(Show(kOffer, Model(OfferLayout("null"))), BadData);
}

// The ranges of piggy_progression are percentages of the maximum. Two nodes are called Fill: the
// image must be the one found from the pop-up, while the slider's is looked up from Bar.
constexpr std::string_view kPiggy = R"({"root": {"kind": "panel", "name": "Piggy",
  "components": [{"type": "piggy_bank_container", "internal_name": "bank"}], "children": [
    {"kind": "label", "name": "Saved", "components": [{"type": "piggy_accumulated_amount"}]},
    {"kind": "label", "name": "Max", "components": [{"type": "piggy_max_amount"}]},
    {"kind": "label", "name": "Min", "components": [{"type": "piggy_min_break_amount"}]},
    {"kind": "image", "name": "Fill", "components": [{"type": "piggy_progress"}]},
    {"kind": "panel", "name": "Bar", "components": [{"type": "piggy_progress_slider", "range": [0.2, 1]}],
     "children": [{"kind": "panel", "name": "Fill"}, {"kind": "panel", "name": "Knob"}]},
    {"kind": "panel", "name": "Low", "components": [{"type": "piggy_progression", "range": [0, 30]}]},
    {"kind": "panel", "name": "Mid", "components": [{"type": "piggy_progression", "range": [30, 60]}]},
    {"kind": "panel", "name": "Full", "components": [{"type": "piggy_progression", "range": [100, 0]}]},
    {"kind": "button", "name": "Break", "components": [{"type": "piggy_break_button"}]},
    {"kind": "button", "name": "OptIn", "components": [{"type": "piggy_opt_in_button"}],
     "on_click": [{"node": "Piggy", "operation": "OnOptInPiggyBankUI"}]}]}})";

TEST_F(OfferTest, APiggyBankShowsItsAmountsProgressAndButtons) {
  struct Case {
    std::uint32_t saved;
    bool optInMissing;
    float fill;
    std::vector<std::string_view> shown;
    bool breakable;
  };
  // With a maximum of 200 and a minimum of 100 to break, 50 saved is 50 / 200 = 0.25 and too
  // little to break, while 100 is just enough. 300 is over the maximum, so its fill stops at 1.
  // The last case repeats 100 without the opt-in, which puts the OptIn button in place of Break.
  const Case cases[] = {{50, false, 0.25f, {"Low", "Break"}, false},
                        {100, false, 0.5f, {"Mid", "Break"}, true},
                        {300, false, 1, {"Full", "Break"}, true},
                        {100, true, 0.5f, {"Mid", "OptIn"}, false}};
  for (const Case& test : cases) {
    const auto model = Model("[]");
    ElementLayout entry{.Type = "piggy_bank_container", .InternalName = "bank"};
    // The amounts are in the order saved, maximum, minimum to break, as the labels below confirm.
    entry.Value = OptInPiggyBankContainerLayoutValue{{test.optInMissing, false}, {test.saved, 200, 100}};
    model->Layout->push_back(entry);
    auto& popup = Show(kPiggy, model, store);
    EXPECT_EQ(TextOf(popup, "Saved").text, std::to_string(test.saved));
    EXPECT_EQ(TextOf(popup, "Max").text, "200");
    EXPECT_EQ(TextOf(popup, "Min").text, "100");
    EXPECT_FLOAT_EQ(Handle(popup.GetNode().FindNode("Fill"))->Get<Image>()->fillAmount, test.fill);
    // The slider shows the same share through its own range, and its bar and knob follow it.
    const Node& bar = *Handle(popup.GetNode().FindNode("Bar"));
    const Slider& slider = *Handle(bar.Get<Slider>());
    // For example, a fill of 0.25 puts the slider at 0.2 + 0.8 x 0.25 = 0.4.
    EXPECT_FLOAT_EQ(slider.Value(), 0.2f + 0.8f * test.fill);
    // The slider only displays progress, so the player must not be able to drag it.
    EXPECT_FALSE(slider.interactable);
    // The value is set at once, but the bar and the knob are checked only after frames have run.
    RunFrames();
    EXPECT_FLOAT_EQ(Handle(bar.FindNode("Fill"))->anchorMax.x, slider.Value());
    EXPECT_FLOAT_EQ(Handle(bar.FindNode("Knob"))->anchorMin.x, slider.Value());
    // Goes through all five nodes, so one that a case does not list must be hidden.
    for (std::string_view node : {"Low", "Mid", "Full", "Break", "OptIn"})
      EXPECT_EQ(Shown(popup, node), std::ranges::count(test.shown, node) > 0) << test.saved << " " << node;
    // While the opt-in is missing the Break button is hidden, so its state is not checked.
    if (!test.optInMissing)
      EXPECT_EQ(Handle(popup.GetNode().FindNode("Break"))->Get<Button>()->interactable, test.breakable);
    popup.GetNode().Destroy();
  }
}

TEST_F(OfferTest, APiggyBankOptsInOnce) {
  PiggyBankLayoutInteractivityFabric piggies(triggers, logger);
  const auto model = Model("[]");
  auto interactivity = piggies.CreateLayoutInteractivity(model);
  // The first touch of the container opts in, and the second is only logged. Closing sends
  // nothing, and the bought offer reports the break, so four interactions leave two triggers.
  interactivity->Interact("bank", ElementTypeManifest::PiggyBankContainer);
  interactivity->Interact("bank", ElementTypeManifest::PiggyBankContainer);
  interactivity->Interact("bank", ElementTypeManifest::CreativeClose);
  interactivity->Interact("deal", ElementTypeManifest::PiggyOfferContainer);
  ASSERT_EQ(triggers->sent.size(), 2u);
  EXPECT_EQ(triggers->sent[0]["trigger"].ToString(), "piggy_opt_in");
  EXPECT_EQ(triggers->sent[1]["trigger"].ToString(), "piggy_break_success");
  EXPECT_TRUE(Logged("Ignore Piggy Bank (bank) opt_in twice interacted."));
}

// There is a single Step, which shows whichever offer is current, so the texts of the same nodes
// change as the sequence moves on.
constexpr std::string_view kSequence = R"({"root": {"kind": "panel", "name": "Sequence",
  "components": [{"type": "offer_container_group", "internal_name": "steps"}, {"type": "sequential_offers_display"}],
  "children": [{"kind": "panel", "name": "Step", "components": [{"type": "sequential_offer"}], "children": [
    {"kind": "panel", "name": "Offer", "components": [{"type": "offer_container"}], "children": [
      {"kind": "label", "name": "Item", "components": [{"type": "offer_reward"}], "children": [
        {"kind": "label", "name": "Count", "components": [{"type": "reward_item"}]}]}]},
    {"kind": "button", "name": "Buy", "on_click": [{"node": "Offer", "operation": "OnBuyOfferUI"}]}]}]}})";

TEST_F(OfferTest, SequentialOffersShowTheOfferAtThePositionAndMoveOn) {
  // The position keeps counting past the end of the list: 4 % 3 = 1 picks the second product, b,
  // whose quantity is 2.
  const auto model = Model(R"([{"type": "offer_container_group", "internal_name": "steps", "value": {
    "current_position": 4, "products": [
      {"product_id": "a", "price_type": "free", "product": {"content": [{"quantity": 1}]}},
      {"product_id": "b", "price_type": "ads", "product": {"content": [{"quantity": 2}]}},
      {"product_id": "c", "price_type": "free", "product": {"content": [{"quantity": 3}]}}]}}])");
  auto& popup = Show(kSequence, model, store);
  EXPECT_EQ(TextOf(popup, "Count").text, "2");
  Click(popup, "Buy");
  RunFrames();
  ASSERT_EQ(triggers->sent.size(), 1u);
  // The report carries the position from before the move. The index counts from zero and the
  // iteration from one, so position 4 of 3 products is iteration 4 / 3 + 1 = 2.
  EXPECT_EQ(triggers->sent[0]["arguments"].Dump(),
            R"({"id":7,"layout_internal_name":"steps","position":4,"index":1,"iteration":2})");
  // The next offer, which is free: bought, it moves the position on without a trigger.
  EXPECT_EQ(TextOf(popup, "Count").text, "3");
  Click(popup, "Buy");
  RunFrames();
  EXPECT_EQ(triggers->sent.size(), 1u);
  // The position is now 6, and 6 % 3 = 0, so the sequence begins again with the first product.
  EXPECT_EQ(TextOf(popup, "Count").text, "1");
}

TEST_F(OfferTest, AnAppLinkButtonWithoutItsLinkStillReportsItself) {
  // The layout is empty, so there is no link to be found for the button "go".
  const auto interactivity = fabric.CreateLayoutInteractivity(Model("[]"));
  interactivity->Interact("go", ElementTypeManifest::AppLinkButton);
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(Logged("Error searching app_link into creative for the ap_link button go"));
  // The missing link is logged and no link is raised, but the press itself is still sent.
  ASSERT_EQ(triggers->sent.size(), 1u);
  EXPECT_EQ(triggers->sent[0]["trigger"].ToString(), "creative_action");
}

}  // namespace
}  // namespace Corvane::LiveOps
