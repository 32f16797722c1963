/*
 * Checks how creative models are read from JSON: the type name of a layout element picks the kind
 * of value it is read into, and the offers in the layout give the store products and the offers
 * that a creative lists. Unknown names fall back to a neutral value, while a known kind is strict
 * about the shape of its value. The tests parse text written in place and look at the result, so
 * no frames, files or server take part.
 */
#include "liveops/creatives/creative_models.h"

#include "liveops/creatives/creative.h"
#include "tests/support/app_test.h"

namespace Corvane::LiveOps {
namespace {

using testing::ElementsAre;

// The places are, in order, the product id, the price type, the regular store product and the
// store product of the sale.
constexpr std::string_view kOffer = R"({"product_id":"%s","price_type":"%s","price":{"store_product_id":"%s"},
    "sale":{"sale_type":"price_cut","price":{"store_product_id":"%s"}}})";

std::string Offer(std::string id, std::string priceType, std::string product, std::string current) {
  std::string text(kOffer);
  // Each pass fills the first place still open, so the order of this list must match the order in
  // the text. A part that itself held "%s" would be filled by the next one.
  for (const std::string* part : {&id, &priceType, &product, &current}) text.replace(text.find("%s"), 2, *part);
  return text;
}

TEST(CreativeModels, EachKindOfElementReadsItsOwnValueAndAnUnknownKindOnlyItsNames) {
  const auto model = ParseJson<CreativeModel>(R"({"id": 7, "type": "sequential_offer", "internal_name": "Deals",
      "layout": [
        {"type": "text", "internal_name": "title", "value": {"text": "Hello"}},
        {"type": "picture", "internal_name": "art", "value": {"url": "https://cdn.invalid/a.png"}},
        {"type": "timer", "internal_name": "ends", "value": {"timer": 1772625600}},
        {"type": "timer", "internal_name": "none"},
        {"type": "offer_container_group", "internal_name": "deals",
         "value": {"current_position": 5, "products": [{"product_id": "a"}, {"product_id": "b"}]}},
        {"type": "piggy_bank_container", "internal_name": "pig",
         "value": {"accumulated_amount": 3, "max_amount": 9, "min_break_amount": 4}},
        {"type": "carousel", "internal_name": "spin", "value": {"speed": 3}}]})");
  ASSERT_TRUE(model.Layout);
  const auto& layout = *model.Layout;
  ASSERT_EQ(layout.size(), 7u);
  EXPECT_EQ(layout[0].ValueAs<TextLayoutValue>()->Text, "Hello");
  EXPECT_EQ(layout[1].ValueAs<PictureLayoutValue>()->Url, "https://cdn.invalid/a.png");
  // 1772625600 seconds after the Unix epoch is 2026-03-04 12:00:00 UTC.
  EXPECT_EQ(layout[2].ValueAs<TimerLayoutValue>()->TimeStamp(), DateTime::Of(2026, 3, 4, 12, 0, 0, DateKind::Utc));
  // A timer that came without a value reads as the lowest date and does not fail the model.
  EXPECT_EQ(layout[3].ValueAs<TimerLayoutValue>()->TimeStamp(), DateTime::Min());
  const auto* group = layout[4].ValueAs<SequentialOffersLayoutValue>();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->CurrentOfferPosition, 5u);
  EXPECT_EQ(group->Offers.size(), 2u);
  EXPECT_EQ(layout[5].ValueAs<PiggyBankContainerLayoutValue>()->MinAmount, 4u);
  EXPECT_TRUE(layout[6].IsFallback());
  EXPECT_EQ(layout[6].InternalName, "spin");
  // Asking for another kind than the element holds gives null, which lets callers probe a layout
  // without checking type names.
  EXPECT_FALSE(layout[0].ValueAs<PictureLayoutValue>());
  // Written back, an unknown kind keeps its names and nothing else.
  EXPECT_EQ(ToJson(layout[6]).Dump(), R"({"type":"carousel","internal_name":"spin"})");

  // A known kind whose value has the wrong shape fails the read, as any bad record does.
  EXPECT_THROW(ParseJson<CreativeModel>(R"({"layout": [{"type": "text", "internal_name": "t", "value": 5}]})"),
               JsonError);
  // The position is unsigned, so -1 is refused and not wrapped round to a huge number.
  EXPECT_THROW(
      ParseJson<CreativeModel>(R"({"layout": [{"type": "offer_container_group", "value": {"current_position": -1}}]})"),
      JsonError);
}

TEST(CreativeModels, StoreProductsAreThoseOfTopLevelOffersSoldForMoneyEachOnce) {
  // Each element tests one rule: a has a sale product of its own, b repeats a's product, c is paid
  // for with ads, d is of the piggy-bank kind and e sits inside a group.
  const auto model = ParseJson<CreativeModel>(fmt::format(
      R"({{"layout": [{{"type": "offer_container", "internal_name": "a", "value": {}}},
                      {{"type": "offer_container", "internal_name": "b", "value": {}}},
                      {{"type": "offer_container", "internal_name": "c", "value": {}}},
                      {{"type": "piggy_offer_container", "internal_name": "d", "value": {}}},
                      {{"type": "offer_container_group", "internal_name": "e", "value": {{"products": [{}]}}}}]}})",
      Offer("a", "store_product", "gems_small", "gems_small_cut"),
      Offer("b", "store_product", "gems_small", "gems_small"), Offer("c", "ads", "free_video", "free_video"),
      Offer("d", "store_product", "piggy", "piggy"), Offer("e", "store_product", "nested", "nested")));
  // Element a gives gems_small and gems_small_cut, and b adds nothing new. The products of c, d
  // and e are left out, although c and e do count as offers further down.
  EXPECT_THAT(model.StoreProductIds, ElementsAre("gems_small", "gems_small_cut"));
  EXPECT_TRUE(ParseJson<CreativeModel>("{}").StoreProductIds.empty());
  // A layout that is present but empty stays distinct from one that is absent.
  EXPECT_TRUE(ParseJson<CreativeModel>(R"({"layout": []})").Layout);

  // The creative lists the sequential offers first, then the single ones.
  Creative creative(std::make_shared<CreativeModel>(model));
  std::vector<std::string> offers;
  for (const auto& offer : creative.GetOffers()) offers.push_back(offer.ProductId);
  // The nested e comes first although it is last in the layout. The piggy-bank offer d is not
  // listed at all.
  EXPECT_THAT(offers, ElementsAre("e", "a", "b", "c"));
}

TEST(CreativeModels, AnUnknownTypeOrLobbySideReadsAsNoneAndTheRestReadsOn) {
  const auto model = ParseJson<CreativeModel>(R"({"id": 3, "type": "carousel", "internal_name": "Spin"})");
  EXPECT_EQ(model.CreativeType, ManifestCreativeType::None);
  EXPECT_EQ(model.InternalName, "Spin");
  // The id must be read as 32 unsigned bits, since this one does not fit a signed int. Without
  // valid_to there is no end time, rather than one at the epoch.
  const auto lasting = ParseJson<LastingCreativeModel>(R"({"id": 4294967295, "lobby_position": "top"})");
  EXPECT_EQ(lasting.LobbyPosition, LobbyPosition::None);
  EXPECT_EQ(lasting.Id, 4294967295u);
  EXPECT_FALSE(lasting.ValidTo());
}

}  // namespace
}  // namespace Corvane::LiveOps
